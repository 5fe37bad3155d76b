// A user who sees a new dialog and types into it at once loses no letter. In the program's own
// windows under openbox, with keys through the display at 60 ms a key: Ctrl+S on an unnamed
// project brings the toolkit's own Save chooser with the keyboard in its Name field, and the Insert
// menu's URL entry of the text editor brings the URL prompt with the keyboard in its field;
// `abcdefgh` is typed into it from 0.05 s, 0.2 s or 0.3 s after its first expose, and Return once
// it has been up a second. The project is saved as `abcdefgh.jekprj`, and `abcdefgh` is inserted
// as the URL. The letters typed in the dialog's first moment on screen were dropped: the project
// was saved under the end of its name, or the chooser stood with an empty Name field.
//
// Each case runs this test program again as a process of its own on an X server with openbox:
// the user is a thread of its own, keys going in through the X server's test extension, while the
// program runs its own loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "pages/EditorPanel.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using namespace std::chrono_literals;
using testing::CDisplayUser;
using testing::InProgram;
using Clock = std::chrono::steady_clock;

// Set in the run of a case: the folder of its world.
constexpr const char* WorldVariable = "VELLUMOR_TYPING_INTO_A_NEW_DIALOG_WORLD";

constexpr const char* Typed = "abcdefgh";

enum class Dialog {
    SaveChooser,  // the toolkit's file chooser, asking where to save the project
    UrlPrompt,    // the text editor's prompt for a URL to insert
};

struct SCase {
    const char* name;
    Dialog dialog;
    std::chrono::milliseconds from;  // when the typing starts, after the dialog's first expose
};

// The time at which the program read the first expose of its top-level window of that title.
class CFirstExpose {
public:
    explicit CFirstExpose(std::string title) : m_title(std::move(title)) {
        gdk_window_add_filter(nullptr, &CFirstExpose::Filter, this);
    }
    ~CFirstExpose() { gdk_window_remove_filter(nullptr, &CFirstExpose::Filter, this); }
    CFirstExpose(const CFirstExpose&) = delete;
    CFirstExpose& operator=(const CFirstExpose&) = delete;

    // Read from the user's thread.
    std::atomic<bool> seen{false};
    std::atomic<Clock::time_point> at{};

private:
    static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto& self = *static_cast<CFirstExpose*>(data);
        const auto* event = static_cast<const XEvent*>(native);
        if (self.seen || event->type != Expose) return GDK_FILTER_CONTINUE;
        GdkWindow* window =
            gdk_x11_window_lookup_for_display(gdk_display_get_default(), event->xexpose.window);
        gpointer owner = nullptr;
        if (window) gdk_window_get_user_data(window, &owner);
        GtkWidget* top = owner ? gtk_widget_get_toplevel(GTK_WIDGET(owner)) : nullptr;
        const gchar* title =
            top && GTK_IS_WINDOW(top) ? gtk_window_get_title(GTK_WINDOW(top)) : nullptr;
        if (title && self.m_title == title) {
            self.at = Clock::now();
            self.seen = true;
        }
        return GDK_FILTER_CONTINUE;
    }

    std::string m_title;
};

// A fault ends the case at once, reported: a program that stands in a dialog would hold the
// case's loop for good.
[[noreturn]] void Fail(const std::string& fault) {
    std::printf("FAULT: %s\n", fault.c_str());
    std::fflush(stdout);
    std::_Exit(1);
}

// The user's keys that bring the dialog, from the window that has the keyboard.
void BringTheDialog(CDisplayUser& hand, Window from, Dialog dialog) {
    if (!CDisplayUser::Until([&] { return hand.ActiveWindow() == from && hand.HasFocus(from); }))
        Fail("the window never had the keyboard");
    if (dialog == Dialog::SaveChooser) {
        hand.Key(XK_Control_L, XK_s);
        return;
    }
    // The Insert menu, then its URL entry.
    hand.Key(XK_Alt_L, XK_i);
    hand.Key(NoSymbol, XK_u);
}

// What the dialog's field holds: the chooser's Name field, or the prompt's text field; empty
// while neither shows.
std::string FieldText(Dialog dialog) {
    std::string text;
    if (dialog == Dialog::SaveChooser) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* entry = windows; entry; entry = entry->next) {
            auto* window = GTK_WIDGET(entry->data);
            if (!GTK_IS_FILE_CHOOSER(window) || !gtk_widget_get_visible(window)) continue;
            gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(window));
            text = name ? name : "";
            g_free(name);
        }
        g_list_free(windows);
        return text;
    }
    for (wxWindow* window : wxTopLevelWindows) {
        if (!dynamic_cast<wxTextEntryDialog*>(window) || !window->IsShown()) continue;
        for (wxWindow* child : window->GetChildren())
            if (auto* field = wxDynamicCast(child, wxTextCtrl))
                text = field->GetValue().utf8_string();
    }
    return text;
}

// The typing into the dialog from its first expose on, at the case's schedule, and Return once it
// has been up a second (and takes its answer); until it has gone.
void TypeIntoTheDialog(CDisplayUser& hand, Window from, const SCase& which,
                       const CFirstExpose& expose, const std::string& title) {
    testing::CDisplayTypist typist;
    BringTheDialog(hand, from, which.dialog);
    if (!CDisplayUser::Until([&] { return expose.seen.load(); }))
        Fail("the dialog \"" + title + "\" did not show");
    const Clock::time_point shown = expose.at;
    std::this_thread::sleep_until(shown + which.from);
    const auto started = Clock::now() - shown;
    typist.Type(Typed, 60ms);
    typist.Wait();
    const auto ended = Clock::now() - shown;
    std::printf("typed from %lld to %lld ms after the first expose\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(started).count()),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(ended).count()));
    // Every key typed has been handled: the field holds what it will hold when Return comes.
    std::string held;
    InProgram([&] {
        testing::Settle();
        held = FieldText(which.dialog);
    });
    if (held != Typed) Fail("the dialog's field holds \"" + held + "\"");
    std::this_thread::sleep_until(shown + 1s);
    if (!CDisplayUser::Until(testing::QuestionsTakeInput)) Fail("the dialog never took input");
    // The chooser's completion of a typed name takes a Return now and then for itself, the name
    // left as it was: Return is given again each two seconds while the dialog stands, as a user
    // presses it again.
    const Window dialog = hand.ShownWindow(title);
    const auto end = testing::GuardEnd(testing::Guard::Condition);
    while (dialog != None && hand.Shown(dialog) && Clock::now() < end) {
        hand.Key(NoSymbol, XK_Return);
        const auto again = Clock::now() + 2s;
        while (hand.Shown(dialog) && Clock::now() < again) std::this_thread::sleep_for(2ms);
    }
    if (dialog != None && hand.Shown(dialog)) Fail("Return did not answer the dialog");
}

// The project files in the world, by name.
std::vector<std::string> ProjectFiles() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::getenv(WorldVariable))) {
        if (entry.path().extension() == ".jekprj") names.push_back(entry.path().filename());
    }
    return names;
}

// Opens the text editor for a new text on the design page that shows, from the user's thread: the
// editor runs its own loop inside the command. Its window once it runs with the keyboard.
Window OpenTextEditor(wxFrame& frame, CEditTextDialog*& editor) {
    wxTheApp->CallAfter([&frame] {
        wxCommandEvent add(wxEVT_MENU, CEditorPanel::AddTextId);
        frame.GetEventHandler()->ProcessEvent(add);
    });
    Window window = None;
    CDisplayUser::Until([&] {
        InProgram([&] {
            editor = testing::RunningFrame<CEditTextDialog>();
            window = editor && editor->IsActive() ? testing::XWindowOf(*editor) : None;
        });
        return window != None;
    });
    return window;
}

class TypingIntoANewDialogGuiTest : public ::testing::TestWithParam<SCase> {};

TEST_P(TypingIntoANewDialogGuiTest, TheLettersTypedAsItShowsArriveWhole) {
    const SCase& which = GetParam();
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [&] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CProject& project = *CZindarexApp::GetInstance()->GetWizard()->GetProject();
        if (which.dialog == Dialog::SaveChooser) {
            testing::Tick(frame, "JewelCaseCheckbox");
            ASSERT_TRUE(project.IsChanged());
            ASSERT_TRUE(project.m_path.empty());
        } else {
            ASSERT_NE(testing::FirstDesignCanvas(*frame, false), nullptr);
        }
        const std::string title =
            which.dialog == Dialog::SaveChooser ? "Save project" : "Insert URL";
        const CFirstExpose expose(title);
        CEditTextDialog* editor = nullptr;
        std::atomic<bool> done{false};
        std::optional<testing::CQuitWhenDone> quit;
        std::thread user([&] {
            CDisplayUser hand;
            Window from = testing::XWindowOf(*frame);
            if (which.dialog == Dialog::UrlPrompt &&
                (from = OpenTextEditor(*frame, editor)) == None)
                Fail("the text editor did not open");
            TypeIntoTheDialog(hand, from, which, expose, title);
            if (editor) {
                // The prompt's answer is inserted as the prompt closes, in the same command.
                std::string url;
                InProgram([&] { url = editor->GetTextCtrl()->GetValue().utf8_string(); });
                if (url != Typed) Fail("the editor holds \"" + url + "\" after the URL prompt");
                InProgram([&] { testing::Press(editor->FindWindow(CEditTextDialog::ID_OK)); });
            } else if (!CDisplayUser::Until([&] { return !ProjectFiles().empty(); })) {
                Fail("no project was saved");
            }
            done = true;
            InProgram([&] { quit.emplace(*frame); });
            quit->Done();
        });
        wxTheApp->OnRun();
        user.join();
        EXPECT_TRUE(done.load());
        if (which.dialog == Dialog::SaveChooser) {
            EXPECT_EQ(ProjectFiles(), std::vector<std::string>{std::string(Typed) + ".jekprj"});
            EXPECT_EQ(std::filesystem::path(project.m_path.utf8_string()).filename().string(),
                      std::string(Typed) + ".jekprj");
        }
        CZindarexApp::GetInstance()->ReleaseWindows();
    });
}

std::string CaseName(const ::testing::TestParamInfo<SCase>& info) {
    return std::string(info.param.name);
}

// A suite for each dialog, so that CTest runs the two side by side: each case starts the program
// under a window manager, which on a busy machine takes its time.
INSTANTIATE_TEST_SUITE_P(
    SaveChooser, TypingIntoANewDialogGuiTest,
    ::testing::Values(SCase{"SaveChooserFrom50ms", Dialog::SaveChooser, 50ms},
                      SCase{"SaveChooserFrom200ms", Dialog::SaveChooser, 200ms},
                      SCase{"SaveChooserFrom300ms", Dialog::SaveChooser, 300ms}),
    CaseName);
INSTANTIATE_TEST_SUITE_P(UrlPrompt, TypingIntoANewDialogGuiTest,
                         ::testing::Values(SCase{"UrlPromptFrom50ms", Dialog::UrlPrompt, 50ms},
                                           SCase{"UrlPromptFrom200ms", Dialog::UrlPrompt, 200ms},
                                           SCase{"UrlPromptFrom300ms", Dialog::UrlPrompt, 300ms}),
                         CaseName);

}  // namespace
}  // namespace jek
