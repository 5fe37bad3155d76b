// The windows the program places, on a high-density screen: the toolkit at scale 2 (GDK_SCALE=2)
// on a 3200 x 2000 screen, under openbox and under metacity, with a user at the display. The X
// server, the manager and the user speak the screen's pixels, the toolkit half as many: the Table
// Editor, the text editor, the drive choice and the About box each stand centred on the main
// window from their first frame on, and the text editor of a Table Editor's cell over the cell.
// The program once took the main window's place from the X server in the screen's pixels and
// gave its windows places in the toolkit's from it: they opened pushed into the screen's
// bottom-right corner, over the main window's Next and Quit buttons.
//
// Each case runs this test program again as a process of its own on an X server of its own with
// the manager on it; each manager is a suite of its own.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/wizard/FrameWizard.h"
#include "controls/ModalFrame.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/SelectDriveDialog.h"
#include "editor/Editor.h"
#include "media/disc/Ferrok.h"
#include "model/Matrix.h"
#include "tests/support/WindowManagers.h"

// Last: it brings the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::SScreenRect;
using testsupport::ManagerKind;

constexpr const char* WorldVariable = "VELLUMOR_SCALED_SCREEN_WORLD";
constexpr const char* Screen = "3200x2000x24";
constexpr int Scale = 2;
constexpr int Opens = 2;

class ScaledScreenPlacementGuiTest : public ::testing::TestWithParam<ManagerKind> {
protected:
    void InOwnWorld(const std::function<void()>& steps) {
        testing::InOwnWorld(WorldVariable, Screen, steps, GetParam(), {{"GDK_SCALE", "2"}});
    }
};

// A modal window of the program's opened from its loop, as its menu entry or button opens it:
// the user does not wait for it to close.
std::function<void(CDisplayUser&)> OpenedInTheProgram(std::function<void()> open) {
    return [open](CDisplayUser&) { wxTheApp->CallAfter(open); };
}

TEST_P(ScaledScreenPlacementGuiTest, EveryWindowStandsCentredOnTheMainWindowFromItsFirstFrame) {
    InOwnWorld([] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        testing::CQuitWhenDone quit(*frame);
        // The first design page, a new table chosen, the keyboard on the canvas.
        CEditor* canvas = testing::FirstDesignCanvas(*frame, true);
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(canvas->GetSelectionCount(), 1);
        canvas->SetFocus();
        ASSERT_TRUE(testing::WaitFor([&] { return canvas->IsShownOnScreen(); }));
        ASSERT_TRUE(testing::Settle());
        const Window main = testing::XWindowOf(*frame);

        std::vector<std::string> faults;
        std::thread user([&] {
            CDisplayUser hand;
            const auto keys = [](KeySym key) {
                return [key](CDisplayUser& u) { u.Key(XK_Control_L, key); };
            };
            const auto about = OpenedInTheProgram([frame] {
                wxCommandEvent command(wxEVT_MENU, CFrameWizard::AboutId);
                frame->GetEventHandler()->ProcessEvent(command);
            });
            const auto drives = OpenedInTheProgram([frame] {
                CSelectDriveDialog choice(CFerrok::GetInstance(), frame);
                int index = 0;
                choice.SelectDrive(index);
            });
            // Centred within a pixel of the toolkit's, two of the screen's, either way.
            const auto more = [](int open) { return open <= Opens; };
            const auto opens = [&](const testing::SOpening& way) {
                const std::vector<std::string> wrong =
                    testing::OpenAndClose(hand, main, {way}, more, 2 * Scale);
                faults.insert(faults.end(), wrong.begin(), wrong.end());
            };
            opens({"Table Editor", "Ctrl+E", keys(XK_e)});
            opens({"Select Drive", "its dialog", drives});
            opens({"About Quoravel Vellumor", "its entry", about});

            // The text editor of the Table Editor's first cell, over the cell.
            hand.Key(XK_Control_L, XK_e);
            Window table = None;
            if (!CDisplayUser::Until([&] {
                    table = hand.ShownWindow("Table Editor");
                    return table != None && hand.ActiveWindow() == table;
                })) {
                faults.push_back("the Table Editor did not open with the keyboard");
            } else {
                // The cell's top-left corner on the screen, in the screen's pixels.
                auto corner = std::make_shared<wxPoint>();
                InProgram([corner] {
                    CEditTableDialog* editor = testing::RunningFrame<CEditTableDialog>();
                    CTableCtrl* cells = editor ? editor->GetTableCtrl() : nullptr;
                    const tolv::P<CGraphicTable::CCell> cell =
                        cells ? cells->GetTable()->GetCell(0, 0) : nullptr;
                    if (!cell) return;
                    const CDoubleRect rect = ttm::CMatrix::TransformRect(cells->GetViewMatrix(),
                                                                         cells->GetCellRect(*cell));
                    *corner =
                        cells->ClientToScreen(wxPoint(int(rect.x) + 2, int(rect.y) + 2)) * Scale;
                });
                // The Table Editor takes keys once it has been on screen for the moment to see
                // it.
                CDisplayUser::Until(testing::QuestionsTakeInput);
                hand.Key(NoSymbol, XK_x);
                Window cell = None;
                std::optional<SScreenRect> first;
                if (!CDisplayUser::Until([&] {
                        cell = hand.ShownWindow("Text Editor");
                        return cell != None && (first = hand.Framed(cell));
                    })) {
                    faults.push_back("a letter on the cell opened no editor");
                } else {
                    const bool over = corner->x >= first->x &&
                                      corner->x < first->x + first->width &&
                                      corner->y >= first->y && corner->y < first->y + first->height;
                    std::printf("the cell's editor %s, the cell at %d,%d\n",
                                first->Describe().c_str(), corner->x, corner->y);
                    if (!over)
                        faults.push_back("the cell's editor " + first->Describe() +
                                         " not over the cell at " + std::to_string(corner->x) +
                                         "," + std::to_string(corner->y));
                    CDisplayUser::Until(testing::QuestionsTakeInput);
                    hand.Key(NoSymbol, XK_Escape);
                    CDisplayUser::Until([&] { return !hand.Shown(cell); });
                }
                CDisplayUser::Until([&] { return hand.ActiveWindow() == table; });
                hand.Key(NoSymbol, XK_Escape);
                CDisplayUser::Until([&] { return !hand.Shown(table); });
            }
            // Last: a new text takes the choice from the table.
            opens({"Text Editor", "Ctrl+T", keys(XK_t)});
            wxTheApp->CallAfter([] {
                if (CModalFrame* editor = testing::RunningFrame<CModalFrame>())
                    editor->EndModal(5101);
            });
            quit.Done();
        });
        wxTheApp->OnRun();
        user.join();
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    });
}

INSTANTIATE_TEST_SUITE_P(Openbox, ScaledScreenPlacementGuiTest,
                         ::testing::Values(ManagerKind::Openbox), testsupport::ManagerParamName);
INSTANTIATE_TEST_SUITE_P(Metacity, ScaledScreenPlacementGuiTest,
                         ::testing::Values(ManagerKind::Metacity), testsupport::ManagerParamName);

}  // namespace
}  // namespace jek
