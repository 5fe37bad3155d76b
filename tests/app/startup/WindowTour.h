// The tour of the program's windows that the screen suites share: the program started in a world
// of its own, every page of the main window with a project of five tracks imported from a disc
// image, and every dialog and editor opened from them. The suite says what it checks on each
// window as it shows (the window, the window it belongs to, a name for the messages); the tour
// itself checks only what concerns one window's own content.
//
// The usual tour opens each window one way. The tour of every way also opens the format editor
// by Copy..., Edit... and Return on a user's format row besides Add..., the theme editor by Edit
// Theme and New Theme, the Help window, the data page before the import and, maximised and
// restored, after it.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/helpfrm.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
#include "pages/EditorPanel.h"
#include "pages/EditorPanelItem.h"
#include "pages/ThemeFrame.h"
#include "pages/ThemeList.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/media/freedb/FreeDBTestSupport.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/QuestionInputGate.h"

namespace jek::testing {

// Whether the window is where and as large as it opened, or the tour resized it.
enum class Sized { AsOpened, ByTheTour };

// What a suite checks on each window of the tour once it shows: the window, the window it
// belongs to (null for the main frame, which belongs to the screen), what it is and whether the
// tour resized it.
using LookAtWindow = std::function<void(wxTopLevelWindow& window, wxTopLevelWindow* owner,
                                        const std::string& what, Sized sized)>;

enum class TourWays { Usual, Every };

// The whole tour, or one of its two halves, which suites run as processes of their own beside
// each other: the windows up to the data page and its dialogs, or from the design pages on (the
// targets ticked and the data page passed on the way).
enum class TourPart { Whole, UpToTheDesigns, FromTheDesigns };

// The name of the user's own paper format the world of the tour of every way holds.
inline const char* const UserFormatName = "Tour Jewel Case";

// Runs the step each time the condition holds anew, looking every 20 ms from a timer (which
// fires in every modal loop, never from inside a yield) while it lives: for a window that opens
// more than once.
class CEachTime {
public:
    CEachTime(std::function<bool()> ready, std::function<void()> step)
        : m_ready(std::move(ready)), m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (InsideYield()) return;
            const bool now = m_ready();
            // The step once per opening: the window must go before it counts again. A window
            // that the step closes may be followed by the next before the timer fires again.
            if (now && !m_was) {
                ++runs;
                m_step();
                m_was = m_ready();
            } else if (!now) {
                m_was = false;
            }
        });
        m_timer.Start(20);
    }
    int runs = 0;

private:
    std::function<bool()> m_ready;
    std::function<void()> m_step;
    wxTimer m_timer;
    bool m_was = false;
};

// The shown top-level window of that class, or null.
template <typename T>
T* ShownWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* found = dynamic_cast<T*>(window);
        if (found && found->IsShown() && !found->IsBeingDeleted()) return found;
    }
    return nullptr;
}

namespace tour {

// The CD database's answers: two matches for the disc, told apart only by their long titles,
// then the entry of the first, five tracks.
inline std::string TwoMatches() {
    return freedb::testing::httpReply(
        "210 Found\r\n"
        "rock 11111111 Hidden Band / Pregap Secrets (Remastered and Expanded Anniversary "
        "Edition)\r\n"
        "blues 22222222 Hidden Band / Pregap Secrets (Live at the Old Mill, Second "
        "Night)\r\n.\r\n");
}
inline std::string FirstEntry() {
    return freedb::testing::httpReply(
        "210 rock 11111111 CD database entry follows\r\nDTITLE=Hidden Band / Pregap Secrets\r\n"
        "TTITLE0=One\r\nTTITLE1=Two\r\nTTITLE2=Three\r\nTTITLE3=Four\r\nTTITLE4=Five\r\n.\r\n");
}

// The paper format editor, page by page as far as Next leads, then Quit.
inline void WalkFormatEditor(const LookAtWindow& look, const std::string& way) {
    auto* editor = RunningDialog<CFormatEditorWizard>();
    ASSERT_NE(editor, nullptr);
    for (int pages = 0; pages < 12; ++pages) {
        const int at = editor->GetCurrentIndex();
        look(*editor, dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(editor->GetParent())),
             "format editor by " + way + ", page " + std::to_string(at), Sized::AsOpened);
        // A new format's first page leads on only once it is filled; Next then stays.
        if (editor->GetNextButton()->GetLabel().Contains(wxS("Finish"))) break;
        Press(editor->GetNextButton());
        if (editor->GetCurrentIndex() == at) break;
    }
    Press(editor->GetQuitButton());
}

// Selects the list's row that shows the text in its first column; answers whether there is one.
inline bool SelectRow(wxListCtrl& list, const wxString& text) {
    const long row = list.FindItem(-1, text);
    if (row < 0) return false;
    list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                      wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return true;
}

// The format editor from the paper formats dialog, each way it opens.
inline void FormatEditorEveryWay(CFormatsDialog& dialog, const LookAtWindow& look, TourWays ways) {
    std::string way = "Add...";
    CEachTime editor([] { return RunningDialog<CFormatEditorWizard>() != nullptr; },
                     [&] { WalkFormatEditor(look, way); });
    wxListCtrl* list = Named<wxListCtrl>(&dialog, "FormatsListctrl");
    ASSERT_NE(list, nullptr);
    Press(Named<wxWindow>(&dialog, "AddButton"));
    EXPECT_EQ(editor.runs, 1) << way;
    if (ways != TourWays::Every) return;

    // A copy of a standard format, then the user's own format by its button and by its key.
    way = "Copy...";
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Press(Named<wxWindow>(&dialog, "CopyButton"));
    EXPECT_EQ(editor.runs, 2) << way;
    way = "Edit...";
    ASSERT_TRUE(SelectRow(*list, wxString::FromUTF8(UserFormatName)));
    Press(Named<wxWindow>(&dialog, "EditButton"));
    EXPECT_EQ(editor.runs, 3) << way;
    way = "Return";
    ASSERT_TRUE(SelectRow(*list, wxString::FromUTF8(UserFormatName)));
    list->SetFocus();
    // The key goes where the display sends keys: into the list once the dialog has the focus
    // and takes input.
    ASSERT_TRUE(WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return dialog.IsActive() && focus && (focus == list || focus->GetParent() == list) &&
               TakesInputNow(dialog.GetHandle());
    }));
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return editor.runs == 4; })) << way;
}

// The theme editor as a button of the design page opens it; it is closed again.
inline void ThemeEditorBy(wxWindow& page, int button, const LookAtWindow& look,
                          wxTopLevelWindow* frame, const std::string& way) {
    // The one opened before has gone (a window is deleted once the loop is idle).
    ASSERT_TRUE(WaitFor([] {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<CThemeFrame*>(window)) return false;
        return true;
    }));
    wxCommandEvent click(wxEVT_BUTTON, button);
    click.SetEventObject(page.FindWindow(button));
    page.GetEventHandler()->ProcessEvent(click);
    CThemeFrame* themes = ShownWindow<CThemeFrame>();
    ASSERT_NE(themes, nullptr) << way;
    look(*themes, frame, "theme editor by " + way, Sized::AsOpened);
    themes->Destroy();
    EXPECT_TRUE(WaitFor([] { return ShownWindow<CThemeFrame>() == nullptr; }));
}

}  // namespace tour

// Quits without saving: the frame goes and the main loop ends.
inline void QuitTheTour(wxFrame& frame, CScriptedPrompts& prompts, CZindarexApp& app) {
    prompts.answers.push_back(wxID_NO);
    EXPECT_TRUE(QuitThroughTheButton(&frame)) << "the main loop did not end with the frame";
    app.ReleaseWindows();
}

// The tour itself, in the world the program starts in.
inline void RunWindowTour(const LookAtWindow& look, TourWays ways,
                          TourPart part = TourPart::Whole) {
    freedb::testing::ScriptedServer server({tour::TwoMatches(), tour::FirstEntry()},
                                           10 * 60 * 1000);
    UseCdDatabaseAt(int(server.port()));
    CStandAloneWizard* wizard = StartProgram();
    ASSERT_NE(wizard, nullptr);
    CZindarexApp& app = *CZindarexApp::GetInstance();
    CScriptedPrompts prompts;
    CPromptsScope promptsScope(prompts);
    auto* frame = dynamic_cast<wxFrame*>(wizard->GetFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    const auto current = [&] { return CurrentPage(*wizard); };
    const auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
    };
    const auto lookAtFrame = [&](const std::string& what) {
        look(*frame, nullptr, what, Sized::AsOpened);
    };
    // The page at the frame's smallest size too (the size a small screen gives it), then the
    // frame back at its size.
    const auto lookAtSmallestFrame = [&](const std::string& what) {
        if (ways != TourWays::Every) return;
        const wxSize size = frame->GetSize();
        frame->SetSize(frame->GetMinSize());
        look(*frame, nullptr, what + " at the frame's smallest size", Sized::ByTheTour);
        // Back at its size once the window manager has made it so (the next steps measure it).
        frame->SetSize(size);
        look(*frame, nullptr, what + " back at its size", Sized::ByTheTour);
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
    if (part == TourPart::FromTheDesigns) {
        // The frame as it opened, which the later pages are measured against; then on through
        // the data page to the first design page.
        lookAtFrame("targets page");
        Press(next);
        ASSERT_EQ(current(), "ContentPanel");
    } else {
        lookAtFrame("targets page");
        lookAtSmallestFrame("targets page");

        // The paper formats and, from them, the format editor.
        {
            CWhenReady formats([] { return RunningDialog<CFormatsDialog>() != nullptr; },
                               [&] {
                                   CFormatsDialog* dialog = RunningDialog<CFormatsDialog>();
                                   look(*dialog, frame, "paper formats", Sized::AsOpened);
                                   tour::FormatEditorEveryWay(*dialog, look, ways);
                                   dialog->EndModal(wxID_CANCEL);
                               });
            Press(Named<wxWindow>(frame, "JewelCaseFormatButton"));
            EXPECT_TRUE(formats.ran);
        }
        Press(next);
        ASSERT_EQ(current(), "ContentPanel");
        if (ways == TourWays::Every) lookAtFrame("data page without tracks");

        // Five tracks imported from the disc image, through the drive and the disc choices.
        auto* grid = Named<wxGrid>(frame, "ItemsGrid");
        ASSERT_NE(grid, nullptr);
        {
            CWhenReady drive([] { return RunningDialog<CSelectDriveDialog>() != nullptr; },
                             [&] {
                                 CSelectDriveDialog* dialog = RunningDialog<CSelectDriveDialog>();
                                 look(*dialog, frame, "drive choice", Sized::AsOpened);
                                 wxComboBox* drives = Named<wxComboBox>(dialog, "DrivesComboBox");
                                 drives->SetSelection(static_cast<int>(drives->GetCount()) - 1);
                                 Press(dialog->FindWindow(wxID_OK));
                             });
            CWhenReady match(
                [] { return RunningDialog<CFreeDBSelectDiscDialog>() != nullptr; },
                [&] {
                    CFreeDBSelectDiscDialog* dialog = RunningDialog<CFreeDBSelectDiscDialog>();
                    look(*dialog, frame, "disc choice", Sized::AsOpened);
                    wxListCtrl* list = Named<wxListCtrl>(dialog, "DiscsListctrl");
                    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                    Press(Named<wxWindow>(dialog, "OkButton"));
                });
            Press(Named<wxWindow>(frame, "ImportButton"));
            EXPECT_TRUE(drive.ran);
            EXPECT_TRUE(match.ran);
        }
        ASSERT_EQ(grid->GetNumberRows(), 5);
        lookAtFrame("data page");
        lookAtSmallestFrame("data page");
        if (ways == TourWays::Every) {
            // Maximised and back: the page is laid out for each size the window manager gives.
            frame->Maximize(true);
            EXPECT_TRUE(WaitFor([&] { return frame->IsMaximized(); }));
            lookAtFrame("data page, maximised");
            frame->Maximize(false);
            EXPECT_TRUE(WaitFor([&] { return !frame->IsMaximized(); }));
            lookAtFrame("data page, restored");
        }

        // The settings' dialogs and the help, over the data page.
        {
            CWhenReady language([] { return RunningDialog<CSelectLanguageDialog>() != nullptr; },
                                [&] {
                                    CSelectLanguageDialog* dialog =
                                        RunningDialog<CSelectLanguageDialog>();
                                    look(*dialog, frame, "language", Sized::AsOpened);
                                    dialog->EndModal(wxID_CANCEL);
                                });
            command(CFrameWizard::LanguageId);
            EXPECT_TRUE(language.ran);
            CWhenReady about([] { return RunningDialog<CAboutDialog>() != nullptr; },
                             [&] {
                                 CAboutDialog* dialog = RunningDialog<CAboutDialog>();
                                 look(*dialog, frame, "about", Sized::AsOpened);
                                 dialog->EndModal(wxID_OK);
                             });
            command(CFrameWizard::AboutId);
            EXPECT_TRUE(about.ran);
        }
        if (ways == TourWays::Every) {
            Press(Named<wxWindow>(frame, "HelpButton"));
            auto* help = ShownHelpFrame();
            EXPECT_NE(help, nullptr) << "no help window";
            if (help) {
                look(*help, frame, "help", Sized::AsOpened);
                help->Close(true);
                EXPECT_TRUE(WaitFor([] { return ShownHelpFrame() == nullptr; }));
            }
        }
    }
    if (part == TourPart::UpToTheDesigns) {
        QuitTheTour(*frame, prompts, app);
        return;
    }
    Press(next);

    // Every design page, with the text and the table editors and the page's list of elements.
    int designs = 0;
    for (; current() == "EditorPanel" && designs < 20; ++designs) {
        auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
        ASSERT_NE(design, nullptr);
        const std::string page = "design page " + std::to_string(designs + 1);
        lookAtFrame(page);
        if (designs == 0) lookAtSmallestFrame(page);
        CWhenReady text([] { return RunningFrame<CEditTextDialog>() != nullptr; },
                        [&] {
                            CEditTextDialog* editor = RunningFrame<CEditTextDialog>();
                            look(*editor, frame, "text editor on the " + page, Sized::AsOpened);
                            // The whole tool bar shows: no tool waits behind the bar's overflow
                            // arrow.
                            wxToolBar* tools = editor->GetToolBar();
                            const wxRect area =
                                wxDisplay(static_cast<const wxWindow*>(editor)).GetClientArea();
                            const int needed = tools->GetBestSize().x + editor->GetSize().x -
                                               editor->GetClientSize().x;
                            if (needed <= area.width)
                                EXPECT_GE(tools->GetSize().x, tools->GetBestSize().x);
                            editor->GetTextCtrl()->WriteText(wxS("Side"));
                            Press(editor->FindWindow(CEditTextDialog::ID_OK));
                        });
        command(CEditorPanel::AddTextId);
        EXPECT_TRUE(text.ran);
        CWhenReady table([] { return RunningFrame<CEditTableDialog>() != nullptr; },
                         [&] {
                             CEditTableDialog* editor = RunningFrame<CEditTableDialog>();
                             look(*editor, frame, "table editor on the " + page, Sized::AsOpened);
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
        Settle();
        EXPECT_GT(elements->GetItemCount(), 0);
        wxListItem column;
        column.SetMask(wxLIST_MASK_FORMAT);
        ASSERT_TRUE(elements->GetColumn(0, column));
        EXPECT_EQ(column.GetAlign(), wxLIST_FORMAT_LEFT);
        EXPECT_EQ(elements->GetColumnWidth(0), elements->GetClientSize().x);
        book->SetSelection(static_cast<size_t>(side));
        if (designs == 0 && ways == TourWays::Every) {
            // The theme editor, from the page's list of themes: the chosen theme, and a new one.
            CThemeList* themes = design->GetThemeList();
            ASSERT_NE(themes, nullptr);
            ASSERT_GT(themes->GetItemCount(), 0);
            themes->Select(0);
            tour::ThemeEditorBy(*design, CEditorPanelItem::EditThemeId, look, frame, "Edit Theme");
            tour::ThemeEditorBy(*design, CEditorPanelItem::NewThemeId, look, frame, "New Theme");
        }
        Press(next);
    }
    EXPECT_GE(designs, 6);

    if (ways == TourWays::Usual) {
        // The theme editor, a window of its own, by the frame's command.
        command(CFrameWizard::ThemeEditorId);
        CThemeFrame* themes = ShownWindow<CThemeFrame>();
        ASSERT_NE(themes, nullptr);
        look(*themes, frame, "theme editor", Sized::AsOpened);
        themes->Destroy();
        Settle();
    }

    ASSERT_EQ(current(), "PrintPanel");
    lookAtFrame("print page");
    lookAtSmallestFrame("print page");
    Press(next);
    ASSERT_EQ(current(), "WhatNextPanel");
    lookAtFrame("what next page");
    lookAtSmallestFrame("what next page");

    QuitTheTour(*frame, prompts, app);
}

// Runs the tour as a process of its own on a screen of that size ("<width>x<height>x<depth>"),
// in a world with a disc image of five tracks and, for the tour of every way, a user's own
// paper format; under a window manager when asked. In that process (the environment names its
// world by `worldVariable`) the tour itself runs.
inline void TourOnScreen(const std::string& screen, const char* worldVariable, Desktop desktop,
                         const std::function<void()>& tour, TourWays ways) {
    if (std::getenv(worldVariable)) {
        // Line by line into the file the parent shows: a tour that hangs still shows how far
        // it came.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        tour();
        return;
    }
    testsupport::TemporaryFolder folder("windowtour");
    const std::string home = folder.path("home");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(folder.path("config"));
    if (ways == TourWays::Every) {
        const std::string user = folder.path("data") + "/Quoravel Vellumor";
        std::filesystem::create_directories(user);
        std::ofstream(user + "/formats.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\">\n"
               " <format id=\"user.tour-jewel-case\" name=\""
            << UserFormatName
            << "\" media-type=\"paper\">\n"
               "  <sheet orientation=\"Portrait\" wx-format=\"3\" width=\"210\" height=\"297\">\n"
               "   <item type=\"jewel-case-front\" top-distance=\"24\" left-distance=\"44.5\" "
               "width=\"121\" height=\"121\" background-overlap=\"0\"/>\n"
               "   <item type=\"jewel-case-back\" top-distance=\"155\" left-distance=\"29.5\" "
               "width=\"151\" height=\"118\" width-fold=\"6\" background-overlap=\"0\"/>\n"
               "  </sheet>\n </format>\n</formats>\n";
    }
    const std::string image = discfixtures::WriteAudioCue(
        folder.path(), "album", std::vector<discfixtures::AudioTrack>(5, {150, "", ""}));
    RunCaseInOwnWorld(folder, {home, folder.path("config"), image}, worldVariable, screen, desktop);
}

}  // namespace jek::testing
