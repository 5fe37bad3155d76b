// A project package whose rich-text entry unpacks to more than a text may hold: the open is
// refused, naming the entry and the limit, and the project in hand and the files stay as they
// were. A text at the limit opens, and what it costs in memory is measured in a child process of
// its own (MeasuredChild.h). Texts are laid out with fonts, which needs a display.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "formats/FormatsManager.h"
#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "project/Project.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/MeasuredChild.h"
#include "tests/project/PackageSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

const char* const StandardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";
const char* const PackageVariable = "JEK_LARGE_TEXT_PACKAGE";
// Bytes of memory a byte of an accepted text of lines may cost while it is opened and held: a
// release build takes 41, this sanitizer build 64; a second copy of the text's buffer would pass
// the bound.
constexpr long MaxBytesPerTextByte = 80;

// A rich-text document of exactly that many bytes: paragraphs of a line each, the last one
// filled up to the size.
std::string TextDocument(std::size_t size) {
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>\n";
    const std::string tail = "<paragraph><text>x</text></paragraph>\n</paragraphlayout></richtext>\n";
    std::string document = head;
    const std::string line =
        "<paragraph><text>A line of a text far longer than any cover holds</text></paragraph>\n";
    while (document.size() + line.size() + tail.size() <= size) document += line;
    document += tail;
    EXPECT_LE(document.size(), size);
    document.insert(document.size() - tail.size() + 17, size - document.size(), 'x');
    EXPECT_EQ(document.size(), size);
    return document;
}

class RichTextEntryLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CFormatsManager* manager = CFormatsManager::GetInstance();
        if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
            ASSERT_TRUE(manager->Load(wxString::FromUTF8(StandardFile), true));
        }
    }

    // A project whose one text is "Hello", saved; the name of its text's entry.
    static std::string SaveProjectWithText(const std::string& path) {
        const tolv::P<CProject> project = CProject::NewInstance();
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
        jewel->m_used = true;
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("Hello"));
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(buffer);
        jewel->m_items.at(0)->GetGraphicDocument()->Add(text);
        project->Save(wxString::FromUTF8(path));
        std::string entry;
        for (const auto& [name, bytes] : testing::EntriesOf(path)) {
            if (bytes.find("<richtext") != std::string::npos) entry = name;
        }
        EXPECT_FALSE(entry.empty());
        return entry;
    }

    // The project's package with its text entry replaced by that document.
    static void ReplaceText(const std::string& path, const std::string& entry,
                            const std::string& document) {
        testing::Entries entries = testing::EntriesOf(path);
        entries[entry] = document;
        testsupport::WriteFileBytes(path, testing::ZipOf(entries));
    }

    static const wxRichTextBuffer* FirstText(const CProject& project) {
        const tolv::P<CGraphicDocument> design =
            project.GetDocument(TargetJewelCase)->m_items.at(0)->GetGraphicDocument();
        for (std::int32_t i = 0; i < design->GetCount(); ++i) {
            if (const auto* text = dynamic_cast<const CGraphicText*>(design->GetElement(i).get()))
                return text->GetRichTextBuffer();
        }
        return nullptr;
    }

    static std::set<std::string> FilesIn(const std::string& folder) {
        std::set<std::string> files;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            files.insert(file.path().filename().string());
        }
        return files;
    }

    testsupport::TemporaryFolder folder{"rich-text-limit"};
};

TEST_F(RichTextEntryLimitTest, ATextPastTheLimitIsRefusedByNameAndNothingChanges) {
    const std::string open = folder.path("open.jekprj");
    SaveProjectWithText(open);
    const std::string large = folder.path("large.jekprj");
    const std::string entry = SaveProjectWithText(large);
    const std::size_t cases[] = {CZipCatalogue::MaxRichTextBytes + 1, std::size_t{60} << 20};
    for (const std::size_t size : cases) {
        SCOPED_TRACE(size);
        ReplaceText(large, entry, TextDocument(size));
        const std::string packageBefore = testsupport::ReadFileBytes(large);
        const std::set<std::string> filesBefore = FilesIn(folder.path());

        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(open));
        const std::string xmlBefore = testing::XmlOf(
            wxS("project"), [&](wxXmlNode* root) { project->ToXml(root, nullptr, nullptr); });
        try {
            project->Load(wxString::FromUTF8(large));
            ADD_FAILURE() << "the package opened";
        } catch (const wxutil::CWXError& error) {
            const std::string message = error.GetWxMessage().utf8_string();
            EXPECT_NE(message.find("\"" + entry + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(std::to_string(CZipCatalogue::MaxRichTextBytes >> 20) + " MiB"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("large.jekprj"), std::string::npos) << message;
        }
        EXPECT_EQ(project->m_path, wxString::FromUTF8(open));
        EXPECT_FALSE(project->IsChanged());
        EXPECT_EQ(testing::XmlOf(wxS("project"),
                                 [&](wxXmlNode* root) { project->ToXml(root, nullptr, nullptr); }),
                  xmlBefore);
        ASSERT_NE(FirstText(*project), nullptr);
        EXPECT_EQ(FirstText(*project)->GetText(), wxS("Hello"));
        EXPECT_EQ(testsupport::ReadFileBytes(large), packageBefore);
        EXPECT_EQ(FilesIn(folder.path()), filesBefore);
    }
}

// Run in the child: opens the package and measures how far the peak grows.
TEST_F(RichTextEntryLimitTest, ChildOpen) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    const tolv::P<CProject> project = CProject::NewInstance();
    testing::ResetPeak();
    const long before = testing::PeakKiB();
    project->Load(wxString::FromUTF8(path));
    const long growth = testing::PeakKiB() - before;
    const long textKiB = static_cast<long>(CZipCatalogue::MaxRichTextBytes >> 10);
    std::printf("peak growth of opening a %ld KiB text: %ld KiB, %.1f bytes a byte\n", textKiB,
                growth, double(growth) / double(textKiB));
    ASSERT_NE(FirstText(*project), nullptr);
    EXPECT_GT(FirstText(*project)->GetParagraphCount(), 40000);
    EXPECT_LT(growth, MaxBytesPerTextByte * textKiB);
}

TEST_F(RichTextEntryLimitTest, ATextAtTheLimitOpensWithinItsMemoryBound) {
    const std::string path = folder.path("limit.jekprj");
    const std::string entry = SaveProjectWithText(path);
    ReplaceText(path, entry, TextDocument(CZipCatalogue::MaxRichTextBytes));
    testing::RunInChild("RichTextEntryLimitTest.ChildOpen", PackageVariable, path);
}

}  // namespace
}  // namespace jek
