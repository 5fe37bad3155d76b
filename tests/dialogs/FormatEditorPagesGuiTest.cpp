// The format editor's four pages inside a running wizard, on a display of its own.
#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/tokenzr.h>

#include <string>
#include <vector>

#include "dialogs/FormatEditorFinishedPanel.h"
#include "dialogs/FormatEditorItemsPanel.h"
#include "dialogs/FormatEditorMeasuresPanel.h"
#include "dialogs/FormatEditorSheetPanel.h"
#include "dialogs/FormatEditorWizard.h"
#include "model/GraphicShape.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/dialogs/WholeTexts.h"

namespace jek {
namespace {

using testing::FormatXml;
using testing::ParseFormat;
using testing::ScopedUnitSetting;
using testing::Utf8;

using Field = CFormatEditorMeasuresPanel::Field;

// The base of the page tests. A test opens the wizard through Edit and works its controls in the
// steps, then looks at three things: the format, which is edited in place, the preview copy while
// the wizard is open, and the messages kept by the scripted prompts. The helpers for the combo
// boxes send the event a user's choice would, because setting a selection from code sends none.
class FormatEditorPagesTest : public testing::CFormatWindowTest {
protected:
    // Edits the format for the target with the steps inside the running wizard.
    bool Edit(const tolv::P<CDocumentFormat>& format, TargetType target, bool isNew,
              const std::function<void(CFormatEditorWizard&)>& steps) {
        // The run destroys its wizard when this method returns, so pages and controls may be used
        // inside the steps only. The format and the prompts are what is left to check afterwards.
        testing::CEditorRun run(files.manager.get(), target, &host);
        return run.Edit(format, isNew, steps);
    }
    // The texts of all messages since the list was last cleared, in the order they were shown.
    // Captions and styles are left out; tests that need them read the messages themselves.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : prompts.messages) texts.push_back(message.text);
        return texts;
    }
    // Selects the paper entry of the id as the user does.
    static void ChoosePaper(CFormatEditorSheetPanel& page, int paperId) {
        // Looks the entry up by the paper id in its client data, since the position of a paper in
        // the list is not the id. Id 0 is the custom entry.
        for (unsigned i = 0; i < page.m_paperCombo->GetCount(); ++i) {
            const auto* data = static_cast<const CFormatEditorSheetPanel::CPaperClientData*>(
                page.m_paperCombo->GetClientObject(i));
            if (data->paperId != paperId) continue;
            page.m_paperCombo->SetSelection(static_cast<int>(i));
            // SetSelection changes the box silently. The page locks its fields and writes the
            // sizes in answer to the event, so the event is sent by hand, after the selection, so
            // that a handler reading the box finds the new entry.
            wxCommandEvent event(wxEVT_COMBOBOX, page.m_paperCombo->GetId());
            event.SetEventObject(page.m_paperCombo);
            event.SetInt(static_cast<int>(i));
            page.m_paperCombo->ProcessWindowEvent(event);
            return;
        }
        // Marks the test as failed but does not stop it: the steps go on with the paper that was
        // selected before.
        ADD_FAILURE() << "no paper " << paperId;
    }
    static void ChooseMedia(CFormatEditorSheetPanel& page, int media) {
        // The media value serves as the index of its entry, so this relies on the box listing the
        // media in the order of their values.
        page.m_mediaCombo->SetSelection(media);
        wxCommandEvent event(wxEVT_COMBOBOX, page.m_mediaCombo->GetId());
        event.SetEventObject(page.m_mediaCombo);
        page.m_mediaCombo->ProcessWindowEvent(event);
    }
    static CFormatEditorMeasuresPanel& Measures(CFormatEditorWizard& w, std::size_t index) {
        // The index counts all pages of the wizard, not the measures pages alone: with one sheet
        // the first item is at 2, after the sheet and items pages. It must name a measures page,
        // as the result of the cast is used at once.
        return *dynamic_cast<CFormatEditorMeasuresPanel*>(w.GetPages()[index]);
    }

    testing::CManagerFiles files{"", ""};
    // The fields show and take numbers in the chosen unit. Holding it at millimetres for the whole
    // test makes expected texts such as "210.00" and "mm" independent of the setting outside.
    ScopedUnitSetting millimetres{UnitMillimetres};
};

// The message texts are compared whole, so they must match the page's wording to the last
// character.
const char* const nameNeeded = "Please enter the name of the format before you continue.";
const char* const invalidPaper = "The sheet size is not valid.";
const char* const nameTooLong =
    "The name of the format is longer than 1000 characters. Please shorten it before you "
    "continue.";

TEST_F(FormatEditorPagesTest, TheSheetPageChecksTheNameAndTheSizeOnNext) {
    // A name that a formats file could not hold: the file would not be read again.
    ASSERT_EQ(CFormatsManager::MaxTextLength, 1000u);
    const std::string longest(CFormatsManager::MaxTextLength, 'n');
    // The added letter is one character of two bytes in UTF-8, so the name has 1001 characters and
    // 1002 bytes, just past the limit.
    const std::string tooLong = longest + "\xC3\xA9";
    // One input of the sheet page and the messages Next must show for it, in order. An empty list
    // means that the page lets the user through.
    struct Case {
        std::string name;
        const char* width;
        const char* height;
        std::vector<std::string> messages;
    };
    // The limits of a side are 50 and 999, both still valid: 50 x 999 passes, 49.9 and 999.1 do
    // not. In the rows with two faults both messages come, the name's first, so the first fault
    // does not end the checks. A single space counts as a name, while an empty width is an invalid
    // size.
    const Case cases[] = {
        {"", "210", "297", {nameNeeded}},
        {"A", "49.9", "297", {invalidPaper}},
        {"A", "210", "49.9", {invalidPaper}},
        {"A", "50", "999", {}},
        {"A", "999", "50", {}},
        {"A", "999.1", "297", {invalidPaper}},
        {"A", "210", "999.1", {invalidPaper}},
        {"", "20", "297", {nameNeeded, invalidPaper}},
        {" ", "", "297", {invalidPaper}},
        {longest, "210", "297", {}},
        {tooLong, "210", "297", {nameTooLong}},
        {tooLong, "20", "297", {nameTooLong, invalidPaper}},
    };
    for (const Case& c : cases) {
        // The prompts live as long as the test, so the messages of the case before must go, or
        // they would be counted for this one.
        prompts.messages.clear();
        Edit(CDocumentFormat::Create(), TargetDVDCase, true, [&](CFormatEditorWizard& w) {
            CFormatEditorSheetPanel& page = *w.GetSheetPage();
            // The custom entry comes first: a known paper would lock the size fields and fill in
            // its own numbers.
            ChoosePaper(page, 0);
            page.m_nameCtrl->ChangeValue(wxString::FromUTF8(c.name));
            // Makes sure the control did not shorten the text. If it cut the name at its limit,
            // the rows with the long name would never reach the check they are meant for.
            EXPECT_EQ(page.m_nameCtrl->GetValue(), wxString::FromUTF8(c.name))
                << "typed text arrives";
            page.m_widthCtrl->ChangeValue(wxString::FromUTF8(c.width));
            page.m_heightCtrl->ChangeValue(wxString::FromUTF8(c.height));
            w.Next();
            // Index 1 is the items page, so the page moves on exactly when no message is expected.
            EXPECT_EQ(w.GetCurrentIndex(), c.messages.empty() ? 1 : 0)
                << c.name.size() << " " << c.width;
        });
        EXPECT_EQ(Texts(), c.messages)
            << c.name.substr(0, 20) << " " << c.width << " x " << c.height;
        for (const auto& message : prompts.messages) EXPECT_EQ(message.caption, "Information");
    }
}

TEST_F(FormatEditorPagesTest, AKnownPaperWritesItsSizeAndLocksTheFieldsCustomKeepsThem) {
    Edit(CDocumentFormat::Create(), TargetDVDCase, true, [&](CFormatEditorWizard& w) {
        CFormatEditorSheetPanel& page = *w.GetSheetPage();
        ChoosePaper(page, 0);
        // A size that belongs to no known paper, so that the A4 numbers below can only come from
        // choosing the entry.
        page.m_widthCtrl->SetValue(wxS("123"));
        page.m_heightCtrl->SetValue(wxS("234"));
        EXPECT_TRUE(page.m_widthCtrl->IsEnabled());
        ChoosePaper(page, wxPAPER_A4);
        EXPECT_EQ(Utf8(page.m_widthCtrl->GetValue()), "210.00");
        EXPECT_EQ(Utf8(page.m_heightCtrl->GetValue()), "297.00");
        EXPECT_FALSE(page.m_widthCtrl->IsEnabled());
        EXPECT_FALSE(page.m_heightCtrl->IsEnabled());
        EXPECT_EQ(Utf8(page.m_widthUnit->GetLabel()), "mm");
        // Going back to the custom entry unlocks the fields but does not bring back 123 x 234: the
        // A4 size stays as the starting point for the user's own.
        ChoosePaper(page, 0);
        EXPECT_EQ(Utf8(page.m_widthCtrl->GetValue()), "210.00");
        EXPECT_TRUE(page.m_widthCtrl->IsEnabled());
        EXPECT_TRUE(page.m_heightCtrl->IsEnabled());
        // The preview copy follows the fields.
        page.m_widthCtrl->SetValue(wxS("150"));
        // SetValue sends a text event where ChangeValue would not, so the copy is brought up to
        // date at once, without a Next.
        EXPECT_DOUBLE_EQ(w.GetPreviewFormat()->GetSheet(0)->m_width, 150);
        EXPECT_EQ(w.GetPreviewFormat()->GetSheet(0)->m_paperId, 0);
    });
}

TEST_F(FormatEditorPagesTest, PapersAreStoredInWholeMillimetres) {
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    Edit(format, TargetDVDCase, true, [&](CFormatEditorWizard& w) {
        CFormatEditorSheetPanel& page = *w.GetSheetPage();
        // Letter paper is 215.9 x 279.4 mm. It is stored as 215 x 279, so the fraction is cut off
        // and not rounded, which would have given 216.
        ChoosePaper(page, wxPAPER_LETTER);
        page.m_nameCtrl->ChangeValue(wxS("Letter"));
        w.Next();
    });
    EXPECT_EQ(format->GetSheet(0)->m_paperId, wxPAPER_LETTER);
    EXPECT_DOUBLE_EQ(format->GetSheet(0)->m_width, 215);
    EXPECT_DOUBLE_EQ(format->GetSheet(0)->m_height, 279);
}

// The parsed sheet carries the paper id 4242, which no entry of the box has. The page falls back
// to its first entry, and Next stores the id 0 with the size the sheet already had, so the format
// loses the unknown id but not its measures.
TEST_F(FormatEditorPagesTest, APaperNoEntryCarriesIsACustomSize) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.odd", "Odd", {"booklet"}, 1, 4242));
    Edit(format, TargetDVDCase, false, [&](CFormatEditorWizard& w) {
        CFormatEditorSheetPanel& page = *w.GetSheetPage();
        EXPECT_EQ(page.m_paperCombo->GetSelection(), 0);
        EXPECT_EQ(Utf8(page.m_paperCombo->GetValue()), "<Custom>");
        EXPECT_TRUE(page.m_widthCtrl->IsEnabled());
        w.Next();
    });
    EXPECT_EQ(format->GetSheet(0)->m_paperId, 0);
    EXPECT_DOUBLE_EQ(format->GetSheet(0)->m_width, 210);
}

TEST_F(FormatEditorPagesTest, DiscMediaAllowsOneSheetOnly) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.d", "D", {"disc"}, 2));
    Edit(format, TargetDisc, false, [&](CFormatEditorWizard& w) {
        CFormatEditorSheetPanel& page = *w.GetSheetPage();
        EXPECT_EQ(page.m_mediaCombo->GetCount(), 3u);
        EXPECT_TRUE(page.m_twoPages->GetValue());
        // The format starts with two sheets. Choosing the disc both disables that choice and moves
        // the selection to one sheet, as a disabled button left selected would still ask for two.
        ChooseMedia(page, MediaDisc);
        EXPECT_FALSE(page.m_twoPages->IsEnabled());
        EXPECT_TRUE(page.m_onePage->GetValue());
        w.Next();
    });
    // The second sheet and its item are gone from the format once Next has stored the page.
    EXPECT_EQ(format->GetSheetCount(), 1);
    EXPECT_EQ(format->m_mediaType, MediaDisc);
    // Other targets offer no disc media.
    Edit(CDocumentFormat::Create(), TargetDVDCase, true, [&](CFormatEditorWizard& w) {
        EXPECT_EQ(w.GetSheetPage()->m_mediaCombo->GetCount(), 2u);
    });
}

TEST_F(FormatEditorPagesTest, ANewFormatGetsAnIdAnExistingOneKeepsIt) {
    const tolv::P<CDocumentFormat> fresh = CDocumentFormat::Create();
    Edit(fresh, TargetDVDCase, true, [&](CFormatEditorWizard& w) {
        w.GetSheetPage()->m_nameCtrl->ChangeValue(wxS("Fresh"));
        w.Next();
    });
    // The id is made of the user's name and a number. The manager's files hold no formats, so the
    // number is 1. It is given on Next: this run is cancelled after the first page and the format
    // has its id all the same.
    EXPECT_EQ(Utf8(fresh->m_id), Utf8(wxGetUserId()) + ".1");
    const tolv::P<CDocumentFormat> kept = ParseFormat(FormatXml("u.kept", "Kept", {"booklet"}));
    Edit(kept, TargetDVDCase, false, [&](CFormatEditorWizard& w) { w.Next(); });
    EXPECT_EQ(Utf8(kept->m_id), "u.kept");
}

// Target and media together decide the rows. The disc target offers the slim case and the disc on
// paper, but the disc alone on disc media; the DVD case and the booklet targets share the same two
// kinds.
TEST_F(FormatEditorPagesTest, TheItemsPageShowsTheKindsOfItsTarget) {
    struct Case {
        TargetType target;
        const char* media;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {TargetDVDCase, "paper", {ItemDVDCase, ItemBooklet}},
        {TargetBooklet, "paper", {ItemDVDCase, ItemBooklet}},
        {TargetSlimCase, "paper", {ItemSlimCase, ItemDisc}},
        {TargetJewelCase, "paper", {ItemJewelCaseFront, ItemJewelCaseBack}},
        {TargetBluRayCase, "paper", {ItemBluRayCase}},
        {TargetDisc, "paper", {ItemSlimCase, ItemDisc}},
        {TargetDisc, "disc", {ItemDisc}},
    };
    for (const Case& c : cases) {
        // The sheet has no items, so a row can be visible only because of the target and the
        // media, not because the format already uses its kind.
        const tolv::P<CDocumentFormat> format = ParseFormat(
            "<format id=\"u.x\" name=\"X\" media-type=\"" + std::string(c.media) +
            "\"><sheet/></format>");
        Edit(format, c.target, false, [&](CFormatEditorWizard& w) {
            w.SetPage(1);
            const CFormatEditorItemsPanel& page = *w.GetItemsPool()[0];
            std::vector<int> shown;
            // The kinds are walked in the order of their numbers, so the expected lists have to be
            // in that order too.
            for (int kind = 0; kind < CFormatEditorItemsPanel::KindCount; ++kind) {
                const auto& row = page.GetRow(kind);
                if (row.check->IsShown()) shown.push_back(kind);
                EXPECT_EQ(row.count->IsShown(), row.check->IsShown());
                EXPECT_EQ(row.picture->IsShown(), row.check->IsShown());
                // Only some kinds can be folded; for the others the pointer is null. All controls
                // of a row are shown or hidden together.
                if (row.folded) EXPECT_EQ(row.folded->IsShown(), row.check->IsShown());
                // The sizes below are checked for visible rows only, since a sizer gives hidden
                // controls no place.
                if (!row.check->IsShown()) continue;
                // The count shows its number and both its buttons, within the page.
                EXPECT_GE(row.count->GetSize().x, row.count->GetBestSize().x) << kind;
                // The rightmost control of the row: the folding box where the kind has one,
                // otherwise the count.
                const wxWindow* last =
                    row.folded ? static_cast<const wxWindow*>(row.folded) : row.count;
                EXPECT_LE(last->GetRect().GetRight(), page.GetClientSize().x) << kind;
            }
            EXPECT_EQ(shown, c.shown) << c.target << " " << c.media;
            // The folding box of the jewel case front exists for every target, also where its row
            // is hidden.
            EXPECT_EQ(page.GetRow(ItemJewelCaseFront).folded != nullptr, true);
        });
    }
    // The skin belongs to the fixture, so this looks at the pictures asked for over all the cases
    // together.
    EXPECT_FALSE(skin.askedKinds.empty());
}

TEST_F(FormatEditorPagesTest, DiscMediaForcesOneDisc) {
    const tolv::P<CDocumentFormat> format = ParseFormat(
        "<format id=\"u.d\" name=\"D\" media-type=\"disc\"><sheet><item type=\"disc\"/>"
        "</sheet></format>");
    Edit(format, TargetDisc, false, [&](CFormatEditorWizard& w) {
        w.SetPage(1);
        CFormatEditorItemsPanel& page = *w.GetItemsPool()[0];
        const auto& disc = page.GetRow(ItemDisc);
        disc.count->SetValue(2);
        // Calling UpdateUI directly lets the page apply its rule to the count of 2 set above: it
        // goes back to 1 and the field is locked. The check box stays free, so the disc itself can
        // still be taken off.
        page.UpdateUI();
        EXPECT_EQ(disc.count->GetValue(), 1);
        EXPECT_FALSE(disc.count->IsEnabled());
        EXPECT_TRUE(disc.check->IsEnabled());
        EXPECT_TRUE(disc.check->GetValue());
    });
}

TEST_F(FormatEditorPagesTest, FoldingABookletDoublesItsWidthAndUnfoldingRestoresIt) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.b", "B", {"booklet"}));
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        w.SetPage(1);
        CFormatEditorItemsPanel& page = *w.GetItemsPool()[0];
        const auto& booklet = page.GetRow(ItemBooklet);
        // The item is fetched anew at each check, so the expectations look at what the sheet holds
        // after StoreItems, even if that put another object there.
        const auto item = [&] { return format->GetSheet(0)->GetItem(0); };
        // The box is switched before each width: folded 220, unfolded 110, folded 220 again. The
        // last step shows that the doubling starts from the restored width and does not build up
        // to 440.
        const double widths[] = {220, 110, 220};
        for (const double width : widths) {
            booklet.folded->SetValue(!booklet.folded->GetValue());
            // Stores the rows into the format without leaving the page, so that the box can be
            // switched several times in one run.
            page.StoreItems(*format);
            EXPECT_DOUBLE_EQ(item()->m_width, width);
            // The limit of 200 only tells the two widths apart: 220 has to be folded, 110 not.
            EXPECT_EQ(item()->m_folded, width > 200);
            EXPECT_DOUBLE_EQ(item()->m_widthFold, 110);
            // The distance from the top is the 5 mm of the parsed element, so changing the fold
            // leaves the item's other measures alone.
            EXPECT_DOUBLE_EQ(item()->m_topDistance, 5);
        }
    });
}

TEST_F(FormatEditorPagesTest, FewerCasesKeepTheFirstWithItsMeasures) {
    const tolv::P<CDocumentFormat> format =
        ParseFormat(FormatXml("u.c", "C", {"dvd-case", "dvd-case"}));
    const tolv::P<CSheetItemFormat> first = format->GetSheet(0)->GetItem(0);
    // A value other than the 10 mm that FormatXml writes, so that an item made anew or mixed up
    // with the second case would be noticed.
    first->m_leftDistance = 12.5;
    Edit(format, TargetDVDCase, false, [&](CFormatEditorWizard& w) {
        w.SetPage(1);
        CFormatEditorItemsPanel& page = *w.GetItemsPool()[0];
        EXPECT_EQ(page.GetRow(ItemDVDCase).count->GetValue(), 2);
        page.GetRow(ItemDVDCase).count->SetValue(1);
        w.Next();
        EXPECT_EQ(format->GetSheet(0)->GetItemCount(), 1);
        // Compares the objects and not their values: the first item itself must stay on the sheet,
        // with only the second removed.
        EXPECT_EQ(format->GetSheet(0)->GetItem(0), first);
        EXPECT_DOUBLE_EQ(format->GetSheet(0)->GetItem(0)->m_leftDistance, 12.5);
        // Down from five pages, as the second case takes its measures page with it.
        EXPECT_EQ(testing::PageIds(w).size(), 4u);
    });
}

TEST_F(FormatEditorPagesTest, NextWithoutAnItemShowsItsMessage) {
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    // The format has a name, so the missing item is the one thing left to complain about.
    format->m_name = wxS("Empty");
    Edit(format, TargetDVDCase, false, [&](CFormatEditorWizard& w) {
        w.SetPage(1);
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 1);
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{"Please define which items are on the sheet."});
    EXPECT_EQ(prompts.messages[0].caption, "Information");
}

// Answers the overlap question as scripted and notes how the preview blinked when asked.
class CBlinkWatch : public testing::CScriptedPrompts {
public:
    // Looks at the preview while the question is being asked, the moment at which the frames have
    // to blink, and then leaves recording the message and answering it to the scripted prompts.
    // Each message seen with a view set adds one entry to both lists, so their indexes match.
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        // Before a test has set the view there is nothing to look at; such a message is answered
        // as usual and leaves no entry.
        if (view) {
            blinking.push_back(view->IsBlinking());
            // The red frames among the blinking shapes; the focused field's marker is blue.
            std::size_t frames = 0;
            for (const CViewLayer& layer : view->GetLayers()) {
                if (!layer.blinking || !layer.document) continue;
                for (std::int32_t i = 0; i < layer.document->GetCount(); ++i) {
                    // The layer's document can hold elements other than shapes. For those the cast
                    // gives null and they are passed over.
                    const auto* shape =
                        dynamic_cast<const CGraphicShape*>(layer.document->GetElement(i).get());
                    if (shape && shape->GetPen().GetColour() == wxColour(255, 0, 0)) ++frames;
                }
            }
            blinkingFrames.push_back(frames);
        }
        return CScriptedPrompts::ShowMessage(parent, text, caption, style);
    }
    // Belongs to the wizard, so it is valid only while that exists. A test sets it in its steps.
    CView* view = nullptr;
    std::vector<bool> blinking;
    std::vector<std::size_t> blinkingFrames;
};

const char* const collision = "There is an overlap between these items. Continue anyway?";

TEST_F(FormatEditorPagesTest, TheSecondOverlappingItemAsksWithBothFramesBlinking) {
    CBlinkWatch watch;
    // From here the questions of the wizard come to the local watch and not to the fixture's
    // prompts, so the answers have to be given to the watch as well.
    SetPrompts(&watch);
    const tolv::P<CDocumentFormat> format =
        ParseFormat(FormatXml("u.c", "C", {"booklet", "booklet"}));
    // FormatXml would put the second booklet at 145 mm, where its 180 mm would run past the end of
    // the 297 mm sheet. From 100 it ends at 280, still on the paper, and overlaps the first, which
    // covers 5 to 185.
    format->GetSheet(0)->GetItem(1)->m_topDistance = 100;
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        watch.view = w.GetPreviewView();
        EXPECT_EQ(Utf8(Measures(w, 2).GetHeader()->GetLabel()),
                  "Define the measures for DVD Booklet #1 on sheet #1");
        EXPECT_EQ(Utf8(Measures(w, 3).GetHeader()->GetLabel()),
                  "Define the measures for DVD Booklet #2 on sheet #1");
        w.SetPage(2);
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 3);
        // The first of two overlapping items passes without a question. The pair is asked about
        // once, on the page of the later item.
        EXPECT_TRUE(watch.messages.empty());
        // A no keeps the user on the page with the overlap, and the next attempt asks again; only
        // the yes below moves on.
        watch.answers = {wxID_NO};
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 3);
        watch.answers = {wxID_YES};
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 4);
    });
    // The fixture's prompts are put back before the first ASSERT, which could leave the test
    // early. The watch dies with the test body, and the tear-down that runs after it must not find
    // it still installed.
    SetPrompts(&prompts);
    ASSERT_EQ(watch.messages.size(), 2u);
    EXPECT_EQ(watch.messages[0].text, collision);
    EXPECT_EQ(watch.messages[0].caption, "Collision");
    // Only these flags are compared, so others in the style do not matter. With wxNO_DEFAULT the
    // no button is the default one.
    EXPECT_EQ(watch.messages[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    EXPECT_EQ(watch.blinking, (std::vector<bool>{true, true}));
    // Two frames each time: the item of the page and the one it overlaps.
    EXPECT_EQ(watch.blinkingFrames, (std::vector<std::size_t>{2, 2}));
}

TEST_F(FormatEditorPagesTest, TheOverlapQuestionsStopAtTheFirstNo) {
    const tolv::P<CDocumentFormat> format =
        ParseFormat(FormatXml("u.c", "C", {"booklet", "booklet", "booklet"}));
    // All three booklets lie on the same spot, so the third overlaps both others and could raise
    // two questions.
    for (int i = 0; i < 3; ++i) format->GetSheet(0)->GetItem(i)->m_topDistance = 10;
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        // Index 4 is the measures page of the third booklet, after the sheet page, the items page
        // and the two booklets before it.
        w.SetPage(4);
        // The yes is there for a second question that must not come. If it were asked, Texts()
        // would hold the text twice.
        prompts.answers = {wxID_NO, wxID_YES};
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 4);
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{collision});
}

TEST_F(FormatEditorPagesTest, BadMeasuresAreListedInOneBox) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.d", "D", {"disc"}));
    Edit(format, TargetDisc, false, [&](CFormatEditorWizard& w) {
        w.SetPage(2);
        CFormatEditorMeasuresPanel& page = Measures(w, 2);
        // A disc is measured by its diameters, so those fields take the place of the width.
        EXPECT_TRUE(page.GetField(CFormatEditorMeasuresPanel::FieldOuterDiameter)->IsShown());
        EXPECT_FALSE(page.GetField(CFormatEditorMeasuresPanel::FieldWidth)->IsShown());
        // This one number breaks two rules, that for the inner diameter itself and that against
        // the outer diameter. Both lines are expected within a single message, so the page
        // collects its errors before it shows them.
        page.GetField(CFormatEditorMeasuresPanel::FieldInnerDiameter)->ChangeValue(wxS("120"));
        w.Next();
        EXPECT_EQ(w.GetCurrentIndex(), 2);
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The following errors were found:\n\nThe inner diameter is invalid\nThe "
                           "inner diameter is invalid (larger than outer diameter)\n\nPlease check "
                           "your inputs."});
}

TEST_F(FormatEditorPagesTest, BackStoresTheFieldsWithoutChecking) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.b", "B", {"booklet"}));
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        w.SetPage(2);
        Measures(w, 2).GetField(CFormatEditorMeasuresPanel::FieldWidth)->ChangeValue(wxS("0"));
        // A comma is taken as the decimal sign here: "33,5" is read as 33.5, not cut to 33.
        Measures(w, 2).GetField(CFormatEditorMeasuresPanel::FieldLeft)->ChangeValue(wxS("33,5"));
        // Going back stores the page but asks nothing, so a user can leave with half-entered
        // measures. The width of 0 reaches the format as it stands.
        w.SetPage(1);
        EXPECT_EQ(w.GetCurrentIndex(), 1);
    });
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_DOUBLE_EQ(format->GetSheet(0)->GetItem(0)->m_width, 0);
    EXPECT_DOUBLE_EQ(format->GetSheet(0)->GetItem(0)->m_leftDistance, 33.5);
}

TEST_F(FormatEditorPagesTest, AFocusedFieldGetsItsHintAndABlueMarkerInTheDetailView) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.b", "B", {"booklet"}));
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        w.SetPage(2);
        CFormatEditorMeasuresPanel& page = Measures(w, 2);
        // The field is named in the call instead of being given the focus, so the result does not
        // hang on the display handing out the keyboard focus.
        page.PreviewMeasures(CFormatEditorMeasuresPanel::FieldWidth);
        CView* detail = page.GetDetailView();
        EXPECT_EQ(Utf8(detail->GetHintText()), "The width of the item");
        EXPECT_TRUE(detail->HasHintLine());
        // The width line runs 5 mm below the item: (10, 190) to (120, 190); the view shows it
        // with 10 mm around.
        const CDoubleRect area = detail->GetVisibleArea();
        EXPECT_NEAR(area.x, 0, 1.5);
        EXPECT_NEAR(area.width, 130, 3);
        // With 10 mm around the line at 190 the view begins near 180, so it shows the surroundings
        // of the line and not the whole item, which starts at 5.
        EXPECT_GT(area.y, 170);
    });
}

// The paper box is as wide as its longest entry, a paper's name with its size in millimetres.
TEST_F(FormatEditorPagesTest, ThePaperBoxShowsEveryPaperWhole) {
    Edit(CDocumentFormat::Create(), TargetDVDCase, true, [&](CFormatEditorWizard& w) {
        wxComboBox& papers = *w.GetSheetPage()->m_paperCombo;
        // With the custom entry alone the loop below would pass without having looked at any
        // paper.
        ASSERT_GT(papers.GetCount(), 1u);
        for (unsigned i = 0; i < papers.GetCount(); ++i) {
            const wxString entry = papers.GetString(i);
            // The text's width alone is not enough: GetSizeFromTextSize adds what the control
            // needs around it, such as the drop-down button.
            EXPECT_GE(papers.GetSize().x,
                      papers.GetSizeFromTextSize(papers.GetTextExtent(entry).x).x)
                << entry;
        }
    });
}

// The description of the focused field goes on over as many lines of the detail view's red band
// as it needs, inside the view.
TEST_F(FormatEditorPagesTest, TheDetailViewsBandHoldsTheWholeDescription) {
    const tolv::P<CDocumentFormat> format = ParseFormat(FormatXml("u.b", "B", {"booklet"}));
    Edit(format, TargetBooklet, false, [&](CFormatEditorWizard& w) {
        w.SetPage(2);
        CFormatEditorMeasuresPanel& page = Measures(w, 2);
        CView& detail = *page.GetDetailView();
        // The overlap comes last on purpose: the check of the band's height after the loop reads
        // the hint that is still showing then.
        for (const Field field : {Field::FieldTop, Field::FieldLeft, Field::FieldOverlap}) {
            page.PreviewMeasures(field);
            SCOPED_TRACE(Utf8(detail.GetHintText()));
            const wxImage image = testing::PaintedImage(detail);
            // Only the rows of the band are looked at, from its top downwards, as the drawing
            // above may have bright pixels at the edge.
            const int top = testing::ViewRooms(detail).bandTop;
            // The white text shows through the translucent red as pixels rich in green: none
            // reaches the view's right edge, where a cut text would.
            for (int y = top; y < image.GetHeight() - 1; ++y)
                EXPECT_LE(image.GetGreen(image.GetWidth() - 2, y), 150) << y;
        }
        // The overlap's description is several times the view's width.
        EXPECT_GT(detail.GetHintLineHeight(), 2 * CView::HintLineHeight);
    });
}

TEST_F(FormatEditorPagesTest, TheFinishedPageSummarisesInMillimetres) {
    const tolv::P<CDocumentFormat> format = ParseFormat(
        "<format id=\"u.s\" name=\"S\"><sheet wx-format=\"0\" width=\"200\" height=\"250\" "
        "orientation=\"Portrait\"><item type=\"disc\" left-distance=\"10\" top-distance=\"5\" "
        "width=\"117\" height=\"117\" inner-diameter=\"41\" background-overlap=\"2\"/>"
        "<item type=\"booklet\" left-distance=\"20\" top-distance=\"130\" width=\"110\" "
        "height=\"100\" background-overlap=\"0\"/></sheet><sheet wx-format=\"0\" width=\"200\" "
        "height=\"250\"><item type=\"dvd-case\" left-distance=\"1\" top-distance=\"2\" "
        "width=\"190\" height=\"183\" width-fold=\"16\"/></sheet></format>");
    Edit(format, TargetDVDCase, false, [&](CFormatEditorWizard& w) {
        // The list has seven pages here, S, I, M, M, I, M, F, so the finished page is at index 6.
        // Taking it from the size keeps the test free of that count.
        w.SetPage(static_cast<int>(w.GetPages().size()) - 1);
        const wxString text = w.GetFinishedPage()->GetTextCtrl()->GetValue();
        std::vector<std::string> lines;
        // The last argument turns off the escape character of wxSplit, which is a backslash by
        // default, so the text is split at every line break and otherwise left as it is.
        for (const wxString& line : wxSplit(text, '\n', 0)) lines.push_back(Utf8(line));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        // Which lines an item gets depends on its kind and its values. The disc has an overlap of
        // 2 and gets a line for it, the booklet's overlap of 0 is left out; the disc shows
        // diameters in place of a size, and the fold is listed for the case. Paper, media and
        // orientation stand once at the top, not for each sheet.
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "Paperformat:\tCustom (200.00 mm x 250.00 mm)",
                             "Media type:\tSheet of paper",
                             "Orientation:\tPortrait",
                             "Number of Sheets:\t2",
                             "",
                             "Sheet #1",
                             "Disc\tFrom left: 10.00 mm From top: 5.00 mm",
                             " \tBackground overlap: 2.00 mm",
                             " \tOuter diameter: 117.00 mm",
                             " \tInner diameter: 41.00 mm",
                             "",
                             "DVD Booklet\tFrom left: 20.00 mm From top: 130.00 mm",
                             " \tSize: 110.00 mm x 100.00 mm",
                             "",
                             "Sheet #2",
                             "DVD Case\tFrom left: 1.00 mm From top: 2.00 mm",
                             " \tSize: 190.00 mm x 183.00 mm",
                             " \tWidth fold: 16.00 mm",
                         }));
        EXPECT_EQ(Utf8(w.GetPreviewView()->GetMessage()), "Preview for format");
    });
}

}  // namespace
}  // namespace jek
