// The genre list: numbers, names and aliases, the list's order and its agreement with the genre
// table that other programs write.
#include <gtest/gtest.h>
#include <taglib/id3v1genres.h>

#include <set>
#include <string>

#include "foundation/core/StringLocalizer.h"
#include "media/id3tag/MusicGenreList.h"

namespace id3tag {
namespace {

using tolv::P;
using tolv::String;

// Checks the shared genre list from several sides: lookup by number, lookup by alias, uniqueness,
// order, the parsing of alias texts, and agreement with TagLib's ID3v1 table. Two helpers turn the
// foundation's strings and a genre's alias collection into standard types, so that failures print
// readable values. The tests only read the one list that getInstance returns; alias parsing is
// tested on genres built on the spot.
std::string text(const String& value) {
    return tolv::toStdString(value);
}

// Copies the aliases in their stored order, which matters because the first one is compared with
// getName below.
std::vector<std::string> aliasesOf(const CMusicGenre& genre) {
    std::vector<std::string> aliases;
    for (std::int32_t i = 0; i < genre.aliases->getCount(); ++i) {
        aliases.push_back(text(String(
            tolv::PC<tolv::IString>(dynamic_cast<const tolv::IString*>(genre.aliases->get(i))))));
    }
    return aliases;
}

TEST(MusicGenreListTest, FindsGenresByNumber) {
    const P<CMusicGenreList> list = CMusicGenreList::getInstance();
    struct Case {
        std::int32_t number;
        const char* name;  // null: none found
        const char* display;
    };
    // Name and display name are checked apart because they may differ: 62 is named Pop/Funk but
    // shown as Funk Pop. The last three rows lie just above, far above and just below the valid
    // numbers 0 to 147.
    const Case cases[] = {
        {17, "Rock", "Rock"},
        {62, "Pop/Funk", "Funk Pop"},
        {132, "Brit Pop", "BritPop"},
        {128, "Club House", "Club-House"},
        {25, "Euro-Techno", "Euro Techno"},
        {0, "Blues", "Blues"},
        {12, "Other", "Other"},
        {147, "Synthpop", "Synthpop"},
        {148, nullptr, nullptr},
        {255, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const P<CMusicGenre> genre = list->findByNumber(c.number);
        if (!c.name) {
            EXPECT_FALSE(genre);
            continue;
        }
        ASSERT_TRUE(genre);
        EXPECT_EQ(genre->number, c.number);
        EXPECT_EQ(text(genre->getName()), c.name);
        EXPECT_EQ(text(genre->displayName), c.display);
    }
}

TEST(MusicGenreListTest, FindsGenresByAnyAliasIgnoringCase) {
    const P<CMusicGenreList> list = CMusicGenreList::getInstance();
    // A number of -1 means that no genre may be found. Case is ignored but spaces count: "Rock "
    // with its trailing space and "Synth Pop" for Synthpop both find nothing, and neither does an
    // empty name.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"rock and roll", 78}, {"ROCK'N'ROLL", 78},    {"Rock&Roll", 78}, {"Hip Hop", 7},
        {"hiphop", 7},         {"Drum 'n' Bass", 127}, {"r and b", 14},   {"JAZZ'N'FUNK", 29},
        {"funk-pop", 62},      {"j-pop", 146},         {"Synth Pop", -1}, {"", -1},
        {"Rock ", -1},         {"Sound Clip", 37},     {"Top 40", 60},
    };
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE(name);
        const P<CMusicGenre> genre = list->findByName(name);
        if (number < 0) {
            EXPECT_FALSE(genre);
        } else {
            ASSERT_TRUE(genre);
            EXPECT_EQ(genre->number, number);
        }
    }
}

TEST(MusicGenreListTest, EveryNumberHasExactlyOneGenreAndAliasesAreUnique) {
    const P<CMusicGenreList> list = CMusicGenreList::getInstance();
    ASSERT_EQ(list->getCount(), 148);
    std::set<std::int32_t> numbers;
    std::set<std::string> aliases;
    for (std::int32_t i = 0; i < list->getCount(); ++i) {
        const P<CMusicGenre> genre = list->getAt(i);
        // The insert reports false for a number seen before. With 148 distinct numbers whose
        // smallest is 0 and largest 147, as checked at the end, no number can be missing.
        EXPECT_TRUE(numbers.insert(genre->number).second) << genre->number;
        EXPECT_EQ(list->findByNumber(genre->number), genre);
        EXPECT_EQ(text(genre->getName()), aliasesOf(*genre).front());
        for (std::string alias : aliasesOf(*genre)) {
            // Lower case makes two aliases that differ only in case collide in the set. As lookup
            // ignores case, such a pair in two genres would make the answer depend on the list's
            // order. The cast to unsigned char is needed because tolower is undefined for negative
            // values other than EOF.
            for (char& c : alias)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(aliases.insert(alias).second) << alias;
        }
    }
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 147);
    // The list's order: the first and last few places.
    EXPECT_EQ(list->getAt(0)->number, 17);
    EXPECT_EQ(list->getAt(1)->number, 79);
    EXPECT_EQ(list->getAt(146)->number, 107);
    EXPECT_EQ(list->getAt(147)->number, 12);
}

TEST(MusicGenreListTest, AliasTextsAreSplitAndTrimmed) {
    // Blank parts are dropped except in the first place: "A, ,B" gives A and B, while " ,B" keeps
    // an empty first alias. Spaces and tabs around a part are trimmed, and an empty text still
    // gives one empty alias, so there is always a first one.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"A, ,B", {"A", "B"}},  {" ,B", {"", "B"}}, {"\tA\t,  B  ,", {"A", "B"}},
        {"Single", {"Single"}}, {"", {""}},
    };
    for (const auto& [aliasText, expected] : cases) {
        SCOPED_TRACE(aliasText);
        const CMusicGenre genre{String(aliasText), String()};
        EXPECT_EQ(aliasesOf(genre), expected);
        EXPECT_TRUE(genre.displayName->isEmpty());
        EXPECT_FALSE(genre.displayName->isNull());
        // A genre built from texts alone carries -1, which is no valid number.
        EXPECT_EQ(genre.number, -1);
    }
    const CMusicGenre genre{String("A,b"), String("Shown")};
    EXPECT_TRUE(genre.matches("B"));
    // The display name is not an alias, so it does not match.
    EXPECT_FALSE(genre.matches("Shown"));
}

// The genres are numbered by the table that every ID3 writer uses. TagLib spells some of them in
// a newer way; besides the spellings this list chose itself, those are the only differences.
TEST(MusicGenreListTest, AgreesWithTheCommonGenreTable) {
    // Both sets hold genre numbers whose TagLib spelling may differ from this list's. A new
    // spelling that departs from TagLib's needs its number here.
    const std::set<int> ownSpellings = {14, 40, 64, 67, 85, 90, 100, 123, 132, 133, 144, 146, 147};
    const std::set<int> newerSpellings = {29, 81, 125, 129};
    const P<CMusicGenreList> list = CMusicGenreList::getInstance();
    for (int i = 0; i < 148; ++i) {
        const std::string common = TagLib::ID3v1::genre(i).to8Bit(true);
        SCOPED_TRACE(std::to_string(i) + " " + common);
        const P<CMusicGenre> genre = list->findByName(tolv::makeUTF8String(common.data(), -1));
        // A TagLib name that is found must lead to the same number, even for the genres in the two
        // sets. Not being found at all is accepted only for those.
        if (genre) {
            EXPECT_EQ(genre->number, i);
        }
        if (text(CMusicGenreList::id3v1Name(i)) != common) {
            EXPECT_TRUE(ownSpellings.count(i) || newerSpellings.count(i));
        }
        if (!ownSpellings.count(i) && !newerSpellings.count(i)) {
            EXPECT_TRUE(genre);
        }
    }
}

TEST(MusicGenreListTest, Genre133HasARespectfulNameAndStillReadsTheTraditionalOne) {
    const P<CMusicGenreList> list = CMusicGenreList::getInstance();
    const P<CMusicGenre> genre = list->findByNumber(133);
    ASSERT_TRUE(genre);
    EXPECT_EQ(text(genre->getName()), "Afro-Punk");
    EXPECT_EQ(text(genre->displayName), "Afro-Punk");
    EXPECT_EQ(text(CMusicGenreList::id3v1Name(133)), "Afro-Punk");
    // Tags written by other programs may name the genre by the old table's text.
    EXPECT_EQ(list->findByName("negerpunk"), genre);
}

}  // namespace
}  // namespace id3tag
