// Keys and clicks the user gives while the program works, in the program's own windows under a
// window manager, through the display:
// - A click on Quit and a Return while the designs are filled with an imported content (the
//   status window "Filling the designs with the content" shows): once the fill is over, Quit
//   counts, and its question whether to save stands and waits; Escape, given to it, cancels, and
//   the project keeps the import and its changes (InputDuringWorkAnswersNoUnseenQuestionGuiTest).
//   The held Return answered the question with its preselected No: the program ended and the
//   import was lost.
// - The window manager's close (Alt+F4) while a save runs: the program ends once the save is over,
//   without a question, the file whole (InputDuringWorkCloseDuringSaveGuiTest). The close was
//   dropped, and the program stayed open until a second one.
//
// The input is given from the status window of the work it comes during, once that window shows:
// the work goes on only when the display has taken it, so it is given inside the work whatever
// the machine's pace.
//
// Each case runs this test program again as a process of its own on an X server with openbox.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "model/GraphicTable.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/Deadline.h"
#include "tests/support/DisplayTypist.h"
#include "tests/support/EventPump.h"
#include "tests/support/QuestionTakesInput.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

// Last: the window system's headers define names (None, Status) as macros.
#include "tests/app/startup/WorkInput.h"

namespace jek {
namespace {

using testing::Arrival;
using testing::CDuringStatus;
using testing::CMainLoop;
using testing::Named;
using testing::ShownMessageBox;

// Set in the run of a case: the folder of its world; one variable per case.
constexpr const char* FillWorldVariable = "VELLUMOR_INPUT_DURING_THE_FILL_WORLD";
constexpr const char* SaveWorldVariable = "VELLUMOR_INPUT_DURING_THE_SAVE_WORLD";

// The content imported: as long as the data page fills the designs behind a status window.
constexpr int Items = 1000;

void QuitAndReturnDuringTheFill(CStandAloneWizard& wizard) {
    wxFrame* frame = wizard.GetFrame();
    CProject& project = *wizard.GetProject();
    wxWindow* quit = Named<wxWindow>(frame, "QuitButton");
    ASSERT_NE(quit, nullptr);
    ASSERT_TRUE(testing::WaitFor([&] { return testing::HasKeyboard(*frame); }));
    // Quit counts once, after the fill.
    int quits = 0;
    quit->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        event.Skip();
        ++quits;
    });
    testing::CDisplayTypist user;
    // While the designs are filled: a click on Quit, then Return.
    const wxPoint onQuit = testing::CentreOf(*quit);
    CDuringStatus duringTheFill("Filling the designs with the content", [&] {
        user.Click(onQuit.x, onQuit.y);
        user.Wait();
        // The Return comes after the click, as the user gave them.
        ASSERT_TRUE(testing::ArrivedAtLeast(Arrival::Press, 1))
            << "the click on Quit did not reach the program";
        user.Press({{XK_Return, {}}}, std::chrono::milliseconds(0));
        user.Wait();
    });

    // The question, once it shows and everything given before has been handled, still stands:
    // Escape, once it takes input, then cancels it, and the loop ends once the program is idle
    // again.
    int questions = 0;
    bool stood = false;
    CMainLoop loop;
    wxTimer look;
    GtkWidget* question = nullptr;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (testing::InsideYield()) return;
        GtkWidget* shown = ShownMessageBox();
        if (shown && shown != question) {
            question = shown;
            ++questions;
            testing::Settle();
            stood = ShownMessageBox() == question;
            if (stood && testing::WaitUntilQuestionsTakeInput()) {
                user.Press({{XK_Escape, {}}}, std::chrono::milliseconds(0));
                user.Wait();
            }
        } else if (!shown && question && IsBetweenCommands()) {
            look.Stop();
            loop.Stop();
        }
    });
    look.Start(20);
    // Alt+N leaves the data page, whose content changed: the designs are filled.
    const bool programEnded = loop.Run([&] {
        user.Press({{XK_n, {XK_Alt_L}}}, std::chrono::milliseconds(0));
    });
    look.Stop();

    EXPECT_TRUE(duringTheFill.ran) << "the designs were not filled behind the status window";
    EXPECT_FALSE(programEnded) << "the program ended: the Return answered the question unseen";
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(stood) << "the question was answered before it could be seen";
    // Cancel keeps everything: the page Alt+N led to, the import, its fill and the changes.
    EXPECT_EQ(testing::CurrentPage(wizard), "EditorPanel");
    EXPECT_EQ(project.GetContent()->GetItemCount(), Items);
    EXPECT_TRUE(project.IsChanged());
    const tolv::P<CDocument> dvd = project.GetDocument(TargetDVDCase);
    ASSERT_FALSE(dvd->m_items.empty());
    const tolv::P<CGraphicDocument> design = dvd->m_items[0]->GetGraphicDocument();
    int rows = 0;
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (const auto* table =
                dynamic_cast<const CGraphicTableContent*>(design->GetElement(i).get()))
            rows = table->GetRowCount();
    }
    EXPECT_EQ(rows, Items + 1) << "the designs do not show the import";
}

void CloseDuringTheSave(CStandAloneWizard& wizard, const std::string& world) {
    wxFrame* frame = wizard.GetFrame();
    auto* title = Named<wxTextCtrl>(frame, "TitleTextCtrl");
    ASSERT_NE(title, nullptr);
    // The import saved, then the title changed: the save that follows has its work.
    ASSERT_TRUE(wizard.SaveProjectTo(wxString::FromUTF8(world + "/work.jekprj")));
    title->SetValue(wxS("Changed before the save"));
    ASSERT_TRUE(testing::WaitFor([&] { return wizard.GetProject()->IsChanged(); }));
    title->SetFocus();
    ASSERT_TRUE(testing::WaitFor(
        [&] { return testing::HasKeyboard(*frame) && wxWindow::FindFocus() == title; }));
    testing::CDisplayTypist user;
    // While the project is saved: the window manager's close.
    CDuringStatus duringTheSave("Saving project", [&] {
        user.Press({{XK_F4, {XK_Alt_L}}}, std::chrono::milliseconds(0));
        user.Wait();
    });
    // Counted, not shown: a question here would be the fault.
    int questions = 0;
    wxTimer look;
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (GtkWidget* shown = ShownMessageBox()) {
            ++questions;
            gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_CANCEL);
        }
    });
    look.Start(20);
    CMainLoop loop;
    const bool programEnded = loop.Run([&] {
        user.Press({{XK_s, {XK_Control_L}}}, std::chrono::milliseconds(0));
    });
    look.Stop();

    EXPECT_TRUE(duringTheSave.ran) << "the save showed no status window";
    EXPECT_TRUE(programEnded) << "the close given during the save was lost";
    EXPECT_EQ(questions, 0);
    const tolv::P<CProject> saved = CProject::NewInstance();
    ASSERT_NO_THROW(saved->Load(wxString::FromUTF8(world + "/work.jekprj")));
    EXPECT_EQ(saved->GetContent()->GetTitle(), wxS("Changed before the save"));
    EXPECT_EQ(saved->GetContent()->GetItemCount(), Items);
}

TEST(InputDuringWorkAnswersNoUnseenQuestionGuiTest, QuitAndReturnDuringTheFillLeaveTheQuestion) {
    if (const char* world = std::getenv(FillWorldVariable)) {
        testing::RunOnImportedContent(world, std::string(world) + "/work.jekprj", Items,
                                      QuitAndReturnDuringTheFill);
        return;
    }
    testing::RunInLongContentWorld(FillWorldVariable, {Items});
}

// A suite of its own: the case ends the program, and CTest runs the suites side by side.
TEST(InputDuringWorkCloseDuringSaveGuiTest, TheCloseCountsAfterTheSave) {
    if (const char* world = std::getenv(SaveWorldVariable)) {
        const std::string folder = world;
        testing::RunOnImportedContent(
            folder, folder + "/work.jekprj", Items,
            [&](CStandAloneWizard& wizard) { CloseDuringTheSave(wizard, folder); });
        return;
    }
    testing::RunInLongContentWorld(SaveWorldVariable, {Items});
}

}  // namespace
}  // namespace jek
