#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

#include "controls/RichTextCtrl.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "tests/controls/TableFixture.h"

namespace jek {
namespace {

using testing::MakeTable;

// The control as the program makes it: the text editor the program installs opens over the cell.
class TableTextEditorTest : public ::testing::Test {
protected:
    void SetUp() override { InstallElementDialogs(); }
    void TearDown() override {
        if (frame) frame->Destroy();
        ProcessPendingEvents();
    }
    // Types the key into the control; once the text editor is open, the steps run on it.
    void TypeWithEditor(int key, const std::function<void(CEditTextDialog&)>& steps) {
        bool done = false;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (done) return;
            for (wxWindow* window : wxTopLevelWindows) {
                auto* editor = dynamic_cast<CEditTextDialog*>(window);
                if (!editor || !editor->IsModalRunning()) continue;
                done = true;
                steps(*editor);
                return;
            }
        });
        poll.Start(200);
        // The key goes where the display sends keys: the frame must have them back. Without a
        // window manager a closed editor can leave them nowhere on a busy machine, so the frame
        // asks for them, as a user's click on it would.
        ASSERT_TRUE(testing::WaitFor([&] {
            if (!frame->IsActive()) frame->Raise();
            return frame->IsActive() && wxWindow::FindFocus();
        })) << "the table's frame has the keys";
        wxUIActionSimulator sim;
        sim.Char(key);
        testing::WaitFor([&] { return done; });
        poll.Stop();
        testing::Settle();
        ASSERT_TRUE(done) << "the text editor opened";
    }

    wxFrame* frame = nullptr;
};

TEST_F(TableTextEditorTest, ALetterOpensTheTextEditorOverTheCellAndOkStoresTheText) {
    frame = new wxFrame(nullptr, wxID_ANY, wxS("table"), wxPoint(0, 0));
    frame->SetClientSize(600, 400);
    auto* ctrl = new CTableCtrl(frame);
    frame->Show();
    testing::Settle();
    ctrl->SetTable(*MakeTable({40, 40}, 2));
    ctrl->SetCurrentCell(1, 0);
    ctrl->SetFocus();
    testing::Settle();
    const CDoubleRect cell = ttm::CMatrix::TransformRect(
        ctrl->GetViewMatrix(), ctrl->GetCellRect(*ctrl->GetTable()->GetCell(0, 1)));
    const wxPoint corner = ctrl->ClientToScreen(wxPoint(int(cell.x), int(cell.y)));

    wxPoint textAt;
    TypeWithEditor('x', [&](CEditTextDialog& editor) {
        textAt = editor.GetTextCtrl()->GetScreenPosition();
        editor.GetTextCtrl()->WriteText(wxS("yz"));
        editor.EndModal(5100);
    });
    EXPECT_NEAR(textAt.x, corner.x - 4, 2);
    EXPECT_NEAR(textAt.y, corner.y - 4, 2);
    ASSERT_TRUE(ctrl->GetTable()->GetCell(0, 1)->GetText());
    EXPECT_EQ(ctrl->GetTable()->GetCell(0, 1)->GetText()->GetText(), wxS("xyz"));

    TypeWithEditor('q', [](CEditTextDialog& editor) { editor.EndModal(5101); });
    EXPECT_EQ(ctrl->GetTable()->GetCell(0, 1)->GetText()->GetText(), wxS("xyz"));
}

}  // namespace
}  // namespace jek
