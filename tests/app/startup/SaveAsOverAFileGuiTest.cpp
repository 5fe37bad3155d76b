// Saving over a file that exists, through the toolkit's own file chooser, as a user does it at the
// display under a window manager: from the jewel case's front design page, Ctrl+S, the path of the
// file typed into the chooser and Return; and the same from the theme editor's Ctrl+S (Save theme)
// of a new theme. The chooser's question whether to replace the file shows painted with its text;
// Escape answers Cancel and the chooser is back, the file untouched; Return in the chooser asks
// again, and Return (on the design page) or a click on Replace (in the theme editor) replaces the
// file, which then opens whole.
//
// The chooser asks from a callback of its own, running the question's loop inside whatever loop
// runs then. The tool bars ask in idle time whether Paste is enabled, and that once asked the
// clipboard in a wait that let only clipboard events through: the question opened inside that wait
// never painted nor took a key or click, and the program hung in it for good. Another program
// holds the clipboard meanwhile and never answers, so that such a wait would last.
//
// Each case runs this test program again as a process of its own on an X server with openbox:
// the user is a thread of its own, keys and clicks going in through the X server's test extension
// and what shows read from the X server, while the program runs its own loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "editor/Editor.h"
#include "pages/ThemeFrame.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"
// After the program's headers, which UserAtTheProgram.h brings before the window system's.
#include "tests/app/startup/ShownWindowWatch.h"
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::WaitFor;
using testing::XWindowOf;

// Set in the run of a case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_SAVE_OVER_WORLD";

// What the file held before the save: nothing the program could open.
const std::string OldBytes = "an older file of the user's";

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The path in the world's home of a file that exists.
std::string ExistingFile(const char* name) {
    const std::string path = std::string(std::getenv(WorldVariable)) + "/home/" + name;
    std::ofstream(path, std::ios::binary) << OldBytes;
    return path;
}

// The toolkit's file chooser that shows, or null.
GtkFileChooser* ShownChooser() {
    GtkFileChooser* chooser = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !chooser; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (GTK_IS_FILE_CHOOSER(window) && gtk_widget_get_visible(window))
            chooser = GTK_FILE_CHOOSER(window);
    }
    g_list_free(windows);
    return chooser;
}

// The name the chooser's name field holds; empty without a chooser.
std::string ChooserName() {
    GtkFileChooser* chooser = ShownChooser();
    if (!chooser) return std::string();
    gchar* name = gtk_file_chooser_get_current_name(chooser);
    const std::string text = name ? name : "";
    g_free(name);
    return text;
}

void FindReplaceButton(GtkWidget* widget, gpointer found) {
    auto* button = static_cast<GtkWidget**>(found);
    if (*button) return;
    if (GTK_IS_BUTTON(widget)) {
        const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
        if (label && std::string(label) == "_Replace") *button = widget;
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindReplaceButton, found);
    }
}

// The middle of the shown question's Replace button on the screen; none while no question shows.
std::optional<std::pair<int, int>> ReplaceButtonOnScreen() {
    std::optional<std::pair<int, int>> at;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !at; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (!GTK_IS_DIALOG(window) || GTK_IS_FILE_CHOOSER(window) || !gtk_widget_get_mapped(window))
            continue;
        GtkWidget* button = nullptr;
        FindReplaceButton(window, &button);
        if (!button || !gtk_widget_get_mapped(button)) continue;
        GtkAllocation size;
        gtk_widget_get_allocation(button, &size);
        int x = 0;
        int y = 0;
        int originX = 0;
        int originY = 0;
        if (!gtk_widget_translate_coordinates(button, window, size.width / 2, size.height / 2, &x,
                                              &y))
            continue;
        gdk_window_get_origin(gtk_widget_get_window(window), &originX, &originY);
        at = std::make_pair(originX + x, originY + y);
    }
    g_list_free(windows);
    return at;
}

// Types the text as keys through the display: letters, digits, '/', '.', '-' and '_'.
void Type(CDisplayUser& hand, const std::string& text) {
    for (const char c : text) {
        const bool shifted = (c >= 'A' && c <= 'Z') || c == '_';
        hand.Key(shifted ? XK_Shift_L : NoSymbol, c == '_' ? XK_underscore : KeySym(c));
    }
}

// How the user answers the question at last.
enum class Answer { Return, Click };

// A fault ends the case at once, reported: a program that hangs in a question would hold the
// case's loop for good.
[[noreturn]] void Fail(const std::string& fault) {
    std::printf("FAULT: %s\n", fault.c_str());
    std::fflush(stdout);
    std::_Exit(1);
}

// The user in the window that has the keyboard: the keys that save, the chooser of that title,
// the path typed into it and Return; the question, Escape, the chooser again, Return, the
// question again and the final answer; the chooser gone and the file written.
void SaveOver(CDisplayUser& hand, Window from, KeySym saveKey, const std::string& title,
              const std::string& path, Answer answer) {
    Display* screen = XOpenDisplay(nullptr);
    if (!screen) Fail("no display for the user's eyes");
    if (!CDisplayUser::Until([&] { return hand.ActiveWindow() == from && hand.HasFocus(from); }))
        Fail("the window never had the keyboard");
    hand.Key(XK_Control_L, saveKey);
    Window chooser = None;
    if (!CDisplayUser::Until([&] {
            chooser = hand.ShownWindow(title);
            return chooser != None && hand.ActiveWindow() == chooser;
        })) {
        Fail("the chooser \"" + title + "\" did not show with the keyboard");
    }
    // Typed again over what the field holds should the chooser's completion have changed it.
    std::string held;
    if (!CDisplayUser::Until([&] {
            hand.Key(XK_Control_L, XK_a);
            Type(hand, path);
            InProgram([&] { held = ChooserName(); });
            return held == path;
        })) {
        Fail("the chooser's name field held \"" + held + "\"");
    }
    // The windows before the question: the question is the one that shows besides them.
    const std::vector<Window> before = hand.ShownWindows();
    const auto newWindow = [&] {
        for (const Window window : hand.ShownWindows())
            if (std::find(before.begin(), before.end(), window) == before.end()) return window;
        return Window(None);
    };
    // Return in the chooser brings the question: Return is pressed again each two seconds while
    // neither it came nor the chooser went, since the chooser's completion of a typed name takes
    // a Return now and then for itself (the name left as it was), as a user presses it again.
    const auto question = [&] {
        Window shown = None;
        const auto end = testing::GuardEnd(testing::Guard::Condition);
        int presses = 0;
        while (shown == None && hand.Shown(chooser) && std::chrono::steady_clock::now() < end) {
            hand.Key(NoSymbol, XK_Return);
            ++presses;
            const auto again = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while ((shown = newWindow()) == None && hand.Shown(chooser) &&
                   std::chrono::steady_clock::now() < again)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (shown == None) {
            Fail(hand.Shown(chooser) ? "no question came" : "the chooser went without asking");
        }
        // How far the case came, should it hang after this.
        std::printf("the question came after %d Return%s\n", presses, presses == 1 ? "" : "s");
        // Painted with its text, the keyboard given to it.
        std::optional<testing::CShownWindowWatch::Picture> picture;
        if (!CDisplayUser::Until([&] {
                picture = testing::CShownWindowWatch::PictureOf(screen, shown);
                return hand.ActiveWindow() == shown && picture &&
                       testing::ShowsItsMessage(*picture);
            })) {
            const testing::SShares shares =
                picture ? testing::SharesOf(*picture) : testing::SShares{};
            Fail(hand.ActiveWindow() != shown ? std::string("the question never had the keyboard")
                                              : "the question did not show its text: background " +
                                                    std::to_string(shares.background) +
                                                    ", letters " + std::to_string(shares.dark));
        }
        return shown;
    };

    // The question takes the answer once it has been on screen for the moment to see it.
    const auto takesInput = [&](const char* answered) {
        if (!CDisplayUser::Until(testing::QuestionsTakeInput))
            Fail(std::string("the question never took input for ") + answered);
    };
    Window asked = question();
    takesInput("Escape");
    hand.Key(NoSymbol, XK_Escape);
    if (!CDisplayUser::Until(
            [&] { return !hand.Shown(asked) && hand.ActiveWindow() == chooser; })) {
        Fail("Escape did not take the question away and give the chooser the keyboard");
    }
    if (Contents(path) != OldBytes) Fail("Cancel changed the file");

    asked = question();
    takesInput("the answer");
    if (answer == Answer::Return) {
        hand.Key(NoSymbol, XK_Return);
    } else {
        std::optional<std::pair<int, int>> at;
        InProgram([&] { at = ReplaceButtonOnScreen(); });
        if (!at) Fail("the question has no Replace button");
        hand.Click(at->first, at->second);
    }
    if (!CDisplayUser::Until([&] {
            return !hand.Shown(asked) && !hand.Shown(chooser) && Contents(path) != OldBytes;
        })) {
        Fail("the answer did not replace the file");
    }
    XCloseDisplay(screen);
}

// The user's save over the file from the window, in a thread of its own while the program runs
// its loop; then the check, run in the program's loop, of what the file opens as, and the quit
// through the main window.
void SaveOverWhileTheProgramRuns(wxFrame& frame, Window from, const std::string& title,
                                 const std::string& path, Answer answer,
                                 const std::function<void()>& opensWhole) {
    // Another program holds the clipboard and does not answer, as a busy or hung one: a wait for
    // its answer lasts until the toolkit gives up, and whatever the chooser does meanwhile comes
    // inside it.
    const testing::COtherClipboardOwner silent({"UTF8_STRING"},
                                               testing::COtherClipboardOwner::Answers::Never);
    std::atomic<bool> saved{false};
    std::optional<testing::CQuitWhenDone> quit;
    std::thread user([&] {
        CDisplayUser hand;
        SaveOver(hand, from, XK_s, title, path, answer);
        saved = true;
        InProgram(opensWhole);
        InProgram([&] { quit.emplace(frame); });
        quit->Done();
    });
    wxTheApp->OnRun();
    user.join();
    EXPECT_TRUE(saved.load());
    CZindarexApp::GetInstance()->ReleaseWindows();
}

TEST(SaveAsOverAFileGuiTest, FromADesignPageTheQuestionShowsAndItsAnswersCount) {
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, true);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        const std::string path = ExistingFile("existing.jekprj");
        // The project the program holds, and the one its file opens as.
        SaveOverWhileTheProgramRuns(
            *frame, XWindowOf(*frame), "Save project", path, Answer::Return, [&] {
                CProject& held = *CZindarexApp::GetInstance()->GetWizard()->GetProject();
                const tolv::P<CProject> opened = CProject::NewInstance();
                try {
                    opened->Load(wxString::FromUTF8(path));
                } catch (...) {
                    ADD_FAILURE() << "the saved file does not open";
                    return;
                }
                int used = 0;
                for (int target = 0; target < CProject::TargetCount; ++target) {
                    EXPECT_EQ(opened->GetDocument(target)->m_used,
                              held.GetDocument(target)->m_used);
                    used += held.GetDocument(target)->m_used ? 1 : 0;
                }
                EXPECT_GT(used, 0);
            });
    });
}

TEST(SaveAsOverAFileGuiTest, FromTheThemeEditorTheQuestionShowsAndItsAnswersCount) {
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        // A new theme in the editor, as the design page's New theme opens it over the page.
        ASSERT_NE(testing::FirstDesignCanvas(*frame, false), nullptr);
        auto* editor = new CThemeFrame();
        editor->Show();
        ASSERT_TRUE(WaitFor(
            [&] { return editor->IsShownOnScreen() && screen.Framed(XWindowOf(*editor)); }));
        const std::string path = ExistingFile("existing.jektheme");
        SaveOverWhileTheProgramRuns(
            *frame, XWindowOf(*editor), "Save theme", path, Answer::Click, [&] {
                const tolv::P<CTheme> opened = CTheme::NewInstance();
                EXPECT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *opened))
                    << "the saved theme does not open";
            });
    });
}

}  // namespace
}  // namespace jek
