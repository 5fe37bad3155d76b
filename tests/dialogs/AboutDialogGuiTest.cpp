/*
 * Builds the about dialog from the program's own contents and checks its texts, links, picture,
 * layout and ways of closing. The network manager and the link templates file are process-wide
 * state that the contents depend on, so a test sets them before making the dialog and TearDown
 * clears them again. Layout is checked on a shown dialog after its events have settled. Closing
 * and centring are checked through a modal run with a queued action and a timer as guard.
 */
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/ShellDialogs.h"
#include "controls/ResourceControls.h"
#include "dialogs/AboutDialog.h"
#include "tests/TemporaryFolder.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Deadline.h"

namespace jek {
namespace {

class AboutDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource handlers must be registered before a dialog is built from the resources, or
        // its custom controls could not be created.
        CZindarexApp::AddResourceHandlers();
        testing::LoadProgramResources();
    }
    void TearDown() override {
        // Both settings outlive the fixture. Left in place, they could give the next dialog a home
        // page, and the first test expects the maker's link to be hidden.
        CZindarexApp::GetInstance()->SetInetManager(nullptr);
        skarn::SetLinkTemplatesFile(std::string());
        if (dialog) dialog->Destroy();
        testing::Settle();
    }
    CAboutDialog& Make() {
        dialog = new CAboutDialog(nullptr, ApplicationAboutContents());
        return *dialog;
    }
    // Shows the dialog modally with the action queued; a dialog still open after the waits'
    // deadline is ended with Cancel.
    int RunWith(const std::function<void()>& action) {
        wxTimer watchdog;
        // The tests for closing expect wxID_OK, so a run ended here with Cancel fails them instead
        // of hanging.
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        dialog->CallAfter(action);
        return dialog->ShowModal();
    }
    // Dereferences the result at once, so the dialog must exist and hold a control of that name
    // and type.
    template <class Control>
    Control& Find(const char* name) const {
        return *FindControl<Control>(dialog, name);
    }
    // A manager whose library gives the maker's home page that address.
    void HomePage(const std::string& address) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its path is handed over.
        std::ofstream(m_files.path("links.txt")) << "homepage=" << address << "\n";
        skarn::SetLinkTemplatesFile(m_files.path("links.txt"));
        CZindarexApp::GetInstance()->SetInetManager(CSkarnInetManager::NewInstance(
            nullptr, tolv::String(""), tolv::String("Software\\Quoravel\\Test"),
            tolv::String("en-us"), tolv::String("/opt/")));
    }

    CAboutDialog* dialog = nullptr;

private:
    // The folder is removed with the fixture's members, after TearDown has dropped the path into
    // it.
    testsupport::TemporaryFolder m_files{"jekabout"};
};

TEST_F(AboutDialogTest, TheControlsShowTheProgramTheNoticeAndTheCredits) {
    Make();
    EXPECT_EQ(dialog->GetSize().x, CAboutDialog::Width);
    wxString program = Find<wxStaticText>("ProgramLabel").GetLabel();
    program.Replace(wxS("\n"), wxS(" "));
    EXPECT_EQ(program, wxS("Quoravel Vellumor, v1.01"));
    const wxString info = Find<wxStaticText>("InfoLabel").GetLabel();
    EXPECT_TRUE(info.StartsWith(wxS("Copyright (C) 2026 Quoravel\n"))) << info;
    wxString notice = info;
    notice.Replace(wxS("\n"), wxS(" "));
    EXPECT_NE(notice.Find(wxS("free software")), wxNOT_FOUND) << notice;
    EXPECT_NE(notice.Find(wxS("GNU General Public License, version 3 or")), wxNOT_FOUND) << notice;

    struct Credit {
        const char* label;
        const char* labelText;
        const char* link;
        const char* address;
    };
    // The control names do not always match the text shown: "DecMPALabel" reads "mpg123". Each
    // link shows its full address as its label.
    const Credit credits[] = {
        {"wxWidgetsLabel", "wxWidgets", "wxWidgetsHyperlink", "https://www.wxwidgets.org"},
        {"DecMPALabel", "mpg123", "DecMPAHyperLink", "https://www.mpg123.de"}};
    for (const Credit& credit : credits) {
        SCOPED_TRACE(credit.label);
        EXPECT_EQ(Find<wxStaticText>(credit.label).GetLabel(), wxString(credit.labelText));
        EXPECT_EQ(Find<wxHyperlinkCtrl>(credit.link).GetLabel(), wxString(credit.address));
        EXPECT_EQ(Find<wxHyperlinkCtrl>(credit.link).GetURL(), wxString(credit.address));
    }
    const wxBitmap header = Find<wxStaticBitmap>("HeaderBitmap").GetBitmap();
    ASSERT_TRUE(header.IsOk());
    EXPECT_EQ(header.GetSize(), wxSize(660, 60));
    // Without a home page the maker's link is hidden.
    EXPECT_FALSE(Find<wxHyperlinkCtrl>("QuoravelHyperlink").IsShown());
}

TEST_F(AboutDialogTest, TheMakersLinkShowsTheHomePageWhenThereIsOne) {
    // Has to precede Make, which gathers the contents when it builds the dialog; a page set later
    // would not be in them.
    HomePage("https://quoravel.example/");
    Make();
    auto& link = Find<wxHyperlinkCtrl>("QuoravelHyperlink");
    EXPECT_TRUE(link.IsShown());
    EXPECT_EQ(link.GetLabel(), wxS("https://quoravel.example/"));
    EXPECT_EQ(link.GetURL(), wxS("https://quoravel.example/"));
}

TEST_F(AboutDialogTest, TheProgramLineWrapsWithinTheDialogUnderItsLargeFont) {
    Make();
    dialog->Show();
    testing::Settle();
    auto& program = Find<wxStaticText>("ProgramLabel");
    EXPECT_GE(program.GetFont().GetPointSize(), 20);
    const int client = dialog->GetClientSize().x;
    EXPECT_LE(program.GetPosition().x + program.GetSize().x, client);
    // Each line of the wrapped label fits the dialog's width in the label's own font.
    wxClientDC dc(&program);
    dc.SetFont(program.GetFont());
    // The '\0' turns off wxSplit's escape character, which is a backslash by default, so only line
    // breaks split the label. Measuring the text itself catches a line that is wider than the
    // control holding it.
    for (const wxString& line : wxSplit(program.GetLabel(), '\n', '\0')) {
        SCOPED_TRACE(line.utf8_string());
        EXPECT_LE(program.GetPosition().x + dc.GetTextExtent(line).x, client);
    }
}

// The shown dialog has room for all its rows: the OK button keeps its own height inside the
// client area (it was squeezed to a sliver at the bottom edge).
TEST_F(AboutDialogTest, TheShownDialogHasRoomForTheOkButton) {
    Make();
    dialog->Show();
    testing::Settle();
    const wxWindow& ok = Find<wxWindow>("OKButton");
    // A height below the best size means the sizer squeezed the button. GetBottom is the last row
    // inside the rectangle: a button at y 400 with height 34 ends at 433.
    EXPECT_GE(ok.GetSize().y, ok.GetBestSize().y);
    EXPECT_LE(ok.GetRect().GetBottom(), dialog->GetClientSize().y);
    EXPECT_GE(dialog->GetClientSize().y, dialog->GetSizer()->GetMinSize().y);
    // Return reaches the OK button, not the first link.
    EXPECT_EQ(wxWindow::FindFocus(), &ok);
}

// Over the main window, wherever that stands, not where the window system puts a new window.
TEST_F(AboutDialogTest, ItOpensCentredOnItsWindow) {
    auto* main = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxPoint(30, 20), wxSize(900, 640));
    main->Show();
    testing::Settle();
    dialog = new CAboutDialog(main, ApplicationAboutContents());
    wxRect shown;
    // The position is read inside the modal run, once the dialog is shown and its events are
    // settled, and kept for the comparison afterwards.
    RunWith([&] {
        testing::Settle();
        shown = dialog->GetScreenRect();
        dialog->EndModal(wxID_OK);
    });
    const wxRect outer = main->GetScreenRect();
    // A frame standing where it was asked to has its centre at 30 + 450 = 480 across and 20 + 320
    // = 340 down. The dialog's centre may differ by up to 8 pixels each way.
    EXPECT_NEAR(shown.x + shown.width / 2, outer.x + outer.width / 2, 8);
    EXPECT_NEAR(shown.y + shown.height / 2, outer.y + outer.height / 2, 8);
    // The dialog is a child of the main frame, so it goes first, and the pointer is reset to keep
    // TearDown from destroying it again.
    dialog->Destroy();
    dialog = nullptr;
    main->Destroy();
}

TEST_F(AboutDialogTest, OkEndsTheDialog) {
    Make();
    // The button carries a resource id, not wxID_OK, so the result shows that the dialog
    // translates the click into its own return code.
    EXPECT_EQ(RunWith([this] {
                  wxCommandEvent event(wxEVT_BUTTON, XRCID("OKButton"));
                  FindControl<wxWindow>(dialog, "OKButton")->ProcessWindowEvent(event);
              }),
              wxID_OK);
}

TEST_F(AboutDialogTest, EscEndsTheDialogAsOkDoes) {
    Make();
    EXPECT_EQ(RunWith([this] {
                  // Sent straight to the dialog as a key hook event, so no keyboard focus is
                  // needed. The result must be wxID_OK, not the Cancel that Esc usually gives a
                  // dialog.
                  wxKeyEvent key(wxEVT_CHAR_HOOK);
                  key.m_keyCode = WXK_ESCAPE;
                  key.SetEventObject(dialog);
                  dialog->ProcessWindowEvent(key);
              }),
              wxID_OK);
}

}  // namespace
}  // namespace jek
