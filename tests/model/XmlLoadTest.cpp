// The program's reader of outside XML: the toolkit's tree for every file the program has met
// (fixtures, fuzz corpora, the shipped data) and for the corners of the toolkit's reader, the
// limits at their bounds, and documents made to hurt a reader, through each reader of the model.
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicDocument.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlLoad.h"
#include "model/XmlTree.h"
#include "tests/HostileXml.h"
#include "tests/model/CapturedLog.h"

namespace {

using namespace jek;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Everything a reader can see of a node, its attributes and children included, as text.
void Describe(const wxXmlNode* node, std::string& out, int indent) {
    // The type, line number and bracketed content all go into the text, so two trees that differ
    // only in white space or in a node's line still compare as different. The indent shows the
    // depth.
    out += std::string(static_cast<std::size_t>(indent), ' ') +
           std::to_string(static_cast<int>(node->GetType())) + " <" + Utf8(node->GetName()) +
           "> line " + std::to_string(node->GetLineNumber()) + " [" + Utf8(node->GetContent()) +
           "]";
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        out += " " + Utf8(a->GetName()) + "=[" + Utf8(a->GetValue()) + "]";
    }
    out += "\n";
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        Describe(child, out, indent + 1);
    }
}

std::string Describe(const wxXmlDocument& document) {
    std::string out = "version " + Utf8(document.GetVersion()) + " encoding " +
                      Utf8(document.GetFileEncoding()) + " doctype " +
                      Utf8(document.GetDoctype().GetRootName()) + "|" +
                      Utf8(document.GetDoctype().GetSystemId()) + "|" +
                      Utf8(document.GetDoctype().GetPublicId()) + "\n";
    // The walk starts at the document node rather than the root element, so comments and
    // processing instructions around the root are compared as well.
    if (document.GetDocumentNode()) Describe(document.GetDocumentNode(), out, 0);
    return out;
}

// Both readers over the bytes: the same answer, and the same tree when they read. Documents the
// program's reader refuses by its limits are never given to the toolkit's, which they would crash
// or keep busy for minutes.
void ExpectAsToolkit(const std::string& bytes) {
    wxXmlDocument ours;
    wxString reason;
    const bool read = LoadXml(ours, bytes.data(), bytes.size(), reason);
    // A refusal for any reason but bad syntax is a limit, and only the depth and entity limits are
    // expected for these inputs. A file refused for its size or its count of attributes fails the
    // check.
    if (!read && !reason.StartsWith(wxS("it is not well-formed XML"))) {
        EXPECT_TRUE(reason.Contains(wxS("deeper than")) || reason.Contains(wxS("entities")))
            << Utf8(reason);
        return;
    }
    wxXmlDocument theirs;
    // Malformed input makes the toolkit log errors; they are silenced here because only its answer
    // counts.
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    const bool toolkitRead = theirs.Load(in);
    ASSERT_EQ(read, toolkitRead) << Utf8(reason);
    // When both refuse there is no tree to compare, so agreement on the refusal is the whole
    // check.
    if (read) EXPECT_EQ(Describe(ours), Describe(theirs));
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps carriage returns and other bytes as they are. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(XmlLoad, BuildsTheToolkitsTreeForEveryFileTheProgramHasMet) {
    const std::filesystem::path source(VELLUMOR_SOURCE_DIR);
    int compared = 0;
    for (const char* folder :
         {"tests/fixtures", "resources", "fuzz/corpus/formats", "fuzz/corpus/graphic_xml",
          "fuzz/corpus/rich_text", "fuzz/corpus/table", "fuzz/corpus/printout"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            // Files over 1 MiB are skipped, as are directories.
            if (!entry.is_regular_file() || entry.file_size() > (1u << 20)) continue;
            // Below the fixtures and resources a file has to end in .xml or sit directly in a
            // folder named richtext or table. Files of the fuzz corpora are taken whatever their
            // name, since any bytes at all may be given to the reader.
            const std::string name = entry.path().string();
            if (entry.path().parent_path().filename() != "richtext" &&
                entry.path().parent_path().filename() != "table" &&
                name.find("fuzz/corpus") == std::string::npos && !name.ends_with(".xml")) {
                continue;
            }
            SCOPED_TRACE(name);
            ExpectAsToolkit(ReadFile(entry.path()));
            ++compared;
        }
    }
    // Without this the test would pass even if the filter let nothing through.
    EXPECT_GT(compared, 20);
}

TEST(XmlLoad, BuildsTheToolkitsTreeInItsCorners) {
    // The last rows are not well formed: a wrong end tag, no content, two roots and an undeclared
    // entity. For these both readers have to refuse. The same entity also appears after a DOCTYPE
    // with an external subset, where XML does not count it as a syntax error.
    const std::string cases[] = {
        "<a>  <b/>  text \n more <![CDATA[ x ]]> tail<!-- c --><?pi data?></a>",
        "<a>\n   hello\n  world\n</a>",
        "<a>\n\n\n<b>\n  x</b>  \n</a>",
        "<a v='&amp;&lt;&#x41;&#66;' w=\"x&#10;y\tz\n\">&amp;&lt;&#x41;&#66;&gt;</a>",
        "<a>\r\n<b>x\r\ny</b>\r\n</a>",
        "<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xe9'>\xe9</a>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 \x93</a>",
        "<?xml version=\"1.1\"?><a/>",
        "\xef\xbb\xbf<a>bom</a>",
        "<!-- before --><?first one?><a/><!-- after -->",
        "<!DOCTYPE a SYSTEM \"a.dtd\"><a/>",
        "<!DOCTYPE a PUBLIC \"-//x//y\" \"b.dtd\"><a>&undeclared;</a>",
        "<a>x<![CDATA[  ]]>  </a>",
        "<a><![CDATA[]]><![CDATA[ ]]> <b/></a>",
        "<a>  </a>",
        "<a>\xe2\x82\xac\xf0\x9f\x98\x80</a>",
        "<a b='1' a='2' c='3'/>",
        "<a><b></a>",
        "",
        "<a/><b/>",
        "<a>&undeclared;</a>",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ExpectAsToolkit(text);
    }
    // Runs of white space and text across the toolkit's reading pieces, up to a few pieces long.
    for (const std::size_t at : {1000u, 1021u, 1022u, 1023u, 1024u, 2047u, 3000u}) {
        // The opening tag takes three bytes, so with 1021 the x run ends at byte 1024 and <b/>
        // starts the next kilobyte. The lengths around it move that border by a byte at a time.
        // The same length is used again for a run of blanks.
        SCOPED_TRACE(at);
        ExpectAsToolkit("<a>" + std::string(at, 'x') + "<b/>\n\n  y  \n" + std::string(at, ' ') +
                        "z</a>");
    }
}

TEST(XmlLoad, LimitsHoldAtTheirBoundsAndSayWhich) {
    // Depth counts the elements open at once, the root included, so nested(5) is five levels deep.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    const auto attributes = [](int count) {
        std::string text = "<a";
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='1'";
        return text + "/>";
    };
    // The limits are small so that the table can hold one document at each bound and one just past
    // it. The rows for depth and attributes stay under 64 bytes, so the size limit does not answer
    // in their place.
    const XmlLoadLimits limits{.maxDepth = 5, .maxAttributes = 3, .maxBytes = 64};
    const struct {
        std::string text;
        const char* refusal;
    } cases[] = {
        {"<a><a><a><a><a/></a></a></a></a>", ""},
        {"<a><a><a><a><a><a/></a></a></a></a></a>", "deeper than 5 levels"},
        {attributes(3), ""},
        {attributes(4), "more than 3 attributes"},
        {"<a>" + std::string(57, 'x') + "</a>", ""},
        {"<a>" + std::string(58, 'x') + "</a>", "larger than 64 bytes"},
        {"<a>\n<b>\n</a>", "not well-formed XML: mismatched tag at line 3"},
        {"<!DOCTYPE a [<!ENTITY e 'x'>]><a/>", "declares entities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxXmlDocument document;
        wxString reason;
        const bool read = LoadXml(document, c.text.data(), c.text.size(), reason, limits);
        // An empty refusal marks a document that has to load. For those rows the search for the
        // reason below finds the empty text in anything, so only the load result counts.
        EXPECT_EQ(read, *c.refusal == 0);
        EXPECT_TRUE(Utf8(reason).find(c.refusal) != std::string::npos) << Utf8(reason);
        // After a refusal the document must not hold a partly built tree.
        EXPECT_EQ(document.IsOk(), read);
        // ParseXmlTree gives the same verdict under the same limits, with null for a refusal.
        EXPECT_EQ(ParseXmlTree(c.text.data(), c.text.size(), limits) != nullptr, read);
    }
    // The defaults.
    wxXmlDocument document;
    wxString reason;
    // These calls pass no limits, so the numbers follow the defaults of XmlLoadLimits: 256 levels
    // load and 257 do not, and 4097 attributes are one too many.
    const std::string deep = nested(256);
    EXPECT_TRUE(LoadXml(document, deep.data(), deep.size(), reason));
    const std::string deeper = nested(257);
    EXPECT_FALSE(LoadXml(document, deeper.data(), deeper.size(), reason));
    EXPECT_EQ(reason, wxS("it nests elements deeper than 256 levels"));
    const std::string many = attributes(4097);
    EXPECT_FALSE(LoadXml(document, many.data(), many.size(), reason));
    EXPECT_EQ(reason, wxS("an element has more than 4096 attributes"));
    // A file that cannot be opened is reported through the same reason text as a refused document,
    // not by an exception.
    EXPECT_FALSE(LoadXmlFile(document, wxS("/nonexistent/formats.xml"), reason));
    EXPECT_EQ(reason, wxS("it cannot be opened"));
}

// What a writer counts of a tree (CountXmlNodes) is what the reader counts of the document: the
// document reads with exactly that many elements and attributes allowed, and is refused with one
// fewer.
TEST(XmlLoad, AWritersCountOfItsTreeIsTheReadersCount) {
    const std::string documents[] = {
        "<a/>",
        "<a b='1' c='2'/>",
        "<?xml version='1.0'?><!-- before --><a x='1'>text<b y='2' z='3'>more<![CDATA[c]]></b>"
        "<?pi data?><!-- c --><c/><d><e f='4'/></d>tail</a>",
        "<project creator='x' version='1'><content title='' type='data'><items><data "
        "title='1' size='2'/><data/></items></content><formats/><jewel-case format='f'>"
        "<jewel-case-front><graphic-document><bounding-box x='0' y='0'/></graphic-document>"
        "</jewel-case-front></jewel-case></project>",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text);
        wxXmlDocument document;
        wxString reason;
        ASSERT_TRUE(LoadXml(document, text.data(), text.size(), reason)) << Utf8(reason);
        const std::uint64_t nodes = CountXmlNodes(*document.GetRoot());
        // NextXmlNode steps through the tree from the root until null, and the shares of the
        // single nodes have to add up to the total. A writer can then keep a running count while
        // it walks.
        std::uint64_t walked = 0;
        for (const wxXmlNode* node = document.GetRoot(); node; node = NextXmlNode(*node))
            walked += XmlElementNodes(*node);
        EXPECT_EQ(walked, nodes) << "in document order, node by node";
        wxXmlDocument again;
        EXPECT_TRUE(LoadXml(again, text.data(), text.size(), reason,
                            XmlLoadLimits{.maxNodes = std::size_t(nodes)}))
            << Utf8(reason);
        // For <a/>, a single element without attributes, this allows 0 nodes and still has to
        // refuse, so a zero limit means none and not unlimited.
        EXPECT_FALSE(LoadXml(again, text.data(), text.size(), reason,
                             XmlLoadLimits{.maxNodes = std::size_t(nodes - 1)}));
        EXPECT_EQ(Utf8(reason),
                  "it has more than " + std::to_string(nodes - 1) + " elements and attributes");
    }
}

// A clipboard payload with the document as its entry.
std::vector<char> Payload(const std::string& document) {
    // The inner block ends the zip stream before the memory is measured. Close writes the
    // archive's directory, without which the copied bytes would not be a complete zip.
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        zip.PutNextEntry(wxS("graphic-document.xml"));
        zip.Write(document.data(), document.size());
        zip.Close();
    }
    std::vector<char> bytes(memory.GetLength());
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

TEST(XmlLoad, HostileDocumentsEndInARefusalOrALoadInEveryReaderOfTheModel) {
    for (const auto& c : testsupport::HostileXmlCases("richtext")) {
        SCOPED_TRACE(c.name);
        // An empty refusal text marks a case that has to load in spite of its size or shape.
        const bool loads = *c.refusal == 0;
        wxXmlDocument document;
        wxString reason;
        EXPECT_EQ(LoadXml(document, c.text.data(), c.text.size(), reason), loads);
        EXPECT_TRUE(Utf8(reason).find(c.refusal) != std::string::npos) << Utf8(reason);
        if (loads) {
            const wxXmlNode* root = document.GetRoot();
            ASSERT_NE(root, nullptr);
            // The long text sits either in the root's first attribute or in its first child. Its
            // full length has to arrive, so a reader that cut it short would be noticed.
            const std::size_t held = root->GetAttributes()
                                         ? root->GetAttributes()->GetValue().length()
                                         : root->GetChildren()->GetContent().length();
            EXPECT_EQ(held, testsupport::HostileBytes);
        }

        wxRichTextBuffer buffer;
        // The rich text handler gets the same bytes and has to reach the same verdict as the plain
        // reader.
        wxMemoryInputStream in(c.text.data(), c.text.size());
        CRichTextXMLHandler handler;
        EXPECT_EQ(handler.LoadFile(&buffer, in), loads);
    }
    for (const auto& c : testsupport::HostileXmlCases("project")) {
        SCOPED_TRACE(c.name);
        // Here the document travels as a zipped clipboard payload, so the reader behind
        // GetDocument is tested from outside.
        const std::vector<char> bytes = Payload(c.text);
        CDataObjectGraphicDocument payload;
        payload.SetData(bytes.size(), bytes.data());
        const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
        // The capture starts after the setup, so its entries come from GetDocument alone.
        jek::testing::CapturedLog log;
        EXPECT_EQ(payload.GetDocument(*document), *c.refusal == 0);
        if (*c.refusal) {
            // A refused payload has to log exactly one message, and that message has to carry the
            // reason.
            ASSERT_EQ(log.capture->entries.size(), 1u);
            EXPECT_NE(log.capture->entries[0].message.find(c.refusal), std::string::npos)
                << log.capture->entries[0].message;
        }
    }
}

}  // namespace
