/*
 * Checks how language files are read, from the raw strings up to the names shown for a language.
 * Most tests build a file's bytes with the language-file writer, whole or broken on purpose, write
 * them to a temporary folder and read them into a CLanguageFile, either the header alone or with
 * its string table. CLanguageInfo is tested on top of that: it takes the native names from the
 * file and looks up the English ones by the tag's codes. The fixture loads the platform package
 * because the reader reaches files through the foundation's globals; the hash and the code tables
 * need no file and are tested without it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/chf/IsoTables.h"
#include "app/chf/LanguageFile.h"
#include "app/chf/LanguageInfo.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/LanguageFileWriter.h"

namespace {

using namespace testlang;
using wxutil::CLanguageFile;
using wxutil::CStringTable;

class LanguageFileTest : public testing::Test {
protected:
    void SetUp() override { testsupport::LoadPlatformPackages(); }
    void TearDown() override { testsupport::UnloadPlatformPackages(); }

    // Every call overwrites the same file, so a path from an earlier call then leads to the new
    // bytes.
    wxString Write(const std::string& bytes) {
        WriteFile(m_path, bytes);
        return wxString::FromUTF8(m_path);
    }

    testsupport::TemporaryFolder m_folder{"jek-test"};
    std::string m_path = m_folder.path("zindarex-test.SkarnLang");
};

TEST(StringTableTest, HashesWithASignFillingShift) {
    EXPECT_EQ(CStringTable::Hash(u"abc"), 110586u);
    // A new table has 1000 buckets, so this key belongs in bucket 586.
    EXPECT_EQ(CStringTable::Hash(u"abc") % 1000, 586u);
    EXPECT_EQ(CStringTable::Hash(u""), 0u);
    // Only the units before the first zero count.
    EXPECT_EQ(CStringTable::Hash(std::u16string(u"abc\0def", 7)), 110586u);
    // A long key sets the top bit, and the shift then fills ones in from the left (the value
    // was worked out apart from this code).
    EXPECT_EQ(CStringTable::Hash(u"jek.CWizard.ChangesNotSaved"), 2693254683u);
}

TEST_F(LanguageFileTest, ReadsTheHeaderAndTheTable) {
    LanguageFile lang;
    lang.comment = u"Übersetzt";
    lang.entries = {{u"jek.A", u"Erstes"}, {u"id:&Cancel", u"&Abbrechen"}};
    CLanguageFile file;
    wxutil::ReadLanguageFile(Write(Bytes(lang)), file);
    EXPECT_EQ(file.tagText, u"de-de");
    EXPECT_EQ(file.nativeLanguageName, u"Deutsch");
    EXPECT_EQ(file.nativeCountryName, u"Deutschland");
    EXPECT_EQ(file.applicationId, u"Zindarex");
    EXPECT_EQ(file.applicationInfo, u"1.0");
    EXPECT_EQ(file.comment, u"Übersetzt");
    // The two parts of "de-de", the language and the country.
    EXPECT_EQ(file.tag.GetCount(), 2);
    EXPECT_EQ(file.table.GetCount(), 2u);
    EXPECT_EQ(file.table.GetBucketCount(), 1000u);
    // This gives the first entry of the bucket's chain; the test does not follow next to any
    // further ones.
    const CStringTable::Entry* entry = file.table.GetBucket(CStringTable::Hash(u"jek.A") % 1000);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, u"jek.A");
    EXPECT_EQ(entry->text, u"Erstes");
    // The writer numbers the entries from 0 in the order given, and this is the first.
    EXPECT_EQ(entry->value, 0);
}

// The language file the program ships reads as the program's own US English with no
// translations, so the language dialog lists it and start-up selects it.
TEST_F(LanguageFileTest, TheShippedEnglishFileReadsAsTheProgramsOwnLanguage) {
    // Taken from the build folder, so the file must have been put there before this test runs.
    const wxString path = wxString::FromUTF8(VELLUMOR_BINARY_DIR "/lang/zindarex-en-us.SkarnLang");
    CLanguageFile file;
    wxutil::ReadLanguageFile(path, file);
    EXPECT_EQ(file.tagText, u"en-us");
    EXPECT_EQ(file.applicationId, u"Zindarex");
    EXPECT_EQ(file.table.GetCount(), 0u);
    const wxutil::CLanguageInfo info(path);
    EXPECT_EQ(info.GetLanguageName(), wxS("English"));
    EXPECT_EQ(info.GetNativeLanguageName(), wxS("English"));
    // The native name is the file's own text. The country table would give "United States of
    // America" for the same code.
    EXPECT_EQ(info.GetNativeCountryName(), wxS("United States"));
}

// The first two have a valid body behind a wrong type; "URES" is padded with zeros and must not
// pass as a shortened match. The others are cut: within the 16-byte file header, after 36 bytes,
// where the 16 of RSID are followed by the bare tag "lang" without its size, and down to an empty
// file.
TEST_F(LanguageFileTest, RejectsOtherTypesAndCutHeaders) {
    const std::string good = Bytes(LanguageFile());
    CLanguageFile file;
    for (const std::string& bytes :
         {ChunkFile("URESFILX", good.substr(16)), ChunkFile("URES", good.substr(16)),
          good.substr(0, 10), good.substr(0, 16 + 20), std::string()}) {
        EXPECT_THROW(wxutil::ReadLanguageFileHeader(Write(bytes), file), std::exception);
    }
    EXPECT_THROW(wxutil::ReadLanguageFileHeader(wxS("/nonexistent/zindarex-x.SkarnLang"), file),
                 std::exception);
}

// What a failure says: the file and the reason, or the step of the chunk file that failed.
TEST_F(LanguageFileTest, FailuresSayWhatFailed) {
    const std::string good = Bytes(LanguageFile());
    const std::string missing = "/nonexistent/zindarex-x.SkarnLang";
    const std::string otherType = ChunkFile("URESFILX", good.substr(16));
    const std::string cut = good.substr(0, 10);
    struct Case {
        // Points to one of the strings above, which must outlive the table of cases.
        const char* name;
        // Null: the file does not exist.
        const std::string* bytes;
        std::vector<std::string> said;
    };
    // The missing file's reason is taken from strerror, so the test follows the C library's
    // wording. For the cut header only the failed step is asked for, not the path.
    const Case cases[] = {
        {"missing", nullptr, {"\"" + missing + "\"", std::strerror(ENOENT)}},
        {"another type", &otherType, {"\"" + m_path + "\"", "not a language file"}},
        {"cut header", &cut, {"reading the file failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = c.bytes ? Write(*c.bytes) : wxString::FromUTF8(missing);
        CLanguageFile file;
        // The message matters here, not just the exception, so the test catches it by hand.
        // ADD_FAILURE records and goes on, which reports a read that wrongly succeeds.
        try {
            wxutil::ReadLanguageFileHeader(path, file);
            ADD_FAILURE() << "read";
        } catch (const std::exception& error) {
            for (const std::string& part : c.said) {
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
            }
        }
    }
}

TEST_F(LanguageFileTest, WithoutThePlatformPackageAFileIsAnErrorNotACrash) {
    const wxString path = Write(Bytes(LanguageFile()));
    // This also sets the package manager's global to null. The file itself is valid, so only the
    // missing start can make the read fail.
    testsupport::UnloadPlatformPackages();
    CLanguageFile file;
    try {
        wxutil::ReadLanguageFileHeader(path, file);
        ADD_FAILURE() << "read";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("not started"), std::string::npos) << error.what();
    }
    // TearDown unloads through the global that is null by now, so the packages must be loaded
    // again first. For that reason the checks above are of the kind that lets the test run on.
    testsupport::LoadPlatformPackages();
}

TEST_F(LanguageFileTest, LangCountsOnlyAsTheFirstChunkAfterRSID) {
    LanguageFile lang;
    CLanguageFile file;
    // Here "apid" comes first, so the "lang" behind it is passed over and its three fields stay
    // empty.
    const std::string late = ChunkFile("URESFILE", ApidChunk(lang) + LangChunk(lang));
    wxutil::ReadLanguageFileHeader(Write(late), file);
    EXPECT_EQ(file.tagText, u"");
    EXPECT_EQ(file.nativeLanguageName, u"");
    EXPECT_EQ(file.tag.GetCount(), 0);
    // "apid" and "cmnt" are found anywhere.
    EXPECT_EQ(file.applicationId, u"Zindarex");

    // Any number of RSID chunks may come before "lang", and their content does not matter: one is
    // empty, one holds a single byte.
    const std::string afterIds =
        ChunkFile("URESFILE", Chunk("RSID", "") + Chunk("RSID", "x") + LangChunk(lang));
    wxutil::ReadLanguageFileHeader(Write(afterIds), file);
    EXPECT_EQ(file.tagText, u"de-de");
    // The same object held "Zindarex" from the read before, so each read must clear what its file
    // does not give.
    EXPECT_EQ(file.applicationId, u"");
}

// The last unit is dropped unseen, whether or not it is zero: count 3 with "ABC" gives "AB". What
// is left then ends at its first zero, so from A, 0, B, C the C is dropped and "A" remains.
TEST_F(LanguageFileTest, CountedStringsDropTheirLastUnit) {
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {CountedRaw(0, u""), u""},
        {CountedRaw(1, u"Z"), u""},
        {CountedRaw(3, u"ABC"), u"AB"},
        {CountedRaw(4, std::u16string(u"A\0BC", 4)), u"A"},
    };
    for (const Case& c : cases) {
        CLanguageFile file;
        // A file with nothing but a comment is accepted; the other header chunks may be missing.
        wxutil::ReadLanguageFileHeader(Write(ChunkFile("URESFILE", Chunk("cmnt", c.bytes))), file);
        EXPECT_EQ(file.comment, c.text);
    }
}

TEST_F(LanguageFileTest, StringsMayNotRunPastTheirChunk) {
    LanguageFile lang;
    // Each would otherwise read on into the next chunk's bytes.
    const std::string broken[] = {
        CountedRaw(-1, u""),
        CountedRaw(5, u"AB"),
        CountedRaw(0x7FFFFFFF, u"AB"),
        std::string("\x02\x00", 2),
    };
    for (const std::string& comment : broken) {
        CLanguageFile file;
        // The chunk behind the comment supplies bytes to run into. The count of 5 needs 14 bytes
        // and its chunk has 8, so without a check the string would take in the start of "apid".
        const std::string bytes =
            ChunkFile("URESFILE", LangChunk(lang) + Chunk("cmnt", comment) + ApidChunk(lang));
        EXPECT_THROW(wxutil::ReadLanguageFileHeader(Write(bytes), file), std::exception);
    }
    // A table whose count the chunk cannot hold fails before reading any entry.
    CLanguageFile file;
    // An entry takes at least 20 bytes, a value and four string counts of 4 bytes each. Three need
    // 60, and 59 is the largest size that must be refused.
    const std::string table = UInt32(3) + std::string(59, '\0');
    const std::string bytes =
        ChunkFile("URESFILE", LangChunk(lang) + Chunk("STMP", Chunk("data", table)));
    EXPECT_THROW(wxutil::ReadLanguageFile(Write(bytes), file), std::exception);
    // Swaps only the count of a valid table. Its one entry is whole, so the count alone has to
    // cause the failure.
    const std::string huge = UInt32(0xFFFFFFFF) + Table({{u"k", u"v"}}).substr(4);
    EXPECT_THROW(wxutil::ReadLanguageFile(
                     Write(ChunkFile("URESFILE", Chunk("STMP", Chunk("data", huge)))), file),
                 std::exception);
}

// The counts sit on both sides of the limit. 800 is exactly four fifths of 1000 and keeps the
// size, 801 doubles it to 2000, and 1601, one past four fifths of 2000, doubles it again to 4000.
TEST_F(LanguageFileTest, TheTableDoublesItsBucketsPastFourFifths) {
    for (const auto& [count, buckets] :
         {std::pair{800u, 1000u}, std::pair{801u, 2000u}, std::pair{1601u, 4000u}}) {
        LanguageFile lang;
        for (unsigned i = 0; i < count; ++i) {
            lang.entries.emplace_back(U16("jek.Key" + std::to_string(i)), U16(std::to_string(i)));
        }
        CLanguageFile file;
        wxutil::ReadLanguageFile(Write(Bytes(lang)), file);
        EXPECT_EQ(file.table.GetCount(), count);
        EXPECT_EQ(file.table.GetBucketCount(), buckets);
        // Every entry sits in the bucket of its hash.
        unsigned seen = 0;
        for (std::uint32_t b = 0; b < file.table.GetBucketCount(); ++b) {
            for (auto* entry = file.table.GetBucket(b); entry; entry = entry->next, ++seen) {
                // An entry keeps its full hash, and its bucket is the rest after dividing by the
                // current bucket count. Growing therefore has to move entries, or lookups would
                // search the wrong chain.
                EXPECT_EQ(entry->hash % buckets, b);
            }
        }
        // Catches entries that were lost or linked twice while the table grew; the check of each
        // bucket would miss those.
        EXPECT_EQ(seen, count);
    }
}

// The third STMP has no "data" chunk and so leaves the second one's table in place. A count of 1
// shows that a later table replaces the earlier one and is not added to it.
TEST_F(LanguageFileTest, TheLastStmpWithADataChunkWins) {
    LanguageFile lang;
    const std::string bytes =
        ChunkFile("URESFILE", LangChunk(lang) + StmpChunk({{u"one", u"1"}, {u"two", u"2"}}) +
                                  StmpChunk({{u"three", u"3"}}) + Chunk("STMP", Chunk("note", "")));
    CLanguageFile file;
    wxutil::ReadLanguageFile(Write(bytes), file);
    ASSERT_EQ(file.table.GetCount(), 1u);
    const auto* entry = file.table.GetBucket(CStringTable::Hash(u"three") % 1000);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text, u"3");
}

TEST_F(LanguageFileTest, LanguageInfoNamesLanguageAndCountry) {
    // The cases cover codes in either case, three-letter codes ("ger") and second spellings
    // ("jw"). An unknown part gives an empty name without spoiling the other: "de-xx" keeps its
    // language and "xx-us" its country. With three parts, as in "zh-hans-cn", no country is named.
    struct Case {
        const char* tag;
        const char* language;
        const char* country;
    } cases[] = {
        {"pt-br", "Portuguese", "Brazil"},
        {"jw", "Javanese", ""},
        {"DE-de", "German", "Germany"},
        {"de-xx", "German", ""},
        {"zh-hans-cn", "Chinese", ""},
        {"sv-se", "Swedish", "Sweden"},
        {"cs-cs", "Czech", "Czechoslovakia"},
        {"en-gb", "English", "United Kingdom (Great Britain)"},
        {"ger", "German", ""},
        {"xx-us", "", "United States of America"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        LanguageFile lang;
        lang.tag = c.tag;
        lang.comment = u"note";
        const tolv::P<wxutil::CLanguageInfo> info =
            tolv::newObject<wxutil::CLanguageInfo>(Write(Bytes(lang)));
        EXPECT_EQ(info->GetTagText(), wxString(c.tag));
        EXPECT_EQ(info->GetLanguageName(), wxString(c.language));
        EXPECT_EQ(info->GetCountryName(), wxString(c.country));
        // The native names come from the file, which says the same in each case, so they stay
        // German whatever the tag.
        EXPECT_EQ(info->GetNativeLanguageName(), wxS("Deutsch"));
        EXPECT_EQ(info->GetNativeCountryName(), wxS("Deutschland"));
        EXPECT_EQ(info->GetApplicationId(), wxS("Zindarex"));
        EXPECT_EQ(info->GetComment(), wxS("note"));
        EXPECT_EQ(info->GetPath(), wxString::FromUTF8(m_path));
    }
}

TEST(IsoTablesTest, CarryTheNamedRowsAndEachCodeOnce) {
    const auto languages = wxutil::Iso639Table();
    EXPECT_STREQ(languages.front().name, "Abkhazian");
    EXPECT_STREQ(languages.back().alpha3, "zun");
    // Gives the first row that matches, so a lookup is clear only while no code stands in two
    // rows, which the test checks further down.
    const auto row = [&](const char* code) -> const wxutil::Iso639Row* {
        for (const auto& r : languages) {
            if (wxutil::MatchLanguageCode(r, code)) return &r;
        }
        return nullptr;
    };
    // Cells may hold two spellings divided by a slash, and either must find the row: "cze" finds
    // "ces/cze". A cell may also be empty, as for "hr" and "sr", which have only the two-letter
    // code.
    struct Named {
        const char* code;
        const char* alpha3;
        const char* alpha2;
        const char* name;
    } named[] = {
        {"cze", "ces/cze", "cs", "Czech"},
        {"ger", "deu/ger", "de", "German"},
        {"esl", "esl/spa", "es", "Spanish"},
        {"fre", "fra/fre", "fr", "French"},
        {"sve", "sve/swe", "sv", "Swedish"},
        {"iri", "gai/iri", "ga", "Irish"},
        {"gdh", "gae/gdh", "", "Gaelic (Scots)"},
        {"jw", "jav/jaw", "jv/jw", "Javanese"},
        {"GRE", "ell/gre", "el", "Greek, Modern (1453-)"},
        {"hr", "", "hr", "Croatian"},
        {"sr", "", "sr", "Serbian"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.code);
        const wxutil::Iso639Row* found = row(n.code);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->alpha3, n.alpha3);
        EXPECT_STREQ(found->alpha2, n.alpha2);
        EXPECT_STREQ(found->name, n.name);
    }
    // A code is a whole cell part: "jaw" is not matched by "ja", nor "e" by anything.
    EXPECT_EQ(row("ja")->name, std::string("Japanese"));
    EXPECT_EQ(row("e"), nullptr);
    // A longer text that merely begins with a code, here "ger", must not match either.
    EXPECT_EQ(row("germ"), nullptr);

    std::set<std::string> codes;
    // Splits a cell at its slashes and expects each part to be new. "deu/ger" gives "deu", then
    // "ger", and begin moves to 8, past the 7 characters, which ends the loop. An empty cell adds
    // nothing.
    const auto addCodes = [&](const char* cell) {
        std::string text = cell;
        for (size_t begin = 0; begin < text.size();) {
            size_t slash = text.find('/', begin);
            if (slash == std::string::npos) slash = text.size();
            EXPECT_TRUE(codes.insert(text.substr(begin, slash - begin)).second)
                << text.substr(begin, slash - begin);
            begin = slash + 1;
        }
    };
    // Both columns go into one set, so a code repeated within a row fails just like one shared by
    // two rows.
    for (const auto& r : languages) {
        addCodes(r.alpha3);
        addCodes(r.alpha2);
    }

    const auto countries = wxutil::Iso3166Table();
    EXPECT_STREQ(countries.front().alpha2, "AD");
    EXPECT_STREQ(countries.front().name, "Andorra");
    EXPECT_STREQ(countries.back().alpha2, "ZZ");
    std::set<std::string> seen;
    for (const auto& r : countries) EXPECT_TRUE(seen.insert(r.alpha2).second) << r.alpha2;
    // Withdrawn codes such as SU, YU and ZR must still give a name, so that older tags keep their
    // country. Only the first pair names its type; the list takes its element type from it.
    for (const auto& [code, name] : {std::pair{"CS", "Czechoslovakia"},
                                     {"SU", "Union of Soviet Socialist Republics"},
                                     {"YU", "Yugoslavia"},
                                     {"ZR", "Zaire"},
                                     {"TP", "East Timor"},
                                     {"FX", "France, Metropolitan"},
                                     {"AG", "Antigua & Barbuda"},
                                     {"TT", "Trinidad & Tobago"},
                                     {"GB", "United Kingdom (Great Britain)"},
                                     {"US", "United States of America"}}) {
        EXPECT_STREQ(wxutil::FindCountryName(code), name);
    }
}

}  // namespace
