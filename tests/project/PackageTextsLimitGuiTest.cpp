// A project package whose texts, each within the limit of one text, together unpack to more than
// a package's texts may: the open is refused, naming the package and the limit, and the project
// in hand and the files stay as they were. Texts that come to exactly the limit open, an entry
// named by several texts counted once, and what they cost in memory is measured in a child
// process of its own (MeasuredChild.h). Texts are laid out with fonts, which needs a display.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <cstdlib>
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

const char* const PackageVariable = "JEK_TEXTS_PACKAGE";
// Bytes of memory a byte of accepted texts of lines may cost while they are opened and held, as
// for one text (RichTextEntryLimitGuiTest): a release build takes 41, this sanitizer build some
// 55; a second copy of a text's buffer would pass the bound. The densest texts (empty paragraphs,
// 134 bytes a byte in a release build) are measured by bench/PackageTextsBench: under the
// sanitizers they would take 1.4 GB and most of a minute here.
constexpr long MaxBytesPerTextByte = 80;

constexpr std::size_t TextLimit = CZipCatalogue::MaxRichTextBytes;
constexpr std::size_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;

// Sizes of texts, none past the limit of one text, that come to the total; the last is at least
// large enough for a document.
std::vector<std::size_t> SizesComingTo(std::size_t total) {
    constexpr std::size_t smallest = 256;
    std::vector<std::size_t> sizes;
    while (total > 0) {
        std::size_t size = std::min(TextLimit, total);
        if (total > size && total - size < smallest) size = total - smallest;
        sizes.push_back(size);
        total -= size;
    }
    return sizes;
}

class PackageTextsLimitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::LoadStandardFormats(); }

    testsupport::TemporaryFolder folder{"package-texts-limit"};
};

TEST_F(PackageTextsLimitTest, TextsOneBytePastTheLimitAreRefusedAndNothingChanges) {
    const std::string open = folder.path("open.jekprj");
    testing::SaveProjectWithTexts(open, {wxS("Hello")});
    // Each text within its own limit; one long paragraph each, which reads fastest.
    const std::string large = folder.path("large.jekprj");
    const std::vector<std::size_t> sizes = SizesComingTo(TextsLimit + 1);
    ASSERT_GT(sizes.size(), 1u);
    testing::SaveProjectOfTexts(large, sizes, testing::TextForm::OneParagraph);

    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(open));
    const testing::CBeforeRefusedOpen before(*project, large);
    const std::string message = testing::RefusalOf(*project, large);
    EXPECT_NE(message.find("large.jekprj\""), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(TextsLimit >> 20) + " MiB"), std::string::npos)
        << message;
    before.ExpectUnchanged(*project, wxS("Hello"));
}

// Run in the child: opens the package, measures how far the peak grows and checks every text.
TEST_F(PackageTextsLimitTest, ChildOpen) {
    const char* path = std::getenv(PackageVariable);
    if (!path) GTEST_SKIP() << "run by the parent's test only";
    const tolv::P<CProject> project = CProject::NewInstance();
    const long growth = testing::PeakGrowthOfLoad(*project, path);
    const long textsKiB = static_cast<long>(TextsLimit >> 10);
    std::printf("peak growth of opening %ld KiB of texts: %ld KiB, %.1f bytes a byte\n", textsKiB,
                growth, double(growth) / double(textsKiB));
    const std::vector<const wxRichTextBuffer*> texts = testing::TextsOf(*project);
    const std::vector<std::size_t> sizes = SizesComingTo(TextsLimit);
    // The last text names the first one's entry again.
    ASSERT_EQ(texts.size(), sizes.size() + 1);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        ASSERT_NE(texts[i], nullptr) << i;
        // A line is 85 bytes.
        EXPECT_GT(texts[i]->GetParagraphCount(), int(sizes[i] / 100)) << i;
    }
    EXPECT_EQ(texts.back(), texts.front());
    EXPECT_LT(growth, MaxBytesPerTextByte * textsKiB);
}

TEST_F(PackageTextsLimitTest, TextsAtTheLimitOpenWithinTheirMemoryBound) {
    const std::string path = folder.path("limit.jekprj");
    const std::vector<std::size_t> sizes = SizesComingTo(TextsLimit);
    std::vector<std::size_t> withRepeat = sizes;
    withRepeat.push_back(256);
    const std::vector<std::string> entries =
        testing::SaveProjectOfTexts(path, withRepeat, testing::TextForm::Lines);
    // The last text names the first text's entry instead of its own.
    testing::Entries package = testing::EntriesOf(path);
    std::string& xml = package.at("project.xml");
    const std::string own = "\"" + entries.back() + "\"";
    ASSERT_EQ(xml.find(own), xml.rfind(own));
    ASSERT_NE(xml.find(own), std::string::npos);
    xml.replace(xml.find(own), own.size(), "\"" + entries.front() + "\"");
    package.erase(entries.back());
    testsupport::WriteFileBytes(path, testing::ZipOf(package));
    testing::RunInChild("PackageTextsLimitTest.ChildOpen", PackageVariable, path);
}

}  // namespace
}  // namespace jek

namespace jek {
namespace {

// Texts whose paragraphs or runs together pass what an open makes are refused before the text
// that passes is made, naming the package, what passed which limit, and that text's entry; the
// project in hand and the files stay as they were. A suite of its own beside the bytes' limit:
// each takes minutes on a busy machine.
class PackageTextsCountsLimitTest : public PackageTextsLimitTest {};

TEST_F(PackageTextsCountsLimitTest, TextsPastTheParagraphsOrRunsAnOpenMakesAreRefused) {
    struct CountCase {
        const char* name;
        // Paragraphs and runs a paragraph of the first text, then of the second.
        std::uint64_t firstParagraphs, firstRuns, secondParagraphs, secondRuns;
        std::string refusal;
    };
    constexpr std::uint64_t paragraphs = CZipCatalogue::MaxPackageParagraphs;
    constexpr std::uint64_t runs = CZipCatalogue::MaxPackageRuns;
    const CountCase cases[] = {
        {"one text a paragraph past them", 1, 1, paragraphs, 0,
         std::to_string(paragraphs) + " paragraphs"},
        {"one text a run past them", 1, 1, 1, runs, std::to_string(runs) + " runs"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string open = folder.path("open.jekprj");
        testing::SaveProjectWithTexts(open, {wxS("Hello")});
        const std::string counted = folder.path("counted.jekprj");
        const std::vector<std::string> entries =
            testing::SaveProjectWithTexts(counted, {wxS("First"), wxS("Second")});
        testing::ReplaceEntries(
            counted, {{entries.at(0), testing::CountedDocument(c.firstParagraphs, c.firstRuns)},
                      {entries.at(1), testing::CountedDocument(c.secondParagraphs, c.secondRuns)}});
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(open));
        const testing::CBeforeRefusedOpen before(*project, counted);
        const std::string message = testing::RefusalOf(*project, counted);
        for (const std::string& words :
             {std::string("counted.jekprj\""), c.refusal, "\"" + entries.at(1) + "\""})
            EXPECT_NE(message.find(words), std::string::npos) << message;
        before.ExpectUnchanged(*project, wxS("Hello"));
    }
}

}  // namespace
}  // namespace jek
