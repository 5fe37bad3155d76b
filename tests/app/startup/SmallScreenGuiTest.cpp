// The program's windows on a small and on a large screen: every page of the main window with a
// project of five tracks, and every dialog and editor opened from them, opens inside the screen's
// work area with every button at least its best size, so that none is cut or squeezed to a
// sliver.
//
// Each case runs this test program again as a process of its own on an X server of the screen's
// size: the toolkit learns the screen's size only when it starts.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/wizard/FrameWizard.h"
#include "app/wizard/StandAloneWizard.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/FormatEditorWizard.h"
#include "dialogs/FormatsDialog.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "dialogs/SelectLanguageDialog.h"
#include "editor/Editor.h"
#include "foundation/platform/SettingsStore.h"
#include "pages/EditorPanel.h"
#include "pages/PrintPanel.h"
#include "pages/ThemeFrame.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/media/freedb/FreeDBTestSupport.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/RegistryConfig.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using freedb::testing::httpReply;
using testing::CWhenReady;
using testing::Named;
using testing::Press;
using testing::RunningDialog;
using testing::RunningFrame;
using testing::WaitFor;

// Set in the run of the tour: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_SMALL_SCREEN_WORLD";

// The CD database's answers: two matches for the disc, then the entry of the first, five tracks.
const std::string TwoMatches = httpReply(
    "210 Found\r\nrock 11111111 Band / Five Songs\r\nblues 22222222 Other / Studio\r\n.\r\n");
const std::string FirstEntry = httpReply(
    "210 rock 11111111 CD database entry follows\r\nDTITLE=Band / Five Songs\r\n"
    "TTITLE0=One\r\nTTITLE1=Two\r\nTTITLE2=Three\r\nTTITLE3=Four\r\nTTITLE4=Five\r\n.\r\n");

std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Every button of the window shown whole: inside the window, no narrower or lower than its best
// size. Windows of their own (dialogs among the children) are looked at when they show.
void ExpectButtonsWhole(wxWindow* window, const wxRect& frame, int& buttons) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (auto* button = dynamic_cast<wxButton*>(child)) {
            ++buttons;
            const wxString label = button->GetLabel();
            SCOPED_TRACE(label.utf8_string());
            const wxSize best = button->GetBestSize();
            if (button->GetId() == CPrintPanel::SheetButtonId) {
                // The print page's sheet buttons are as wide as their sheets and of the height
                // the page gives them, which holds their label and picture (the toolkit's best
                // height adds its own buttons' padding): the line of text and the picture fit.
                const int text = button->GetTextExtent(label).y;
                EXPECT_GE(button->GetSize().y, std::max(text, 16) + 4);
                EXPECT_GE(button->GetSize().x, button->GetTextExtent(label).x + 16 + 8);
            } else {
                EXPECT_GE(button->GetSize().x, best.x);
                EXPECT_GE(button->GetSize().y, best.y);
            }
            EXPECT_TRUE(frame.Contains(button->GetScreenRect()))
                << Describe(button->GetScreenRect()) << " outside " << Describe(frame);
        }
        ExpectButtonsWhole(child, frame, buttons);
    }
}

// The window inside the screen's work area, with its buttons whole.
void ExpectWhole(wxTopLevelWindow* window, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(window, nullptr);
    // The toolkit lays a window out once it shows.
    ASSERT_TRUE(WaitFor([&] { return window->IsShownOnScreen(); }));
    testing::Settle();
    const wxRect area = wxDisplay(static_cast<const wxWindow*>(window)).GetClientArea();
    const wxRect rect = window->GetScreenRect();
    EXPECT_TRUE(area.Contains(rect)) << Describe(rect) << " outside " << Describe(area);
    int buttons = 0;
    ExpectButtonsWhole(window, rect, buttons);
    EXPECT_GT(buttons, 0);
}

// The paper format editor, page by page as far as Next leads, then Quit.
void WalkFormatEditor() {
    auto* editor = RunningDialog<CFormatEditorWizard>();
    ASSERT_NE(editor, nullptr);
    for (int pages = 0; pages < 12; ++pages) {
        const int at = editor->GetCurrentIndex();
        ExpectWhole(editor, "format editor page " + std::to_string(at));
        // A new format's first page leads on only once it is filled; Next then stays.
        if (editor->GetNextButton()->GetLabel().Contains(wxS("Finish"))) break;
        Press(editor->GetNextButton());
        if (editor->GetCurrentIndex() == at) break;
    }
    Press(editor->GetQuitButton());
}

// The tour itself, in the world the environment names.
void RunTour() {
    freedb::testing::ScriptedServer server({TwoMatches, FirstEntry}, 10 * 60 * 1000);
    testing::UseCdDatabaseAt(int(server.port()));
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    CZindarexApp& app = *CZindarexApp::GetInstance();
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope(prompts);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    const auto current = [&] { return testing::CurrentPage(*wizard); };
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    wxWindow* next = Named<wxWindow>(frame, "NextButton");
    ASSERT_NE(next, nullptr);

    // The targets: every one of them, so that every design page comes.
    ASSERT_EQ(current(), "TargetPanel");
    for (const char* name : {"DVDCheckbox", "BookletCheckbox", "SlimCaseCheckbox",
                             "JewelCaseCheckbox", "BluRayCheckbox", "DiscCheckbox"}) {
        auto* box = Named<wxCheckBox>(frame, name);
        ASSERT_NE(box, nullptr) << name;
        if (box->GetValue()) continue;
        box->SetValue(true);
        wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
        tick.SetEventObject(box);
        tick.SetInt(1);
        box->GetEventHandler()->ProcessEvent(tick);
    }
    ExpectWhole(frame, "targets page");

    // The paper formats and, from them, the format editor of a new format.
    {
        CWhenReady editor([] { return RunningDialog<CFormatEditorWizard>() != nullptr; },
                          [] { WalkFormatEditor(); });
        CWhenReady formats([] { return RunningDialog<CFormatsDialog>() != nullptr; }, [&] {
            CFormatsDialog* dialog = RunningDialog<CFormatsDialog>();
            ExpectWhole(dialog, "paper formats");
            Press(Named<wxWindow>(dialog, "AddButton"));
            dialog->EndModal(wxID_CANCEL);
        });
        Press(Named<wxWindow>(frame, "JewelCaseFormatButton"));
        EXPECT_TRUE(formats.ran);
        EXPECT_TRUE(editor.ran);
    }
    Press(next);
    ASSERT_EQ(current(), "ContentPanel");

    // Five tracks imported from the disc image, through the drive and the disc choices.
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    ASSERT_NE(grid, nullptr);
    {
        CWhenReady drive([] { return RunningDialog<CSelectDriveDialog>() != nullptr; }, [] {
            CSelectDriveDialog* dialog = RunningDialog<CSelectDriveDialog>();
            ExpectWhole(dialog, "drive choice");
            wxComboBox* drives = Named<wxComboBox>(dialog, "DrivesComboBox");
            drives->SetSelection(static_cast<int>(drives->GetCount()) - 1);
            Press(dialog->FindWindow(wxID_OK));
        });
        CWhenReady match([] { return RunningDialog<CFreeDBSelectDiscDialog>() != nullptr; }, [] {
            CFreeDBSelectDiscDialog* dialog = RunningDialog<CFreeDBSelectDiscDialog>();
            ExpectWhole(dialog, "disc choice");
            wxListCtrl* list = Named<wxListCtrl>(dialog, "DiscsListctrl");
            list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            Press(Named<wxWindow>(dialog, "OkButton"));
        });
        Press(Named<wxWindow>(frame, "ImportButton"));
        EXPECT_TRUE(drive.ran);
        EXPECT_TRUE(match.ran);
    }
    ASSERT_EQ(grid->GetNumberRows(), 5);
    ExpectWhole(frame, "data page");

    // The settings' dialogs, over the data page.
    {
        CWhenReady language([] { return RunningDialog<CSelectLanguageDialog>() != nullptr; }, [] {
            CSelectLanguageDialog* dialog = RunningDialog<CSelectLanguageDialog>();
            ExpectWhole(dialog, "language");
            dialog->EndModal(wxID_CANCEL);
        });
        command(CFrameWizard::LanguageId);
        EXPECT_TRUE(language.ran);
        CWhenReady about([] { return RunningDialog<CAboutDialog>() != nullptr; }, [] {
            CAboutDialog* dialog = RunningDialog<CAboutDialog>();
            ExpectWhole(dialog, "about");
            dialog->EndModal(wxID_OK);
        });
        command(CFrameWizard::AboutId);
        EXPECT_TRUE(about.ran);
    }
    Press(next);

    // Every design page, with the text and the table editors and the page's list of elements.
    int designs = 0;
    for (; current() == "EditorPanel" && designs < 20; ++designs) {
        auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
        ASSERT_NE(design, nullptr);
        const std::string page = "design page " + std::to_string(designs + 1);
        ExpectWhole(frame, page);
        CWhenReady text([] { return RunningFrame<CEditTextDialog>() != nullptr; }, [&] {
            CEditTextDialog* editor = RunningFrame<CEditTextDialog>();
            ExpectWhole(editor, "text editor on the " + page);
            // The whole tool bar shows: no tool waits behind the bar's overflow arrow.
            wxToolBar* tools = editor->GetToolBar();
            const wxRect area = wxDisplay(static_cast<const wxWindow*>(editor)).GetClientArea();
            const int needed = tools->GetBestSize().x + editor->GetSize().x -
                               editor->GetClientSize().x;
            if (needed <= area.width) EXPECT_GE(tools->GetSize().x, tools->GetBestSize().x);
            editor->GetTextCtrl()->WriteText(wxS("Side"));
            Press(editor->FindWindow(CEditTextDialog::ID_OK));
        });
        command(CEditorPanel::AddTextId);
        EXPECT_TRUE(text.ran);
        CWhenReady table([] { return RunningFrame<CEditTableDialog>() != nullptr; }, [&] {
            CEditTableDialog* editor = RunningFrame<CEditTableDialog>();
            ExpectWhole(editor, "table editor on the " + page);
            Press(editor->FindWindow(CEditTableDialog::IdCancel));
        });
        // A new table, then its editor, as a double click on it opens it.
        command(CEditorPanel::AddTableId);
        design->GetEditor()->EditSelected();
        EXPECT_TRUE(table.ran);
        // The list of elements: one column as wide as the list, its names on the left.
        wxListCtrl* elements = Named<wxListCtrl>(design, "ElementsList");
        ASSERT_NE(elements, nullptr);
        auto* book = dynamic_cast<wxNotebook*>(elements->GetParent());
        ASSERT_NE(book, nullptr);
        const int side = book->GetSelection();
        book->SetSelection(static_cast<size_t>(book->FindPage(elements)));
        ASSERT_TRUE(WaitFor([&] { return elements->IsShownOnScreen(); }));
        testing::Settle();
        EXPECT_GT(elements->GetItemCount(), 0);
        wxListItem column;
        column.SetMask(wxLIST_MASK_FORMAT);
        ASSERT_TRUE(elements->GetColumn(0, column));
        EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_LEFT);
        EXPECT_EQ(elements->GetColumnWidth(0), elements->GetClientSize().x);
        book->SetSelection(static_cast<size_t>(side));
        Press(next);
    }
    EXPECT_GE(designs, 6);

    // The theme editor, a window of its own.
    command(CFrameWizard::ThemeEditorId);
    CThemeFrame* themes = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<CThemeFrame*>(window)) themes = found;
    ASSERT_NE(themes, nullptr);
    ExpectWhole(themes, "theme editor");
    themes->Destroy();
    testing::Settle();

    ASSERT_EQ(current(), "PrintPanel");
    ExpectWhole(frame, "print page");
    Press(next);
    ASSERT_EQ(current(), "WhatNextPanel");
    ExpectWhole(frame, "what next page");

    // Quit without saving: the frame goes and the main loop ends.
    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(testing::QuitThroughTheButton(frame)) << "the main loop did not end with the frame";
    app.ReleaseWindows();
}

// Runs the tour on a screen of that size ("<width>x<height>x<depth>").
void TourOnScreen(const std::string& screen) {
    if (std::getenv(WorldVariable)) {
        RunTour();
        return;
    }
    testsupport::TemporaryFolder folder("smallscreen");
    const std::string home = folder.path("home");
    fs::create_directories(home);
    fs::create_directories(folder.path("config"));
    const std::string image = discfixtures::WriteAudioCue(
        folder.path(), "album", std::vector<discfixtures::AudioTrack>(5, {150, "", ""}));
    testing::RunCaseInOwnWorld(folder, {home, folder.path("config"), image}, WorldVariable,
                               screen);
}

TEST(SmallScreenGuiTest, EveryWindowFitsA1024By600Screen) { TourOnScreen("1024x600x24"); }

TEST(SmallScreenGuiTest, EveryWindowFitsA1600By1000Screen) { TourOnScreen("1600x1000x24"); }

}  // namespace
}  // namespace jek
