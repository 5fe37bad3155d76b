// Content-id texts evaluated against contents: every worked example of the evaluation, the
// number formats under the C locale and under one whose thousands separator is ".", and which
// ids apply to which content types.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "project/Content.h"
#include "project/ContentIdText.h"
#include "wxutil/NumberSeparators.h"

namespace jek {
namespace {

// Checks how texts with content ids are evaluated, how byte counts become kilobyte texts and which
// ids suit which content type, each from a table of cases. Rows of this type go through ContentOf,
// which builds a real content that the evaluation then reads. Number formats depend on state
// outside the content: the C library's locale, pinned through ScopedLocale, and the installed
// display separators. A test that changes either has to put it back, or the tests after it would
// format differently.
struct Item {
    const char* title;  // null: no title
    std::int64_t size;  // -1: no size
    double duration;    // -1: no duration
    const char* display = nullptr;
};

// Every content gets the title "Disc" and the sub-title "Sub", which the expected texts below rely
// on. A field left out of an Item is never set, so the item lacks it rather than holding 0 or an
// empty text.
tolv::P<CContent> ContentOf(const std::vector<Item>& items) {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("Disc"));
    content->SetSubTitle(wxS("Sub"));
    for (const Item& i : items) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        if (i.title) item->SetTitle(wxString::FromUTF8(i.title));
        // A size of 0 is still set; only a negative one leaves the field absent.
        if (i.size >= 0) item->SetSize(i.size);
        if (i.duration >= 0) item->SetDuration(i.duration);
        if (i.display) item->SetDisplayFileName(wxString::FromUTF8(i.display));
        content->AddItem(item);
    }
    return content;
}

// Pins the C library's locale for the scope.
class ScopedLocale {
public:
    // Passing null only asks for the current name. It is copied into a string before the body
    // runs, since the next setlocale call may overwrite the returned text.
    explicit ScopedLocale(const char* name) : m_old(std::setlocale(LC_ALL, nullptr)) {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Restores all categories, so a change to LC_NUMERIC alone inside the scope is undone too.
    ~ScopedLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    // False when the system lacks the named locale; setlocale then returned null and left the old
    // locale in force.
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

TEST(ContentIdTextTest, EveryExample) {
    ScopedLocale c("C");
    const std::string longTitle(120, 'x');
    const std::vector<Item> abc = {{"A", -1, -1}, {"B", -1, -1}, {"C", -1, -1}};
    // The row is the index of the current item. Both -1 (no item) and an index past the end, such
    // as 7 for three items, give an empty text for the item ids.
    struct Case {
        const char* text;
        std::vector<Item> items;
        int row;
        const char* expected;
    };
    // Durations drop their fractions per item: 90.9 + 90.9 counts as 90 + 90 = 180 s, "3:00",
    // where the plain sum of 181.8 would show "3:01". In "$items" the third argument is a length
    // at which titles are already cut: "Hello" at 5 becomes three letters and "..", while "Hi"
    // stays. Untitled items are skipped but keep their number, hence "1 A-3 C". Text before the
    // first id is dropped, blanks after it stay.
    const Case cases[] = {
        {"$title", {}, -1, "Disc"},
        {"Disc: $title", {}, -1, "Disc"},
        {"$title $subtitle", {}, -1, "Disc Sub"},
        {"$title - $subtitle", {}, -1, " Sub"},
        {"$$title", {}, -1, "Disc"},
        {"  $title  ", {}, -1, "Disc  "},
        {"$nothing here $title", {}, -1, " Disc"},
        {"$items", abc, -1, "A*B*C"},
        {"$items(;,true)", abc, -1, "1 A;2 B;3 C"},
        {"$items(/,false,5,..)", {{"Hello", -1, -1}, {"Hi", -1, -1}}, -1, "Hel../Hi"},
        {"$items(,,abc)", {{"Longer title", -1, -1}}, -1, "Longer title"},
        {"$items(-, True)", {{"A", -1, -1}, {nullptr, -1, -1}, {"C", -1, -1}}, -1, "A-C"},
        {"$items(-,true)", {{"A", -1, -1}, {nullptr, -1, -1}, {"C", -1, -1}}, -1, "1 A-3 C"},
        {"$items(,,1)", {{"Title", -1, -1}}, -1, "Title.."},
        {"$items", {{nullptr, -1, -1}, {nullptr, -1, -1}}, -1, ""},
        {"$items-total-size", {{"A", -1, -1}}, -1, "1 KB"},
        {"$items-total-size", {{"A", 1000, -1}, {"B", 2000, -1}}, -1, "3 KB"},
        {"$items-total-size", {{"A", 1024, -1}, {"B", 1, -1}}, -1, "2 KB"},
        {"$items-total-size", {{"A", std::int64_t{3} << 40, -1}}, -1, "3221225472 KB"},
        {"$items-total-duration", {{"A", -1, 90.9}, {"B", -1, 90.9}}, -1, "3:00"},
        {"$item-duration", {{"A", -1, 245.7}}, 0, "4:05"},
        {"$item-duration", {{"A", -1, -1}}, 0, ""},
        {"$item-duration", {{"A", -1, 1e12}}, 0, "16666666666:40"},
        {"$item-size", {{"A", 1025, -1}}, 0, "2 KB"},
        {"$item-index", abc, 2, "3"},
        {"$item-index", abc, -1, ""},
        {"$item-title", abc, 1, "B"},
        {"$item-filename", abc, 0, ""},
        {"$item-filename", {{"A", -1, -1, "a.wav"}}, 0, "a.wav"},
        {"$item-title", abc, 7, ""},
        {"$title (Live)", {}, -1, ""},
        {"$item-thumb", abc, 0, ""},
        {"$type-string", {}, -1, "Music"},
    };
    for (const Case& c : cases) {
        const tolv::P<CContent> content = ContentOf(c.items);
        EXPECT_EQ(EvaluateContentText(*content, wxString::FromUTF8(c.text), c.row).utf8_string(),
                  c.expected)
            << c.text << " row " << c.row;
    }
    // The item of the "150" case is cut at 100 characters with its ellipsis.
    const tolv::P<CContent> long_ = ContentOf({{longTitle.c_str(), -1, -1}});
    // The limit asked for, 150, is longer than the 120-character title, yet the result is 98
    // characters plus two dots.
    EXPECT_EQ(EvaluateContentText(*long_, wxS("$items(,,150)"), -1), wxString(98, 'x') + wxS(".."));
    // The date differs from day to day, so only its presence can be checked.
    EXPECT_FALSE(EvaluateContentText(*long_, wxS("$current-date"), -1).empty());
}

TEST(ContentIdTextTest, KilobytesGroupByTheLocalesSeparator) {
    struct Case {
        std::int64_t bytes;
        const char* plain;
        const char* dotted;
    };
    // Sizes round up to whole kilobytes and never show less than 1: 1025 bytes give 2 KB, 0 bytes
    // give 1 KB. Grouping starts at 1000 KB.
    const Case cases[] = {
        {0, "1 KB", "1 KB"},
        {1024, "1 KB", "1 KB"},
        {1025, "2 KB", "2 KB"},
        {1024 * 999, "999 KB", "999 KB"},
        {1024 * 1000, "1000 KB", "1.000 KB"},
        {std::int64_t{1024} * 1000000, "1000000 KB", "1.000.000 KB"},
        // Beyond 2 TiB the count leaves 32 bits.
        {std::int64_t{1024} * 4000000000, "4000000000 KB", "4.000.000.000 KB"},
    };
    {
        ScopedLocale c("C");
        for (const Case& k : cases) {
            EXPECT_EQ(FormatContentKilobytes(k.bytes).utf8_string(), k.plain) << k.bytes;
        }
    }
    ScopedLocale german("de_DE.UTF-8");
    // The skip leaves the test here, after the plain column has already been checked.
    if (!german.ok()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    for (const Case& k : cases) {
        EXPECT_EQ(FormatContentKilobytes(k.bytes).utf8_string(), k.dotted) << k.bytes;
    }
}

// The shell sets the C library's numbers to "C" for files after installing the user's separators;
// the kilobytes keep the user's grouping.
TEST(ContentIdTextTest, KilobytesKeepTheInstalledSeparatorWhenNumbersAreC) {
    struct Case {
        const char* separator;
        std::int64_t bytes;
        const char* expected;
    };
    // An empty separator means no grouping, and one of several UTF-8 bytes is inserted whole.
    const Case cases[] = {
        {".", 1024 * 1000, "1.000 KB"},
        {".", std::int64_t{1024} * 4000000000, "4.000.000.000 KB"},
        {"\u2019", 1024 * 1000000, "1\u2019000\u2019000 KB"},
        {"", 1024 * 1000, "1000 KB"},
    };
    // This locale has no thousands separator, so grouping seen below can only come from the
    // installed pair.
    ScopedLocale c("C");
    for (const Case& k : cases) {
        SetDisplayNumberSeparators({wxS(","), wxString::FromUTF8(k.separator)});
        EXPECT_EQ(FormatContentKilobytes(k.bytes).utf8_string(), k.expected) << k.bytes;
    }
    ClearDisplayNumberSeparators();
    // With nothing installed the format falls back to the C library's locale, here without
    // grouping.
    EXPECT_EQ(FormatContentKilobytes(1024 * 1000).utf8_string(), "1000 KB");

    // As the locale manager does it: the pair read in the user's locale, then numbers set to "C".
    {
        ScopedLocale german("de_DE.UTF-8");
        if (!german.ok()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
        // The pair has to be read before the next line, which takes the German separators out of
        // the C library's locale.
        SetDisplayNumberSeparators(CurrentNumberSeparators());
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(FormatContentKilobytes(1024 * 1000).utf8_string(), "1.000 KB");
    }
    ClearDisplayNumberSeparators();
}

TEST(ContentIdTextTest, ApplicabilityFollowsTheContentType) {
    struct Case {
        const char* id;
        bool audio, data, video, backup;
    };
    const Case cases[] = {
        {"$title", true, true, true, true},           {"$item-title", true, false, true, true},
        {"$item-duration", true, false, true, false}, {"$item-filename", false, true, false, false},
        {"$item-size", false, true, false, false},    {"$item-index", true, false, true, false},
        {"$items(;)", true, true, true, true},        {"$unknown", true, true, true, true},
    };
    for (const Case& c : cases) {
        const bool expected[] = {c.audio, c.data, c.video, c.backup};
        for (int type = ContentAudio; type <= ContentBackup; ++type) {
            tolv::P<CContent> content = CContent::NewInstance();
            content->SetContentType(static_cast<ContentType>(type));
            // The type serves as the index, so the expected values must stand in the order of the
            // enumeration, starting at ContentAudio as 0.
            EXPECT_EQ(IsContentIdApplicable(*content, wxString::FromUTF8(c.id)), expected[type])
                << c.id << " " << type;
        }
    }
}

}  // namespace
}  // namespace jek
