// The print page on a window under Xvfb: entering refused without a printout, the cut-mark box,
// the flags it leaves in the project, the warning before printing on discs, the print menu, the
// sheet buttons and the commands that reach it through the main frame's relay. The print job is
// a record; the disc warning and the notices are scripted prompts.
#include <gtest/gtest.h>
#include <wx/button.h>

#include <string>
#include <vector>

#include "app/wizard/EditorFrame.h"
#include "tests/app/wizard/PrintFixture.h"
#include "tests/app/wizard/WizardFixture.h"

namespace jek::testing {
namespace {

// Makes a format with a single sheet holding the given places. The outer braces are the list of
// sheets, so the printout of a project designed on it takes its places from sheet 0.
tolv::P<CDocumentFormat> Paper(const std::vector<Placement>& items) {
    return MakeFormat({items});
}

// One centred disc place on a sheet whose media type is disc, which is what brings up the warning
// before printing. The printer name goes into the warning's first sentence; an empty one selects
// the wording without a printer.
tolv::P<CDocumentFormat> DiscTray(const char* printer) {
    tolv::P<CDocumentFormat> format = MakeFormat({{{ItemDisc, false, 40, 40, 120, 120}}});
    format->m_mediaType = MediaDisc;
    format->m_printerName = wxString::FromUTF8(printer);
    return format;
}

// Sends the click straight to the window's handler and returns once it is handled, so results can
// be checked on the next line. The event object matters as much as the id: the sheet buttons share
// one id, and the page tells the sheets apart by the button that sent the event.
void Click(wxWindow* window, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

using PrintPanelGuiTest = PrintFixture;

TEST_F(PrintPanelGuiTest, AnEmptyPrintoutRefusesEntryWithANoticeAndTheWizardStays) {
    Log log;
    CTestWizard wizard(log);
    wizard.frame = frame;
    auto* first = new CRecordingPage(frame, "first", log);
    wizard.AddPage(first, first, nullptr, -1, wxS("first"), wxS("hint"), wxS("sub"));
    wizard.AddPage(page, page, nullptr, -1, wxS("Print"), wxS("hint"), wxS("sub"));
    // Starts from a page that accepts entry, so the refusal that follows has somewhere to stay.
    ASSERT_TRUE(wizard.SetPage(0, false));

    EXPECT_FALSE(wizard.SetPage(1, false));

    EXPECT_EQ(wizard.GetCurrentIndex(), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "There is nothing to print. Please create a design first.");
    EXPECT_EQ(prompts.messages[0].caption, "Information");
    // Masked to the button bits: OK must be the only button, while an icon flag in the style
    // cannot fail the check.
    EXPECT_EQ(prompts.messages[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
    // After a refusal the page holds an empty printout, not a null one.
    ASSERT_TRUE(page->GetPrintout());
    EXPECT_EQ(page->GetPrintout()->GetSheetCount(), 0);
    wizard.ClearPages();
}

TEST_F(PrintPanelGuiTest, TheBoxRebuildsThePreviewAndMarksChangedButNotWhileThePageSetsIt) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase, false, 40, 40, 120, 120}}));
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        host.project->m_printCutmarks = stored;
        // The click of the first pass left a mark in the host; without clearing it the check after
        // entry would fail on the second pass.
        host.changes.clear();
        ASSERT_TRUE(EnterPage());
        ASSERT_NE(page->GetCutMarksBox(), nullptr);
        EXPECT_EQ(page->GetCutMarksBox()->GetValue(), stored);
        EXPECT_EQ(page->GetCutMarksBox()->GetId(), 22004);
        EXPECT_EQ(page->GetCutMarksBox()->GetLabel(), wxS("With Cutmarks"));
        // Entry has just set the box from the stored flag, so an empty list here shows that the
        // page's own setting of the box does not count as a change by the user.
        EXPECT_TRUE(host.changes.empty());
        const std::int32_t before = page->GetSheetDocuments().at(0)->GetCount();

        ClickBox(!stored);

        EXPECT_EQ(host.changes, std::vector<bool>{true});
        // Read afresh from the page, because the click rebuilds the sheet documents. Switching the
        // marks off must leave fewer elements than before, switching them on must add some.
        const std::int32_t after = page->GetSheetDocuments().at(0)->GetCount();
        if (stored) {
            EXPECT_LT(after, before);
        } else {
            EXPECT_GT(after, before);
        }
    }
}

TEST_F(PrintPanelGuiTest, LeaveStoresTheBoxAndAlwaysSetsPrintColoured) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    const struct {
        bool box;
        bool colouredBefore;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box << c.colouredBefore);
        // The project starts with the opposite of the box, so the final comparison holds only if
        // Leave really writes the flag.
        host.project->m_printCutmarks = !c.box;
        host.project->m_printColoured = c.colouredBefore;
        ASSERT_TRUE(EnterPage());
        // SetValue sends no checkbox event, so Leave has to read the box itself and cannot rely on
        // a click handled earlier.
        page->GetCutMarksBox()->SetValue(c.box);
        page->Leave(host.project.get());
        EXPECT_EQ(host.project->m_printCutmarks, c.box);
        EXPECT_TRUE(host.project->m_printColoured);
    }
}

TEST_F(PrintPanelGuiTest, ADiscSheetWarnsAndPrintsWithoutCutMarksOnlyAfterOK) {
    const std::string withPrinter =
        "This format was created for direct printing on discs with the Epson R200 printer.\n\n"
        "Please choose the right printer and take care to select the \"paper format\" and tray "
        "which are needed for direct printing on discs.\nYou will find these options in the "
        "printer's preferences dialog.";
    const std::string withoutPrinter =
        "This format was created for direct printing on discs.\n\nPlease choose the right "
        "printer and take care to select the \"paper format\" and tray which are needed for "
        "direct printing on discs.\nYou will find these options in the printer's preferences "
        "dialog.";
    // The warning is held by reference; the two strings above are locals that outlive the table.
    const struct {
        const char* printer;
        int answer;
        const std::string& warning;
        bool printed;
    } cases[] = {
        {"Epson R200", wxID_OK, withPrinter, true},
        {"Epson R200", wxID_CANCEL, withPrinter, false},
        {"", wxID_OK, withoutPrinter, true},
        {"", wxID_CANCEL, withoutPrinter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.printer << " " << c.answer);
        // A fresh project for each case, so that no design or flag carries over from the one
        // before.
        host.project = CProject::NewInstance();
        Design(*host.project, TargetDisc, DiscTray(c.printer));
        ASSERT_TRUE(EnterPage());
        // The box is ticked on purpose: the recorded flag must still be false, which shows that a
        // disc sheet ignores the box.
        ClickBox(true);
        // Resets the record in place after entry and the click, so that the counts below belong to
        // this one print.
        page->printed = {};
        prompts.messages.clear();
        prompts.answers = {c.answer};

        page->PrintSheet(0);

        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.warning);
        EXPECT_EQ(prompts.messages[0].caption, "Warning");
        EXPECT_EQ(prompts.messages[0].style & (wxOK | wxCANCEL | wxICON_EXCLAMATION),
                  wxOK | wxCANCEL | wxICON_EXCLAMATION);
        if (c.printed) {
            ASSERT_EQ(page->printed.sheets.size(), 1u);
            EXPECT_EQ(page->printed.sheets[0].get(), page->GetPrintout()->GetSheet(0).get());
            EXPECT_EQ(page->printed.cutMarks, std::vector<bool>{false});
        } else {
            // No dialog was opened either: the warning comes before the print job's own dialog,
            // and cancelling it ends the print there.
            EXPECT_EQ(page->printed.dialogs, 0);
            EXPECT_TRUE(page->printed.sheets.empty());
        }
    }
}

TEST_F(PrintPanelGuiTest, APaperSheetPrintsWithTheBoxWithoutAWarning) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    ASSERT_TRUE(EnterPage());
    for (bool box : {true, false}) {
        ClickBox(box);
        page->PrintSheet(0);
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(page->printed.dialogs, 2);
    EXPECT_EQ(page->printed.cutMarks, (std::vector<bool>{true, false}));
    // A sheet past the printout prints nothing.
    page->PrintSheet(1);
    // Both out-of-range indexes return before a dialog is shown, so the count stays at the two
    // prints above.
    page->PrintSheet(-1);
    EXPECT_EQ(page->printed.dialogs, 2);
}

TEST_F(PrintPanelGuiTest, EightySheetsGiveSeventyEightEntriesAndEightyWorkingButtons) {
    const tolv::P<CDocumentFormat> format = Paper({{ItemDVDCase}});
    // Each sheet is an object of its own although all share one format, so comparing pointers
    // later tells which sheet was printed.
    ShowPrintout(FilledSheets(format, 80));
    wxMenuBar bar;
    page->CreateMenus(&bar);
    ASSERT_EQ(bar.GetMenuCount(), 1u);
    EXPECT_EQ(bar.GetMenuLabel(0), wxS("&Print"));
    wxMenu* menu = bar.GetMenu(0);
    ASSERT_EQ(menu->GetMenuItemCount(), 78u);
    // The command id is 20023 plus the sheet's index: sheet 0 has 20023 and sheet 77, the last
    // with an entry, has 20100.
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), 20023);
    EXPECT_EQ(menu->FindItemByPosition(77)->GetId(), 20100);
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), wxS("Print DVD Case"));
    // Hot spots for the same 78 sheets.
    EXPECT_EQ(Clickable()->GetCount(), 78);

    const auto& buttons = page->GetSheetButtons();
    ASSERT_EQ(buttons.size(), 80u);
    // Picks both sides of the menu's limit: 77 is the last sheet with an entry, 78 and 79 can be
    // printed by their buttons only. The record keeps the order of the clicks, so its element 2 is
    // sheet 78.
    for (int i : {0, 77, 78, 79}) Click(buttons[i], 20022);
    ASSERT_EQ(page->printed.sheets.size(), 4u);
    EXPECT_EQ(page->printed.sheets[2].get(), page->GetPrintout()->GetSheet(78).get());
    EXPECT_EQ(page->printed.sheets[3].get(), page->GetPrintout()->GetSheet(79).get());
    for (CCustomButton* button : buttons) EXPECT_TRUE(button->IsShown());
}

TEST_F(PrintPanelGuiTest, AClickFromAnotherWindowPrintsNothing) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    ASSERT_TRUE(EnterPage());
    // A child of the page with the sheet buttons' id, so its click travels up to the page like
    // theirs and differs only in the event object.
    auto* stranger = new wxButton(page, 20022, wxS("stranger"));
    Click(stranger, 20022);
    EXPECT_EQ(page->printed.dialogs, 0);
    // The counterpart: the same id from a real sheet button does print, so the zero above is not
    // due to a click that never arrived.
    Click(page->GetSheetButtons().at(0), 20022);
    EXPECT_EQ(page->printed.dialogs, 1);
}

TEST_F(PrintPanelGuiTest, MenuCommandsAndHotSpotEntriesPrintThroughTheFramesRelay) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    Design(*host.project, TargetDisc, Paper({{ItemDisc}}));
    Log log;
    CTestWizard wizard(log);
    auto* main = new CEditorFrame(&wizard);
    wizard.frame = main;
    // A second page inside the main frame, since the fixture's page sits in a plain frame without
    // the relay. It is entered in the same order as in EnterPage: CanEnter, Enter, then the tool
    // bar.
    auto* hosted = new CTestPrintPanel(main);
    hosted->SetOwner(&host);
    ASSERT_TRUE(hosted->CanEnter(host.project.get(), 1, 2));
    hosted->Enter(host.project.get());
    hosted->CreatePageMenu(main->CreateToolBar());
    main->SetTarget(hosted);

    // 20024 is 20023 + 1, the second sheet. The event is given to the frame, not the page, so it
    // prints only if the frame passes it on to its target.
    wxCommandEvent second(wxEVT_MENU, 20024);
    second.SetEventObject(main);
    main->ProcessEvent(second);
    // The hot spot's context entry: the preview fires its activate hub with the spot's index.
    CNotifyEvent spot(20023);
    hosted->GetPreview()->GetActivateHub()->Dispatch(spot);
    // Ids past the first 78 sheets, and others, print nothing.
    CNotifyEvent other(20500);
    hosted->GetPreview()->GetActivateHub()->Dispatch(other);

    // Two prints from three commands: the menu's sheet 1 first, then the hot spot's sheet 0; 20500
    // lies past the last id, 20100, and adds none.
    ASSERT_EQ(hosted->printed.sheets.size(), 2u);
    EXPECT_EQ(hosted->printed.sheets[0].get(), hosted->GetPrintout()->GetSheet(1).get());
    EXPECT_EQ(hosted->printed.sheets[1].get(), hosted->GetPrintout()->GetSheet(0).get());
    // The target is cleared before the frame goes, because the page is the frame's child and is
    // destroyed with it.
    main->SetTarget(nullptr);
    main->Destroy();
}

TEST_F(PrintPanelGuiTest, ThePageNamesItsHintAndHelp) {
    // The page is not entered here, so all of this must hold from its construction on.
    EXPECT_EQ(page->GetHelpTopic(), wxS("jek_print_preview"));
    ASSERT_NE(page->GetHintLabel(), nullptr);
    EXPECT_EQ(page->GetPreview()->GetParent()->GetName(), wxS("PrintPreviewPanel"));
    EXPECT_EQ(page->GetPreview()->GetMarginTop(), 35);
}

}  // namespace
}  // namespace jek::testing
