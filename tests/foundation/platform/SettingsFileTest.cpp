/*
 * Checks how a tree of settings keys is turned into XML text and back, and how a store keeps that
 * text in a file. The tests build a KeyNode tree or an XML string, pass it through
 * writeKeyStoreText or parseKeyStoreText, and compare kinds and raw bytes found again with
 * valueAt. Strings are written as plain text when that text gives back the exact bytes, and as hex
 * with a size attribute otherwise. Two tests go through KeyStore::forFile and modify in a
 * temporary folder, then look at what is on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/platform/SettingsStore.h"
#include "tests/TemporaryFolder.h"

namespace tolv::settings {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Opened in binary mode so the bytes reach the checks without line-end conversion. A file that
// cannot be opened gives an empty string, and the caller's find then fails.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// UTF-16LE units as bytes, written out by hand so the expectation does not come from the code
// under test.
Bytes units(std::initializer_list<std::uint16_t> list) {
    // The low byte goes first: 0x20AC becomes AC 20, and the one-unit list {0} becomes the two
    // bytes 00 00.
    Bytes data;
    for (std::uint16_t unit : list) {
        data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        data.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return data;
}

// Builds a tree with one value under Software\Test. The map is keyed by the folded name, while
// KeyValue keeps the name as spelled; valueAt folds its argument too, so a value stored under an
// unfolded key could be missed.
KeyNode treeWith(const std::string& name, std::uint32_t kind, const Bytes& data) {
    KeyNode root;
    KeyNode& key = *KeyStore::findOrCreate(root, "Software\\Test");
    key.values[foldKeyName(name)] = KeyValue{name, kind, data};
    return root;
}

// The result points into root, so it is usable only while that tree lives and the entry stays in
// it. A missing key and a missing value both give null, which is why callers assert on the pointer
// before reading through it.
const KeyValue* valueAt(const KeyNode& root, const std::string& keyPath, const std::string& name) {
    const KeyNode* key = KeyStore::find(root, keyPath);
    if (!key) return nullptr;
    auto found = key->values.find(foldKeyName(name));
    return found == key->values.end() ? nullptr : &found->second;
}

// One row of the round-trip table. The kind is a plain integer so that a row can also carry 99, a
// kind with no constant here.
struct KindCase {
    const char* what;
    std::uint32_t kind;
    Bytes data;
    // Whether the file holds it as text rather than hex.
    bool readable;
};

// Each row is written, parsed and written again. The data has to come back byte for byte even when
// it is malformed for its kind, so such rows rely on the hex form instead of being repaired.
TEST(SettingsFileTest, EveryValueKindRoundTripsWithItsExactBytes) {
    // The rows sit on the borders of the text form. 0xD83D 0xDE00 is a valid surrogate pair and
    // stays text, while 0xD800 followed by 'a' is half a pair and goes to hex. The carriage return
    // matters because an XML parser turns a literal \r\n into \n, so a raw one would be lost.
    const KindCase cases[] = {
        {"string", KindString, units({'h', 'o', 's', 't', ':', '8', '0', 0}), true},
        {"empty string", KindString, units({0}), true},
        {"string that XML escapes", KindString,
         units({'a', '&', 'b', '<', 'c', '>', '"', '\'', ']', ']', '>', '\r', '\n', '\t', 0}), true},
        {"string with spaces around", KindString, units({' ', 'x', ' ', '\n', 0}), true},
        {"non-ASCII string", KindString, units({0xDF, 0x20AC, 0xD83D, 0xDE00, 0}), true},
        {"expandable string", KindExpandString, units({'%', 'H', 'O', 'M', 'E', '%', 0}), true},
        {"multi-string", KindMultiString, units({'a', 0, 'b', 'c', 0, 0}), true},
        {"empty multi-string", KindMultiString, units({0}), true},
        {"32-bit number", KindDWord, {0x78, 0x56, 0x34, 0x12}, false},
        {"64-bit number", KindQWord, {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {"binary", KindBinary, {0, 0x7F, 0x80, 0xFF}, false},
        {"unknown kind", 99, {1, 2, 3}, false},
        // Text whose text form would not give back its bytes stays hex.
        {"string without terminator", KindString, units({'a', 'b'}), false},
        {"string with an odd byte", KindString, {'a', 0, 0, 0, 7}, false},
        {"string with a NUL inside", KindString, units({'a', 0, 'b', 0}), false},
        {"string with a control character", KindString, units({'a', 1, 0}), false},
        {"string with U+FFFF", KindString, units({0xFFFF, 0}), false},
        {"string with a lone surrogate", KindString, units({0xD800, 'a', 0}), false},
        {"empty data of a string", KindString, {}, false},
        {"multi-string without its end", KindMultiString, units({'a', 0}), false},
        {"multi-string with an empty string", KindMultiString, units({'a', 0, 0, 'b', 0, 0}),
         false},
        {"multi-string with a NUL pair too many", KindMultiString, units({'a', 0, 0, 0}), false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = writeKeyStoreText(treeWith("v", c.kind, c.data));
        // The size attribute marks the hex form, so its absence must agree with readable. A kind 4
        // number carries it, and the string "host:80" does not.
        EXPECT_EQ(text.find("size=\"") == std::string::npos, c.readable) << text;
        KeyNode back;
        std::string error;
        // A failed parse ends the whole test here, since there would be no value to compare. The
        // message carries the text so the failing form can be seen.
        ASSERT_TRUE(parseKeyStoreText(text, back, error)) << error << "\n" << text;
        const KeyValue* value = valueAt(back, "Software\\Test", "v");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, c.kind);
        EXPECT_EQ(value->data, c.data);
        // Writing the parsed tree must reproduce the text, so loading and saving without a change
        // does not alter the form of a value.
        EXPECT_EQ(writeKeyStoreText(back), text);
    }
}

// What a user looks for with grep or an editor is there as plain text.
TEST(SettingsFileTest, TextValuesStandInTheFileAsPlainText) {
    // Declared before the store, so the test lets go of the store before the folder object is
    // destroyed.
    testsupport::TemporaryFolder folder{"settingsfile"};
    const std::string path = folder.path() + "/registry.xml";
    std::shared_ptr<KeyStore> store = KeyStore::forFile(path, true);
    // The callback returns 0u and modify is expected to return 0 as well. The file is read
    // straight afterwards, so the change must have reached the disk by the time modify returns.
    ASSERT_EQ(store->modify([](KeyNode& root) {
        KeyNode& freedb = *KeyStore::findOrCreate(root, "Software\\Quoravel\\Quoravel Vellumor\\freedb");
        freedb.values["servers"] =
            KeyValue{"servers", KindString, stringValueData("127.0.0.1:8880,cddb.example.org:80")};
        freedb.values["list"] =
            KeyValue{"list", KindMultiString, units({'o', 'n', 'e', 0, 't', 'w', 'o', 0, 0})};
        return 0u;
    }),
              0u);
    // Reads the raw file instead of asking the store, because the point is what another program
    // would see.
    const std::string bytes = readFile(path);
    EXPECT_NE(bytes.find("<value name=\"servers\" kind=\"1\">127.0.0.1:8880,cddb.example.org:80"
                         "</value>"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("<string>one</string>"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("<string>two</string>"), std::string::npos) << bytes;
}

// The size counts bytes, not hex digits: 68 00 3a 00 38 00 30 00 00 00 is ten bytes, "h:80" and
// its terminator in UTF-16LE.
TEST(SettingsFileTest, FilesWithEveryValueAsHexStillRead) {
    // As the store wrote them before text values were readable: names escaped, data as hex.
    const std::string old =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<registry>\n"
        "  <key name=\"Software\">\n"
        "    <value name=\"servers\" kind=\"1\" size=\"10\">68003a00380030000000</value>\n"
        "    <value name=\"path\" kind=\"2\" size=\"6\">250078000000</value>\n"
        "    <value name=\"list\" kind=\"7\" size=\"10\">61000000620000000000</value>\n"
        "    <value name=\"count\" kind=\"4\" size=\"4\">2a000000</value>\n"
        "    <value name=\"it&apos;s&#xA;two\" kind=\"3\" size=\"2\">00ff</value>\n"
        "  </key>\n"
        "</registry>\n";
    KeyNode root;
    std::string error;
    ASSERT_TRUE(parseKeyStoreText(old, root, error)) << error;
    // Expected bytes are spelled out per value: 2a000000 is 42 with the low byte first. The last
    // name keeps its line break because it was written as &#xA;; a literal one in an attribute
    // would be read as a space.
    const struct {
        const char* name;
        std::uint32_t kind;
        Bytes data;
    } expected[] = {
        {"servers", KindString, units({'h', ':', '8', '0', 0})},
        {"path", KindExpandString, units({'%', 'x', 0})},
        {"list", KindMultiString, units({'a', 0, 'b', 0, 0})},
        {"count", KindDWord, {42, 0, 0, 0}},
        {"it's\ntwo", KindBinary, {0, 0xFF}},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const KeyValue* value = valueAt(root, "Software", e.name);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, e.kind);
        EXPECT_EQ(value->data, e.data);
    }
    // Written again, the text values become readable.
    EXPECT_NE(writeKeyStoreText(root).find("kind=\"1\">h:80</value>"), std::string::npos);
}

// Shared by the accepted and the refused documents. The text is a std::string because many rows
// are joined from common pieces at run time.
struct SpellingCase {
    const char* what;
    std::string text;
};

// The same settings, spelled as editors and other tools write XML.
TEST(SettingsFileTest, AnyWellFormedSpellingOfTheShapeIsRead) {
    // Used by the rows that vary only what comes before the root element.
    const std::string body =
        "<registry><key name=\"freedb\"><value name=\"servers\" kind=\"1\">h:80</value>"
        "</key></registry>";
    // Every row must yield the same value, h:80. In the row with references, &#104; is 'h', the
    // CDATA section adds ":8" and the plain "0" ends it, so the reader has to join pieces of text.
    // The comment inside a value splits its text in the same way.
    const SpellingCase cases[] = {
        {"declaration in single quotes",
         "<?xml version='1.0' encoding='UTF-8'?>\n<registry>\n  <key name='freedb'>\n"
         "    <value kind='1' name='servers'>h:80</value>\n  </key>\n</registry>\n"},
        {"no declaration", body},
        {"declaration without encoding", "<?xml version=\"1.0\"?>" + body},
        {"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body},
        {"comments everywhere",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- settings -->\n<registry>\n"
         "<!-- the CD database -->\n<key name=\"freedb\"><!-- a list -->\n"
         "<value name=\"servers\" kind=\"1\">h:<!-- the port -->80</value></key>\n</registry>\n"
         "<!-- end -->\n"},
        {"Windows line ends and tabs",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<registry>\r\n\t<key name=\"freedb\">\r\n"
         "\t\t<value name=\"servers\" kind=\"1\">h:80</value>\r\n\t</key>\r\n</registry>\r\n"},
        {"space around attributes' equals signs",
         "<registry ><key  name = \"freedb\" ><value name= 'servers'\n kind =\"1\" >h:80</value >"
         "</key></registry>"},
        {"character references and CDATA",
         "<registry><key name=\"&#x66;reedb\"><value name=\"servers\" kind=\"1\">&#104;<![CDATA[:8]]>0"
         "</value></key></registry>"},
        {"Latin-1 encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + body},
        {"old hex form with white space in the hex",
         "<registry><key name=\"freedb\"><value name=\"servers\" kind=\"1\" size=\"10\">\n"
         "  6800 3a00\n  38003000 0000\n</value></key></registry>"},
        {"processing instruction",
         "<?xml version=\"1.0\"?><?editor keep?><registry><?editor here?>"
         "<key name=\"freedb\"><value name=\"servers\" kind=\"1\">h:80</value></key></registry>"},
    };
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each row, so a value left by an earlier row cannot make a later one pass.
        KeyNode root;
        std::string error;
        ASSERT_TRUE(parseKeyStoreText(c.text, root, error)) << error;
        const KeyValue* value = valueAt(root, "freedb", "servers");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, KindString);
        EXPECT_EQ(value->data, units({'h', ':', '8', '0', 0}));
    }
    // Empty forms of the text kinds.
    KeyNode root;
    std::string error;
    ASSERT_TRUE(parseKeyStoreText("<registry><value name=\"a\" kind=\"1\"/>"
                                  "<value name=\"b\" kind=\"7\"/><value name=\"c\" kind=\"7\">"
                                  "<string>x</string><string/></value></registry>",
                                  root, error))
        << error;
    // An empty element still means a terminated string: one NUL unit, not empty data. For "c" the
    // empty string element adds nothing after x and its terminator, since a multi-string ends at
    // its first empty string.
    EXPECT_EQ(root.values.at("a").data, units({0}));
    EXPECT_EQ(root.values.at("b").data, units({0}));
    EXPECT_EQ(root.values.at("c").data, units({'x', 0, 0}));
}

// Some rows are not well-formed XML, such as the unclosed key; others are well formed but break
// the shape, such as a key without a name. Both kinds must be refused with a message.
TEST(SettingsFileTest, DocumentsOfAnotherShapeAreRefused) {
    const std::string head = "<?xml version='1.0' encoding='UTF-8'?>\n<registry>\n";
    const std::string tail = "</registry>\n";
    // The duplicate row depends on folding: &#x41; is 'A', which collides with the earlier "a"
    // only after the reference is resolved and the name folded. Accepting it would let one value
    // replace the other.
    const SpellingCase cases[] = {
        {"not XML", "registry=1"},
        {"another root", "<settings></settings>"},
        {"two roots", "<registry/><registry/>"},
        {"attribute on the root", "<registry version=\"2\"></registry>"},
        {"unknown element", head + "<other/>" + tail},
        {"unknown attribute", head + "<key name=\"a\" colour=\"red\"></key>" + tail},
        {"key without a name", head + "<key></key>" + tail},
        {"name and hex-name", head + "<key name=\"a\" hex-name=\"61\"></key>" + tail},
        {"hex-name that is not hex", head + "<key hex-name=\"6g\"></key>" + tail},
        {"hex-name that is not UTF-8", head + "<key hex-name=\"ff\"></key>" + tail},
        {"value without a kind", head + "<value name=\"a\">x</value>" + tail},
        {"number without its size", head + "<value name=\"a\" kind=\"4\">2a000000</value>" + tail},
        {"text outside a value", head + "loose" + tail},
        {"text beside a multi-string's strings",
         head + "<value name=\"a\" kind=\"7\">x<string>y</string></value>" + tail},
        {"string in a single-string value",
         head + "<value name=\"a\" kind=\"1\"><string>y</string></value>" + tail},
        {"element in a string",
         head + "<value name=\"a\" kind=\"7\"><string><b/></string></value>" + tail},
        {"key in a value", head + "<value name=\"a\" kind=\"1\"><key name=\"b\"/></value>" + tail},
        {"hex of an odd length", head + "<value name=\"a\" kind=\"3\" size=\"1\">0</value>" + tail},
        {"undeclared entity", head + "<value name=\"a\" kind=\"1\">&nbsp;</value>" + tail},
        {"entity declaration",
         "<!DOCTYPE registry [<!ENTITY e \"x\">]><registry><value name=\"a\" kind=\"1\">&e;"
         "</value></registry>"},
        {"unclosed key", head + "<key name=\"a\">" + tail},
        {"duplicate value names after character references",
         head + "<value name=\"a\" kind=\"1\">x</value><value name=\"&#x41;\" kind=\"1\">y</value>" +
             tail},
    };
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.what);
        KeyNode root;
        std::string error;
        EXPECT_FALSE(parseKeyStoreText(c.text, root, error));
        EXPECT_FALSE(error.empty());
        // A refused document leaves the caller's tree empty, even where a good value came before
        // the error, as in the duplicate row. Callers therefore never see half a file.
        EXPECT_TRUE(root.values.empty() && root.children.empty());
    }
}

// A file another tool wrote in its own spelling keeps the user's settings: it is read, not set
// aside, and the next change keeps what it held.
TEST(SettingsFileTest, AStoreKeepsAFileInAnotherSpelling) {
    testsupport::TemporaryFolder folder{"settingsfile"};
    const std::string path = folder.path() + "/registry.xml";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the store opens it.
    std::ofstream(path) << "<?xml version='1.0' encoding='UTF-8'?>\n"
                           "<!-- written by hand -->\n"
                           "<registry>\n"
                           "  <key name='freedb'>\n"
                           "    <value name='servers' kind='1'>127.0.0.1:8880</value>\n"
                           "  </key>\n"
                           "</registry>\n";
    std::shared_ptr<KeyStore> store = KeyStore::forFile(path, true);
    ASSERT_EQ(store->modify([](KeyNode& root) {
        root.values["added"] = KeyValue{"added", KindDWord, {1, 0, 0, 0}};
        return 0u;
    }),
              0u);
    std::vector<std::string> names;
    // The names in the folder show that no copy was set aside: besides the settings file only the
    // lock file may be there.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"registry.xml", "registry.xml.lock"}));
    // A second store on the same path, so the check does not rest on the tree held by the first.
    KeyStore reader(path, false);
    // An ASSERT here leaves only the callback, not the test, and needs the callback to return
    // void.
    reader.read([](const KeyNode& root) {
        const KeyValue* servers = valueAt(root, "freedb", "servers");
        ASSERT_NE(servers, nullptr);
        EXPECT_EQ(textOfValueData(servers->data), "127.0.0.1:8880");
        EXPECT_EQ(root.values.count("added"), 1u);
    });
}

}  // namespace
}  // namespace tolv::settings
