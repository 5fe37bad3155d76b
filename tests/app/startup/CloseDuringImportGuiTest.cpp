// A close asked while an import from disc runs, with a Return given before it: the Return, held
// back by the import, pressed the data page's focused Import button once the import had ended,
// whose question whether to discard the inputs opened, and the close ran inside that question's
// loop and asked whether to save over it. After the answer the main window went while the first
// question stayed on an empty screen; answered, it took the program down (its window was freed
// under it). Now, in the program's own windows under openbox (Import clicked through the display,
// Return and Alt+F4 given while the status window of the import shows): once the import is over
// one question shows at a time, the question whether to save alone; after No the program ends and
// leaves no window; after Cancel the window, its page, the import and the project's changes stay.
//
// Each case runs this test program again as a process of its own on an X server with openbox,
// whose output holds no sanitizer's report.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "dialogs/SelectDriveDialog.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/PendingEvents.h"

// Last: the window system's headers define names (None, Status) as macros.
#include "tests/app/startup/DisplayUser.h"
#include "tests/app/startup/WorkInput.h"
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using testing::Arrival;
using testing::CDuringStatus;
using testing::CMainLoop;
using testing::Named;
using namespace std::chrono_literals;

// Set in the run of a case: the folder of its world, and the answer's name.
constexpr const char* WorldVariable = "VELLUMOR_CLOSE_DURING_IMPORT_WORLD";
constexpr const char* AnswerVariable = "VELLUMOR_CLOSE_DURING_IMPORT_ANSWER";

// The disc's files: the import's status window shows for any number, and the close's fill of the
// designs then needs none of its own.
constexpr int Items = 200;

// The answer given to the question whether to save, on a screen of that size.
struct SAnswer {
    const char* name;
    GtkResponseType response;
    const char* screen;
};
constexpr SAnswer Answers[] = {
    {"No", GTK_RESPONSE_NO, "1024x600x24"},
    {"Cancel", GTK_RESPONSE_CANCEL, "1600x1000x24"},
};

constexpr const char* SaveQuestion =
    "The changes have not been saved!\nDo you want to save the changes?";

// The toolkit's message boxes that show now, the last shown last.
std::vector<GtkWidget*> ShownMessageBoxes() {
    std::vector<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window)) shown.push_back(window);
    }
    g_list_free(windows);
    return shown;
}

std::string TextOf(GtkWidget* box) {
    gchar* text = nullptr;
    g_object_get(G_OBJECT(box), "text", &text, nullptr);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

void CloseDuringTheImport(CStandAloneWizard& wizard, const std::string& world,
                          const SAnswer& answer) {
    wxFrame* frame = wizard.GetFrame();
    CProject& project = *wizard.GetProject();
    wxWindow* import = Named<wxWindow>(frame, "ImportButton");
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    ASSERT_TRUE(import && grid);
    ASSERT_EQ(grid->GetNumberRows(), 0) << "the import would ask first";
    ASSERT_TRUE(testing::WaitFor([&] { return testing::HasKeyboard(*frame); }));
    const Window frameWindow = GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle()));

    const wxString folder = wxString::FromUTF8(testing::LongContentDiscFolder(world, Items));
    bool chosen = false;
    testing::CWhenReady drive(
        [] { return testing::RunningDialog<CSelectDriveDialog>() != nullptr; },
        [&] { chosen = testing::ChooseDriveOf(folder); });
    testing::CDisplayTypist user;
    // While the disc is read: Return, then the window manager's close, both to the main window
    // (which has the keyboard back from the drive choice first).
    CDuringStatus duringTheImport("Reading Disc", [&] {
        testing::CDisplayUser screen;
        ASSERT_TRUE(testing::CDisplayUser::Until([&] {
            return screen.ActiveWindow() == frameWindow && screen.HasFocus(frameWindow);
        })) << "the main window did not get the keyboard back";
        const int keys = testing::Arrived(Arrival::Key);
        user.Press({{XK_Return, {}}}, 0ms);
        user.Wait();
        ASSERT_TRUE(testing::ArrivedAtLeast(Arrival::Key, keys + 1))
            << "the Return did not reach the program";
        user.Press({{XK_F4, {XK_Alt_L}}}, 0ms);
        user.Wait();
        ASSERT_TRUE(testing::ArrivedAtLeast(Arrival::Close, 1))
            << "the close did not reach the program";
    });

    // Each question as it shows, answered once it stands after everything given before it has
    // been handled: the one whether to save as the case says, any other with No, which keeps
    // everything. The timer's steps never wait inside it: a question opened meanwhile shows.
    std::vector<std::string> questions;
    std::size_t mostAtOnce = 0;
    bool stood = true;
    bool answered = false;
    GtkWidget* question = nullptr;
    GtkWidget* answering = nullptr;
    std::shared_ptr<bool> settled;
    CMainLoop loop;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testing::InsideYield()) return;
        const std::vector<GtkWidget*> shown = ShownMessageBoxes();
        mostAtOnce = std::max(mostAtOnce, shown.size());
        if (question && question != answering &&
            std::find(shown.begin(), shown.end(), question) == shown.end()) {
            stood = false;
        }
        if (shown.empty()) {
            if (answered && IsBetweenCommands()) loop.Stop();
            return;
        }
        if (shown.back() != question) {
            question = shown.back();
            questions.push_back(TextOf(question));
            // Everything the display sent before, and what its handlers queued, comes first.
            gdk_display_sync(gdk_display_get_default());
            settled = std::make_shared<bool>(false);
            wxTheApp->CallAfter([marker = settled] { *marker = true; });
            return;
        }
        if (question == answering || !settled || !*settled) return;
        answering = question;
        const bool save = questions.back() == SaveQuestion;
        answered = answered || save;
        gtk_dialog_response(GTK_DIALOG(question), save ? answer.response : GTK_RESPONSE_NO);
    });
    look.Start(20);
    const bool programEnded = loop.Run([&] {
        const wxPoint onImport = testing::CentreOf(*import);
        user.Click(onImport.x, onImport.y);
    });
    look.Stop();

    EXPECT_TRUE(drive.ran && chosen) << "no drive for " << folder;
    EXPECT_TRUE(duringTheImport.ran) << "the import showed no status window";
    EXPECT_EQ(questions, std::vector<std::string>{SaveQuestion});
    EXPECT_EQ(mostAtOnce, 1u) << "a question showed over another";
    EXPECT_TRUE(stood) << "a question was answered before it could be seen";
    if (answer.response == GTK_RESPONSE_NO) {
        EXPECT_TRUE(programEnded) << "the program did not end after No";
        EXPECT_EQ(testing::ShownWindows(), 0) << "a window of the program was left";
        return;
    }
    EXPECT_FALSE(programEnded) << "the program ended after Cancel";
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(testing::CurrentPage(wizard), "ContentPanel");
    EXPECT_EQ(grid->GetNumberRows(), Items);
    EXPECT_EQ(project.GetContent()->GetItemCount(), Items);
    EXPECT_TRUE(project.IsChanged());
}

TEST(CloseDuringImportGuiTest, OneQuestionAtATimeAndTheAnswerHolds) {
    if (const char* world = std::getenv(WorldVariable)) {
        const std::string name = std::getenv(AnswerVariable);
        const auto answer = std::find_if(std::begin(Answers), std::end(Answers),
                                         [&](const SAnswer& a) { return name == a.name; });
        ASSERT_NE(answer, std::end(Answers)) << name;
        const std::string folder = world;
        const std::string file = folder + "/work.jekprj";
        CStandAloneWizard* wizard = testing::StartProgram();
        ASSERT_NE(wizard, nullptr);
        wxFrame* frame = wizard->GetFrame();
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen(); }));
        testing::OpenSavedProjectWithTables(
            *wizard, file,
            {{"DVDCheckbox", TargetDVDCase, 1}, {"JewelCaseCheckbox", TargetJewelCase, 2}});
        if (!HasFatalFailure()) CloseDuringTheImport(*wizard, folder, *answer);
        CZindarexApp::GetInstance()->ReleaseWindows();
        return;
    }
    for (const SAnswer& answer : Answers) {
        SCOPED_TRACE(answer.name);
        const std::string output = testing::RunInLongContentWorld(
            WorldVariable, {Items}, answer.screen, {{AnswerVariable, answer.name}});
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace jek
