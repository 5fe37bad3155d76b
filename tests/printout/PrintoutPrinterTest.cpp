// Setting up a print through the print-job seam: the print data preset from the sheet, the
// printout made for one copy or for packed copies, and what a cancel and a failure do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printout/Printout.h"
#include "printout/PrintoutPrinter.h"
#include "tests/printout/PrintoutFixtures.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::MakeFormat;
using testing::MakeItem;

// Records the print data as the dialog would show it and the printout it is asked to print.
class CFakePrintJob : public IPrintJob {
public:
    // The printer presets and reads back its settings through this reference, so whatever it
    // writes before the dialog opens is what ShowDialog records and Print later sees. All three
    // work on the same m_data.
    wxPrintDialogData& GetDialogData() override { return m_data; }

    // The snapshot is taken before the chosen copies are written, so shownData holds what the
    // printer preset and not the user's answer. Moving SetNoCopies up would mix the two. False
    // stands for the user's cancel.
    bool ShowDialog() override {
        shownData = m_data.GetPrintData();
        shownAllPages = m_data.GetAllPages();
        m_data.GetPrintData().SetNoCopies(chosenCopies);
        return !cancelDialog;
    }

    // The copy count is read at the moment of printing, after the printer has had its chance to
    // change what the dialog returned. The sheets are gathered here as tolv::P handles, so a test
    // can compare them once Print has returned. A printout that isn't a CPrintout ends as Failed,
    // whatever result was set.
    Result Print(wxPrintout& printout) override {
        printed = true;
        printedCopies = m_data.GetPrintData().GetNoCopies();
        auto* ours = dynamic_cast<CPrintout*>(&printout);
        if (!ours) return Result::Failed;
        cutMarks = ours->m_cutMarks;
        title = printout.GetTitle().ToStdString();
        for (std::int32_t i = 0; i < ours->GetSheetCount(); ++i)
            sheets.push_back(ours->GetSheet(i));
        return result;
    }

    wxString GetFailureText() const override { return failure; }

    // These four are the test's inputs, set before Print is called; the defaults play a user who
    // prints one copy successfully.
    int chosenCopies = 1;
    bool cancelDialog = false;
    Result result = Result::Printed;
    wxString failure;

    // From here on the members are records. They keep their defaults when the step that fills them
    // is not reached, which is how a test tells that a cancelled dialog never led to printing.
    wxPrintData shownData;
    bool shownAllPages = false;
    bool printed = false;
    int printedCopies = 0;
    bool cutMarks = false;
    std::string title;
    std::vector<tolv::P<CPrintoutSheet>> sheets;

private:
    wxPrintDialogData m_data;
};

// One sheet format with two disc places, of which the first gets an item. The order of the members
// matters: item is initialised from format, so format has to be declared before it.
struct SheetFixture {
    tolv::P<CDocumentFormat> format = MakeFormat({{{ItemDisc}, {ItemDisc}}});
    tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
    tolv::P<CItem> item = MakeItem(format->GetSheet(0)->GetItem(0));

    SheetFixture() {
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(format->GetSheet(0));
        sheet->GetItem(0)->SetContent(item);
    }
};

// One copy needs no packing, so the printout must carry the very sheet that was passed in,
// compared by handle, along with the cut mark choice.
TEST(PrintoutPrinterTest, OneCopyPrintsTheSheetItself) {
    SheetFixture f;
    CFakePrintJob job;
    CPrintoutPrinter::NewInstance()->Print(f.sheet, true, job);
    ASSERT_TRUE(job.printed);
    ASSERT_EQ(job.sheets.size(), 1u);
    EXPECT_EQ(job.sheets[0], f.sheet);
    EXPECT_TRUE(job.cutMarks);
    EXPECT_EQ(job.title, "Title");
    EXPECT_EQ(job.printedCopies, 1);
    // The dialog offers the whole printout, not a range.
    EXPECT_TRUE(job.shownAllPages);
}

// The user asks for 3 copies, but the print data must be back at 1 when the job prints. The copies
// already lie packed on the sheets, so a count left at 3 would make the printer repeat them.
TEST(PrintoutPrinterTest, CopiesArePackedAndThePrinterPrintsOnce) {
    SheetFixture f;
    CFakePrintJob job;
    job.chosenCopies = 3;
    CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job);
    ASSERT_TRUE(job.printed);
    EXPECT_EQ(job.printedCopies, 1);
    EXPECT_FALSE(job.cutMarks);
    // The generator's sheets: the item on the first copy and its open neighbour, then one more.
    const tolv::P<CPrintoutDocument> expected =
        CPrintoutGenerator::NewInstance()->GenerateCopies(*f.sheet, 3);
    // Both sizes are asserted before the loop, which indexes the two lists side by side. Three
    // copies on two places a sheet make 2 sheets, the second half filled.
    ASSERT_EQ(job.sheets.size(), static_cast<std::size_t>(expected->GetSheetCount()));
    ASSERT_EQ(job.sheets.size(), 2u);
    for (std::size_t s = 0; s < job.sheets.size(); ++s) {
        const tolv::P<CPrintoutSheet> want = expected->GetSheet(static_cast<int>(s));
        for (std::int32_t i = 0; i < want->GetItemCount(); ++i) {
            EXPECT_EQ(job.sheets[s]->GetItem(i)->GetContent(), want->GetItem(i)->GetContent());
            EXPECT_EQ(job.sheets[s]->GetItem(i)->m_closed, want->GetItem(i)->m_closed);
        }
    }
    // Packing builds sheets of its own rather than filling the open place on the caller's sheet.
    EXPECT_NE(job.sheets[0], f.sheet);
}

TEST(PrintoutPrinterTest, PrintDataFollowsTheSheet) {
    struct Case {
        const char* name;
        Orientation orientation;
        std::int32_t paperId;
        double width, height;
        wxPaperSize expectedId;
        wxSize expectedSize;  // checked for custom paper only
    };
    // Custom sizes become whole millimetres by rounding, so 120.4 x 180.6 gives 120 x 181. They
    // are not swapped for landscape: 100 x 150 stays 100 x 150. The numbers 0, 9999 and -3 all
    // count as custom paper.
    const Case cases[] = {
        {"A4 portrait", OrientationPortrait, wxPAPER_A4, 210, 297, wxPAPER_A4, wxSize()},
        {"letter landscape", OrientationLandscape, wxPAPER_LETTER, 216, 279, wxPAPER_LETTER,
         wxSize()},
        {"custom paper keeps its size", OrientationPortrait, 0, 120.4, 180.6, wxPAPER_NONE,
         wxSize(120, 181)},
        {"an unknown number is custom", OrientationLandscape, 9999, 100, 150, wxPAPER_NONE,
         wxSize(100, 150)},
        {"a negative number is custom", OrientationPortrait, -3, 90, 50, wxPAPER_NONE,
         wxSize(90, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f;
        // The sheet refers to this same format object, so changes made after the fixture was built
        // still reach Print.
        f.format->GetSheet(0)->m_orientation = c.orientation;
        f.format->GetSheet(0)->m_paperId = c.paperId;
        f.format->GetSheet(0)->m_width = c.width;
        f.format->GetSheet(0)->m_height = c.height;
        CFakePrintJob job;
        CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job);
        // The plain cast also holds the values of Orientation to those of wxPrintOrientation;
        // renumbering either side would show up here.
        EXPECT_EQ(job.shownData.GetOrientation(), static_cast<wxPrintOrientation>(c.orientation));
        EXPECT_EQ(job.shownData.GetPaperId(), c.expectedId);
        if (c.expectedId == wxPAPER_NONE) {
            EXPECT_EQ(job.shownData.GetPaperSize(), c.expectedSize);
        }
        EXPECT_TRUE(job.shownData.GetColour());
    }
}

// A cancel can come from the dialog, before anything is printed, or from the job itself, after
// Print was called. Neither may throw; a failed job must.
TEST(PrintoutPrinterTest, CancelIsSilentAndFailureThrows) {
    {
        SheetFixture f;
        CFakePrintJob job;
        job.cancelDialog = true;
        EXPECT_NO_THROW(CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job));
        EXPECT_FALSE(job.printed);
    }
    {
        SheetFixture f;
        CFakePrintJob job;
        job.result = IPrintJob::Result::Cancelled;
        EXPECT_NO_THROW(CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job));
        EXPECT_TRUE(job.printed);
    }
    {
        SheetFixture f;
        CFakePrintJob job;
        job.result = IPrintJob::Result::Failed;
        EXPECT_THROW(CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job), wxutil::CWXError);
    }
}

TEST(PrintoutPrinterTest, AFailuresMessageKeepsWhatThePrintSystemSaid) {
    struct Case {
        const char* failure;
        const char* message;
    };
    // Without a text from the print system the message closes with a full stop; with one, a colon
    // and the text follow, and no stop is added.
    const Case cases[] = {
        {"", "Printing failed."},
        {"Error writing to file: No space left on device",
         "Printing failed: Error writing to file: No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        SheetFixture f;
        CFakePrintJob job;
        job.result = IPrintJob::Result::Failed;
        job.failure = wxString::FromUTF8(c.failure);
        // EXPECT_THROW would not give access to the message, so the exception is caught by hand,
        // and ADD_FAILURE covers the path on which nothing is thrown.
        try {
            CPrintoutPrinter::NewInstance()->Print(f.sheet, false, job);
            ADD_FAILURE() << "a failed job throws";
        } catch (const wxutil::CWXError& error) {
            EXPECT_EQ(error.GetWxMessage().utf8_string(), c.message);
        }
    }
}

}  // namespace
}  // namespace jek
