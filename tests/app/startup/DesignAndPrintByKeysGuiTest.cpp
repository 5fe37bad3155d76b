// The design page and the print page by keys alone, in the program's own window under each window
// manager, keys through the display. From the canvas, Tab goes on to the page's right panel
// (Objects, Themes, the tabs over the list, the list of themes, its buttons) and round through
// the window's buttons and the page's own, each stop with a focus the toolkit shows; Down and
// Return in the list apply a theme. The page itself was a Tab stop of its own that showed
// nothing, after which the toolkit left it without reaching its right panel, and the list took no
// arrow key until a click had chosen a row: themes could not be applied without the mouse. On the
// print page Tab reaches the sheet's print button, which the preview under it kept from the
// keyboard, and the tool bar, whose arrow keys lead to "With Cutmarks", which Space switches;
// the tool bar was no Tab stop at all.
//
// The case runs this test program again as a process of its own on an X server of its own with
// the manager on it, one suite per manager.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "editor/Editor.h"
#include "pages/EditorPanel.h"
#include "pages/PrintPanel.h"
#include "pages/ThemeList.h"
#include "tests/support/ManagerReady.h"
#include "tests/support/WindowManagers.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::CQuitWhenDone;
using testing::InProgram;
using testing::Named;
using testing::StartedFrame;
using testing::XWindowOf;
using testsupport::ManagerKind;

constexpr const char* WorldVariable = "VELLUMOR_DESIGN_PRINT_KEYS_WORLD";
constexpr const char* Screen = "1024x600x24";

// The program's control that has the frame's keyboard, by what it shows, and "(unseen)" after
// it when the toolkit does not show that it has the keyboard.
std::string FocusedControl(wxFrame& frame) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame.GetHandle()));
    if (!focus) return "nothing";
    // The innermost window of the program's own that holds the toolkit's focus.
    wxWindow* found = nullptr;
    const std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            GtkWidget* widget = child->GetHandle();
            if (child->IsTopLevel() || !widget) continue;
            if (widget == focus || gtk_widget_is_ancestor(focus, widget)) {
                found = child;
                walk(child);
                return;
            }
        }
    };
    walk(&frame);
    std::string name = "another control";
    for (wxWindow* window = found; window; window = window->GetParent()) {
        if (dynamic_cast<CThemeList*>(window)) {
            name = "theme list";
            break;
        }
        if (dynamic_cast<CEditor*>(window)) {
            name = "canvas";
            break;
        }
        if (auto* book = dynamic_cast<wxNotebook*>(window)) {
            name = book->GetName() == wxS("notebook") ? "page tabs" : "theme tabs";
            break;
        }
        if (auto* button = dynamic_cast<wxAnyButton*>(window)) {
            name = button->GetLabelText().utf8_string();
            break;
        }
        if (auto* box = dynamic_cast<wxCheckBox*>(window)) {
            name = box->GetLabelText().utf8_string();
            break;
        }
        if (dynamic_cast<wxToolBar*>(window)) {
            name = "a tool";
            break;
        }
        if (window->IsTopLevel()) break;
    }
    return gtk_widget_has_visible_focus(focus) ? name : name + " (unseen)";
}

class DesignAndPrintByKeysGuiTest : public ::testing::TestWithParam<ManagerKind> {
protected:
    std::string InOwnWorld(const std::function<void()>& steps) {
        return testing::InOwnWorld(WorldVariable, Screen, steps, GetParam());
    }
};

TEST_P(DesignAndPrintByKeysGuiTest, TabReachesTheThemesWhichKeysApplyAndThePrintPagesControls) {
    InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CQuitWhenDone quit(*frame);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(testing::WaitForActive(*frame));
        const Window main = XWindowOf(*frame);

        std::vector<std::string> faults;
        std::thread user([&] {
            CDisplayUser hand;
            const auto fault = [&](const std::string& what) {
                faults.push_back(what);
                std::printf("%s\n", what.c_str());
            };
            // Where the keyboard is once the program has taken in the keys sent so far.
            const auto focused = [&] {
                InProgram([] {});
                InProgram([] {});
                std::string name;
                InProgram([&] { name = FocusedControl(*frame); });
                return name;
            };
            // Tab until the control is reached, at most the count of times; the stops.
            const auto tabTo = [&](const std::string& wanted, int most) {
                std::vector<std::string> stops;
                for (int i = 0; i < most; ++i) {
                    hand.Key(NoSymbol, XK_Tab);
                    stops.push_back(focused());
                    if (stops.back() == wanted) break;
                }
                return stops;
            };
            const auto shown = [](const std::vector<std::string>& stops) {
                std::string text;
                for (const std::string& stop : stops) text += stop + "; ";
                return text;
            };
            const auto steps = [&] {
                if (!CDisplayUser::Until(
                        [&] { return hand.ActiveWindow() == main && hand.HasFocus(main); })) {
                    fault("the main window never had the keyboard");
                    return;
                }
                // The round starts on the canvas.
                InProgram([&] { canvas->SetFocus(); });
                const std::string start = focused();
                if (start != "canvas (unseen)" && start != "canvas") {
                    fault("the canvas did not take the keyboard: " + start);
                    return;
                }
                // From the canvas to the themes, in reading order, each stop shown.
                const std::vector<std::string> stops = tabTo("theme list", 12);
                const std::vector<std::string> expected{"Objects", "Themes", "theme tabs",
                                                        "theme list"};
                if (stops != expected) {
                    // What the skipped stops were like by then, for the report.
                    std::string objects;
                    InProgram([&] {
                        const wxWindow* button = Named<wxWindow>(frame, "ObjectsButton");
                        objects = std::string(button->IsShownOnScreen() ? "shown" : "not shown") +
                                  (button->IsEnabled() ? ", enabled" : ", disabled") +
                                  (button->CanAcceptFocusFromKeyboard() ? "" : ", no Tab stop");
                    });
                    fault("Tab from the canvas went to " + shown(stops) + "(Objects: " + objects +
                          ")");
                    return;
                }
                // Reached by Tab, the list shows its first theme chosen, which Edit Theme then
                // opens.
                std::string chosen;
                const auto chosenTheme = [&] {
                    InProgram([&] {
                        auto* list = dynamic_cast<CThemeList*>(
                            wxWindow::FindWindowById(CThemeList::WindowId, frame));
                        const long row = list ? list->GetFirstSelected() : -1;
                        chosen = row >= 0 ? list->GetItemText(row).utf8_string() : std::string();
                        if (row > 0) chosen += " (row " + std::to_string(row) + ")";
                    });
                    return chosen;
                };
                if (chosenTheme().empty() || chosen.find(" (row") != std::string::npos) {
                    fault("the theme list showed no first theme chosen: \"" + chosen + "\"");
                    return;
                }
                const std::string first = chosen;
                if (!CDisplayUser::Until([&] {
                        bool enabled = false;
                        InProgram([&] {
                            enabled = Named<wxWindow>(frame, "EditThemeButton")->IsEnabled();
                        });
                        return enabled;
                    })) {
                    fault("Edit Theme stayed off with a theme chosen");
                }
                // On through the list's buttons and the window's, round to the page again.
                const std::vector<std::string> round = tabTo("canvas", 16);
                const std::vector<std::string> all{
                    "Edit Theme", "New Theme", "Theme View", "Help",      "<< Back",
                    "Next >>",    "Quit",      "page tabs",  "New Image", "Background",
                    "New Text",   "New Table", "canvas"};
                if (round != all) fault("Tab from the themes went to " + shown(round));
                tabTo("theme list", 6);

                // Down chooses the next theme, Return applies it.
                hand.Key(NoSymbol, XK_Down);
                focused();
                chosenTheme();
                const std::string theme = chosen.substr(0, chosen.find(" (row"));
                if (theme.empty() || theme == first) {
                    fault("Down in the list chose \"" + chosen + "\" after " + first);
                    return;
                }
                hand.Key(NoSymbol, XK_Return);
                std::string step;
                CDisplayUser::Until([&] {
                    InProgram([&] {
                        const tolv::P<COperation> done = canvas->GetUndoOperation();
                        step = done ? done->GetName().utf8_string() : std::string();
                    });
                    return !step.empty();
                });
                // The step names the theme by its name, which the list shows capitalised.
                if (wxString::FromUTF8(step).CmpNoCase(
                        wxString::FromUTF8("Change theme to \"" + theme + "\"")) != 0)
                    fault("Return on the theme " + theme + " recorded \"" + step + "\"");

                // A page change asked while the theme's work still winds down may be carried out
                // a moment later: each Next waits for its page before the next one.
                bool printing = false;
                for (int page = 0; page < 3 && !printing; ++page) {
                    wxWindow* before = nullptr;
                    InProgram([&] {
                        before = CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage();
                        testing::Press(Named<wxWindow>(frame, "NextButton"));
                    });
                    CDisplayUser::Until([&] {
                        wxWindow* now = nullptr;
                        InProgram([&] {
                            now = CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage();
                        });
                        printing = dynamic_cast<CPrintPanel*>(now) != nullptr;
                        return now != before;
                    });
                }
                if (!printing) {
                    fault("Next did not reach the print page");
                    return;
                }
                // Tab reaches the sheet's print button and the tool bar, whose arrow keys lead to
                // "With Cutmarks", which Space switches.
                const std::vector<std::string> printStops = tabTo("a tool", 8);
                if (printStops.empty() || printStops.back() != "a tool") {
                    fault("Tab on the print page went to " + shown(printStops));
                    return;
                }
                std::vector<std::string> tools;
                for (int i = 0; i < 8 && (tools.empty() || tools.back() != "With Cutmarks"); ++i) {
                    hand.Key(NoSymbol, XK_Right);
                    tools.push_back(focused());
                }
                if (tools.empty() || tools.back() != "With Cutmarks") {
                    fault("the arrow keys in the tool bar went to " + shown(tools));
                    return;
                }
                const auto ticked = [&] {
                    bool tick = false;
                    InProgram([&] { tick = Named<wxCheckBox>(frame, "check")->GetValue(); });
                    return tick;
                };
                const bool before = ticked();
                hand.Key(NoSymbol, XK_space);
                focused();
                if (ticked() == before) fault("Space did not switch the cut marks");
                hand.Key(NoSymbol, XK_space);
                focused();
                if (ticked() != before) fault("Space did not switch the cut marks back");
                // Round again: Tab leaves the tool bar for the window's buttons and the sheet's.
                const std::vector<std::string> back = tabTo("a tool", 8);
                const std::vector<std::string> printRound{"Help", "<< Back", "Next >>",
                                                          "Quit", "Print",   "a tool"};
                if (back != printRound) fault("Tab from the tool bar went to " + shown(back));
            };
            steps();
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        // The project's pictures go with the windows, before the process's own statics.
        CZindarexApp::GetInstance()->ReleaseWindows();
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    });
}

INSTANTIATE_TEST_SUITE_P(Openbox, DesignAndPrintByKeysGuiTest,
                         ::testing::Values(ManagerKind::Openbox), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Fluxbox, DesignAndPrintByKeysGuiTest,
                         ::testing::Values(ManagerKind::Fluxbox), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Metacity, DesignAndPrintByKeysGuiTest,
                         ::testing::Values(ManagerKind::Metacity), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Xfwm4, DesignAndPrintByKeysGuiTest, ::testing::Values(ManagerKind::Xfwm4),
                         testsupport::ManagerParamName);

}  // namespace
}  // namespace jek
