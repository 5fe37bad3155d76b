// A project package whose rich-text entry unpacks to more than a text may hold: the open is
// refused, naming the entry and the limit, and the project in hand and the files stay as they
// were. A text at the limit opens, and what it costs in memory is measured in a child process of
// its own (MeasuredChild.h). Texts are laid out with fonts, which needs a display.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "model/ZipCatalogue.h"
#include "project/Project.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/MeasuredChild.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/TextPackages.h"

namespace jek {
namespace {

const char* const PackageVariable = "JEK_LARGE_TEXT_PACKAGE";
// Bytes of memory a byte of an accepted text of lines may cost while it is opened and held: a
// release build takes 41, this sanitizer build 64; a second copy of the text's buffer would pass
// the bound.
constexpr long MaxBytesPerTextByte = 80;

class RichTextEntryLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::LoadStandardFormats(); }

    // A project whose one text is "Hello", saved; the name of its text's entry.
    static std::string SaveProjectWithText(const std::string& path) {
        return testing::SaveProjectWithTexts(path, {wxS("Hello")}).at(0);
    }

    static const wxRichTextBuffer* FirstText(const CProject& project) {
        const std::vector<const wxRichTextBuffer*> texts = testing::TextsOf(project);
        return texts.empty() ? nullptr : texts.front();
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
        testing::ReplaceEntries(large, {{entry, testing::TextDocument(size)}});

        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(open));
        const testing::CBeforeRefusedOpen before(*project, large);
        const std::string message = testing::RefusalOf(*project, large);
        EXPECT_NE(message.find("\"" + entry + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(CZipCatalogue::MaxRichTextBytes >> 20) + " MiB"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("large.jekprj"), std::string::npos) << message;
        before.ExpectUnchanged(*project, wxS("Hello"));
    }
}

// Run in the child: opens the package and measures how far the peak grows.
TEST_F(RichTextEntryLimitTest, ChildOpen) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    const tolv::P<CProject> project = CProject::NewInstance();
    const long growth = testing::PeakGrowthOfLoad(*project, path);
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
    testing::ReplaceEntries(path,
                            {{entry, testing::TextDocument(CZipCatalogue::MaxRichTextBytes)}});
    testing::RunInChild("RichTextEntryLimitTest.ChildOpen", PackageVariable, path);
}

}  // namespace
}  // namespace jek
