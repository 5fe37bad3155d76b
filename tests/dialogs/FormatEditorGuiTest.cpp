// The format editor wizard: its page list, its pools and its preview, on a display of its own.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>

#include <string>
#include <vector>

#include "dialogs/FormatEditorItemsPanel.h"
#include "dialogs/FormatEditorMeasuresPanel.h"
#include "dialogs/FormatEditorSheetPanel.h"
#include "dialogs/FormatEditorWizard.h"
#include "model/GraphicDocument.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/dialogs/WholeTexts.h"

namespace jek {
namespace {

using testing::FormatXml;
using testing::PageIds;
using testing::ParseFormat;
using testing::Utf8;

// The page ids in one letter each, so that an expected list reads as the wizard's course: {S, I,
// M, M, F} is one sheet with two items, each item with a measures page of its own before the
// finished page.
constexpr int S = CFormatEditorWizard::SheetPageId;
constexpr int I = CFormatEditorWizard::ItemsPageId;
constexpr int M = CFormatEditorWizard::MeasuresPageId;
constexpr int F = CFormatEditorWizard::FinishedPageId;

class FormatEditorTest : public testing::CFormatWindowTest {
protected:

    // Both formats files are empty of formats, so the formats a test edits are just those it
    // creates or parses itself. As a member of the fixture the manager outlives every CEditorRun
    // made in a test body.
    testing::CManagerFiles files{"", ""};
};

// The measures pages follow from the items: a new format has one sheet without items, which gives
// three pages, and storing two cases on Next from the items page puts two measures pages before
// the finished one, five in all.
TEST_F(FormatEditorTest, TwoDvdCasesGiveTwoMeasuresPagesThenTheFinishedPage) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    // Edit blocks in the modal loop while the steps run from a timer inside it, so the steps may
    // hold the test's locals by reference.
    const bool finished = run.Edit(format, true, [&](CFormatEditorWizard& w) {
        EXPECT_EQ(PageIds(w), (std::vector<int>{S, I, F}));
        EXPECT_EQ(Utf8(w.GetTitle()), "Paper Format Editor");
        EXPECT_EQ(Utf8(w.GetName()), "wizard dialogBox");
        w.GetSheetPage()->m_nameCtrl->SetValue(wxS("Two cases"));
        w.GetSheetPage()->m_landscape->SetValue(true);
        w.Next();
        // A failed ASSERT leaves the steps only, not the test: the wrapper in CEditorRun::Edit
        // then cancels the wizard, the loop ends and the test goes on after Edit with finished
        // false.
        ASSERT_EQ(w.GetCurrentIndex(), 1);
        const auto& row = w.GetItemsPool()[0]->GetRow(ItemDVDCase);
        row.check->SetValue(true);
        row.count->SetValue(2);
        w.Next();
        EXPECT_EQ(PageIds(w), (std::vector<int>{S, I, M, M, F}));
        EXPECT_EQ(w.GetCurrentIndex(), 2);
        EXPECT_EQ(Utf8(w.GetItemsPool()[0]->GetHeader()->GetLabel()), "Items on sheet #1");
        // The wizard writes to the format it was given as the pages are left, not first at Finish:
        // both items are in it while the editor is still open.
        EXPECT_EQ(format->GetSheet(0)->GetItemCount(), 2);
        // The two cases lie on each other: the second one's Next asks, and is let through.
        prompts.answers = {wxID_YES};
        w.Next();
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 4);
        // Finish ends the modal loop itself, so the wrapper finds the wizard no longer modal and
        // does not cancel it. That is why Edit returns true here.
        w.Finish();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(format->GetSheet(0)->GetItemCount(), 2);
    EXPECT_EQ(Utf8(format->m_name), "Two cases");
}

// The editor is sized from its pages: on every page its buttons show at least their best size
// inside the dialog, and the dialog resizes, down to no less than that.
TEST_F(FormatEditorTest, EveryPageShowsItsButtonsWholeAndTheDialogResizesDownToItsPages) {
    // No step finishes the wizard, so the run ends by the wrapper's cancel and the result of Edit
    // says nothing about the checks.
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    run.Edit(format, true, [&](CFormatEditorWizard& w) {
        // Checks the page that is current at the call. The trace text names that page, and a
        // second one the button, since the same expectations run for five states of the dialog and
        // four buttons.
        const auto whole = [&](const std::string& where) {
            SCOPED_TRACE(where);
            w.Layout();
            // Both rectangles are taken in screen coordinates: a button's own position counts from
            // its parent, which need not be the dialog.
            const wxRect client(w.ClientToScreen(wxPoint(0, 0)), w.GetClientSize());
            for (wxButton* button : {w.GetHelpButton(), w.GetPrevButton(), w.GetNextButton(),
                                     w.GetQuitButton()}) {
                SCOPED_TRACE(Utf8(button->GetLabel()));
                // The best size is what a button needs for its label, so anything smaller would
                // cut the text.
                EXPECT_GE(button->GetSize().y, button->GetBestSize().y);
                EXPECT_GE(button->GetSize().x, button->GetBestSize().x);
                EXPECT_TRUE(client.Contains(button->GetScreenRect()));
            }
        };
        EXPECT_TRUE(w.HasFlag(wxRESIZE_BORDER));
        whole("sheet page");
        // Without a name the sheet page would show its message and Next would stay there, so the
        // later checks would look at the wrong page.
        w.GetSheetPage()->m_nameCtrl->SetValue(wxS("Resized"));
        w.Next();
        whole("items page");
        w.GetItemsPool()[0]->GetRow(ItemDVDCase).check->SetValue(true);
        w.Next();
        ASSERT_EQ(PageIds(w), (std::vector<int>{S, I, M, F}));
        whole("measures page");
        // Larger, then its smallest size, which still holds the buttons whole.
        const wxSize opened = w.GetSize();
        w.SetSize(opened + wxSize(120, 80));
        EXPECT_EQ(w.GetSize(), opened + wxSize(120, 80));
        whole("made larger");
        w.SetSize(w.GetMinSize());
        // The smallest size may not exceed the size the editor opened with in either direction,
        // since then the dialog would have opened below its own minimum.
        EXPECT_LE(w.GetMinSize().x, opened.x);
        EXPECT_LE(w.GetMinSize().y, opened.y);
        whole("made as small as it goes");
    });
}

// The preview writes its caption ("Preview for sheet #1", "Preview for format") above the sheet
// on every page, not across the sheet's outline.
TEST_F(FormatEditorTest, ThePreviewsCaptionStandsAboveTheSheetOnEveryPage) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    // A tall sheet fills the view's height: a caption over it would cross its top edge.
    const tolv::P<CDocumentFormat> format = ParseFormat(
        "<format id=\"u.tall\" name=\"Tall\"><sheet wx-format=\"0\" width=\"100\" "
        "height=\"297\" orientation=\"Portrait\"><item type=\"dvd-case\" top-distance=\"5\" "
        "left-distance=\"5\" width=\"90\" height=\"120\"/></sheet></format>");
    run.Edit(format, false, [&](CFormatEditorWizard& w) {
        // An existing format brings its items along, so its measures page is in the list from the
        // start, and the finished page is at index 3.
        ASSERT_EQ(PageIds(w), (std::vector<int>{S, I, M, F}));
        // Backwards from the last page, so that no page's checks stop the way.
        for (const int page : {3, 2, 1, 0}) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(w.SetPage(page));
            EXPECT_FALSE(w.GetPreviewView()->GetMessage().empty());
            testing::ExpectViewRoomsApart(*w.GetPreviewView());
        }
    });
}

TEST_F(FormatEditorTest, TwoSheetsToOneShrinksTheListAndKeepsThePool) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format =
        ParseFormat(FormatXml("u.two", "Two", {"dvd-case"}, 2));
    run.Edit(format, false, [&](CFormatEditorWizard& w) {
        EXPECT_EQ(PageIds(w), (std::vector<int>{S, I, M, I, M, F}));
        EXPECT_TRUE(w.GetSheetPage()->m_twoPages->GetValue());
        w.GetSheetPage()->m_onePage->SetValue(true);
        w.Next();
        EXPECT_EQ(PageIds(w), (std::vector<int>{S, I, M, F}));
        // The pages of the dropped sheet leave the page list but stay in the pools, so index 1 is
        // still valid below. They must be hidden, or they would stand in the dialog beside the
        // current page.
        EXPECT_EQ(w.GetItemsPool().size(), 2u);
        EXPECT_EQ(w.GetMeasuresPool().size(), 2u);
        EXPECT_FALSE(w.GetItemsPool()[1]->IsShown());
        EXPECT_FALSE(w.GetMeasuresPool()[1]->IsShown());
        EXPECT_EQ(format->GetSheetCount(), 1);
    });
}

// The number of elements the paper of the format's first sheet draws.
std::int32_t PaperElements(const CDocumentFormat& format) {
    // The paper is drawn into a document of its own, which gives a number to compare with and
    // leaves the preview's document untouched.
    const tolv::P<CGraphicDocument> paper = CGraphicDocument::NewInstance();
    format.GetSheet(0)->AddPaperGraphic(*paper);
    return paper->GetCount();
}

// The preview is told apart by its number of elements: on the sheet and items pages it equals that
// of the bare paper, and on a measures page it is larger because the item is drawn as well.
TEST_F(FormatEditorTest, ThePreviewShowsThePaperOnlyOnTheSheetAndItemsPages) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.one", "One", {"booklet"}));
    run.Edit(format, false, [&](CFormatEditorWizard& w) {
        CView* view = w.GetPreviewView();
        EXPECT_EQ(view->GetMinSize(), wxSize(170, 270));
        ASSERT_TRUE(view->GetDocument());
        // No step has run yet, so this also shows that the preview is filled as the wizard opens
        // and not first at a page change.
        EXPECT_EQ(view->GetDocument()->GetCount(), PaperElements(*format));
        EXPECT_EQ(Utf8(view->GetMessage()), "Preview for sheet #1");
        w.Next();
        // The comparison below means something only on this page. Had Next been refused, the sheet
        // page would still be current and would pass the same checks.
        ASSERT_EQ(w.GetPages()[static_cast<std::size_t>(w.GetCurrentIndex())]->GetId(), I);
        EXPECT_EQ(view->GetDocument()->GetCount(), PaperElements(*format));
        EXPECT_EQ(Utf8(view->GetMessage()), "Preview for sheet #1");
        w.Next();
        ASSERT_EQ(w.GetPages()[static_cast<std::size_t>(w.GetCurrentIndex())]->GetId(), M);
        // Larger, not an exact number: how many elements an item draws is not what this test is
        // about.
        EXPECT_GT(view->GetDocument()->GetCount(), PaperElements(*format));
        w.Next();
        EXPECT_EQ(Utf8(view->GetMessage()), "Preview for format");
    });
}

TEST_F(FormatEditorTest, AFormatWithoutSheetsHasNoPreview) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    // A new format already has one sheet, which has to be taken away for this case.
    format->SetSheetCount(0);
    run.Edit(format, false, [&](CFormatEditorWizard& w) {
        // Even with nothing to draw the view must hold a document, an empty one, as the next line
        // reads its count without a null check, and the message tells the user why the view is
        // blank.
        w.UpdatePreview(nullptr, 0, -1, true, nullptr, false);
        EXPECT_EQ(w.GetPreviewView()->GetDocument()->GetCount(), 0);
        EXPECT_EQ(Utf8(w.GetPreviewView()->GetMessage()), "<No preview available>");
    });
}

// What the view paints.
wxImage Painted(CView& view) {
    // The view is painted into a bitmap instead of read off the screen, so a window lying over it
    // cannot change the pixels.
    const wxSize size = view.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner block ends the life of the DC before the bitmap is converted: a bitmap should
        // not be read while it is still selected into a memory DC.
        wxMemoryDC dc(bitmap);
        view.PaintTo(dc);
    }
    return bitmap.ConvertToImage();
}

// The leftmost column that holds a pure red pixel, or -1.
int LeftmostRed(const wxImage& image) {
    // Columns run from the left, so the first hit is the answer and the rest need no look. The
    // limits leave room for slightly blended pixels: (230, 40, 40) counts as red, a pale (255,
    // 128, 128) does not.
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                return x;
        }
    }
    return -1;
}

TEST_F(FormatEditorTest, AMeasuresPageFramesItsItemRedAndDottedWithTheOverlap) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.one", "One", {"booklet"}));
    run.Edit(format, false, [&](CFormatEditorWizard& w) {
        w.SetPage(2);
        auto* page = dynamic_cast<CFormatEditorMeasuresPanel*>(w.GetPages()[2]);
        ASSERT_NE(page, nullptr);
        CView* view = w.GetPreviewView();
        // The frame stays on the paper, so the view keeps its scale.
        page->GetField(CFormatEditorMeasuresPanel::FieldTop)->SetValue(wxS("50"));
        page->GetField(CFormatEditorMeasuresPanel::FieldLeft)->SetValue(wxS("40"));
        // FieldNone previews without a focused field, so the frame is drawn without a field's
        // marker.
        page->PreviewMeasures(CFormatEditorMeasuresPanel::FieldNone);
        const int plain = LeftmostRed(Painted(*view));
        page->GetField(CFormatEditorMeasuresPanel::FieldOverlap)->SetValue(wxS("20"));
        page->PreviewMeasures(CFormatEditorMeasuresPanel::FieldNone);
        const int grown = LeftmostRed(Painted(*view));
        // Both columns must have been found. A missing frame gives -1, and for the second picture
        // that would pass as further left in the comparison below.
        EXPECT_GE(plain, 0);
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, plain - 5);
        // The frame is dotted: along its left edge red and not red alternate.
        const wxImage image = Painted(*view);
        // Counts the changes between red and not red down the column. A solid edge gives two at
        // most, where it begins and where it ends; more than six need at least four separate red
        // pieces.
        int changes = 0;
        bool last = false;
        for (int y = 0; y < image.GetHeight(); ++y) {
            const bool red = image.GetRed(grown, y) > 200 && image.GetGreen(grown, y) < 60;
            // Row 0 only sets the state to compare with, so a frame that begins at the very top
            // does not count as a change.
            if (y > 0 && red != last) ++changes;
            last = red;
        }
        EXPECT_GT(changes, 6);
    });
}

TEST_F(FormatEditorTest, ResourceAndTranslatedNumbersAreNeverPrintfFormats) {
    // Only the first %d is replaced and everything else stays as text. Handed to printf, the %s of
    // this string would take the number 2 for the address of a string.
    EXPECT_EQ(Utf8(WithNumber(wxS("Items %s on #%d, #%d"), 2)), "Items %s on #2, #%d");
    EXPECT_EQ(Utf8(WithNumber(wxS("No number"), 2)), "No number");
}

TEST_F(FormatEditorTest, HelpGoesToTheMainWizardWithThePagesTopic) {
    testing::CEditorRun run(files.manager.get(), TargetDVDCase, &host);
    run.Edit(ParseFormat(FormatXml("u.one", "One", {"booklet"})), false,
             [&](CFormatEditorWizard& w) {
                 // The click is handled before the call returns, so the topic is noted while this
                 // page is still the current one, and the topics arrive in the order of the pages.
                 testing::Click(w.GetHelpButton());
                 w.Next();
                 testing::Click(w.GetHelpButton());
                 w.Next();
                 testing::Click(w.GetHelpButton());
                 w.Next();
                 testing::Click(w.GetHelpButton());
             });
    EXPECT_EQ(host.topics,
              (std::vector<std::string>{"jek_format_editor_sheet", "jek_format_editor_items",
                                        "jek_format_editor_measures", "jek_format_editor_finished"}));
}

}  // namespace
}  // namespace jek
