// Page changes of the main window while the toolkit's idle-time updates and the clicks that its
// timers deliver run inside them, with a project of a DVD case and a jewel case whose three
// designs hold tables of contents filled from 1,000 items.
//
// A button pressed by its key clicks from a GLib timer a quarter of a second later. The toolkit
// asks the tool bar for its tools' states in its idle time, and the design page's Paste tool asks
// the clipboard, for whose owner the toolkit waits while GLib's timers fire: Alt+N on a design
// page changed the page there, the page change rebuilt the tool bar, and the toolkit's walk of
// the bar went on through the tools it had freed (the program ended with a segmentation fault
// in the tool bar's update). The pumps inside a page change (the print page's, the content
// fill's and a status frame's) dispatched clicks and keys too, and the change they started ran
// over the one under way: the page area showed two pages, the frame relayed to a page not shown.
//
// Now such a click counts once the update or the operation under way has ended; the tool bar
// is never rebuilt while it is being walked, and its tools are those of the page shown.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/wizard/EditorFrame.h"
#include "app/wizard/StatusFrameDisplay.h"
#include "editor/EditorCommands.h"
#include "model/GraphicTable.h"
#include "pages/ContentPanel.h"
#include "pages/PrintPanel.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/project/LongContent.h"
#include "wxutil/StatusDisplay.h"

// The display's own calls last: its headers define names the program's headers use.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace jek {
namespace {

constexpr std::int32_t Items = 1000;

// The main window, recording how deep page changes nest and whether the tool bar is rebuilt while
// the test walks it.
class CRecordingMainWindow : public testing::CTestMainWindow {
public:
    bool SetPage(int index, bool force) override {
        ++depth;
        deepest = std::max(deepest, depth);
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth};
        return CTestMainWindow::SetPage(index, force);
    }
    void CreateToolbar() override {
        if (walking) ++rebuiltWhileWalked;
        CTestMainWindow::CreateToolbar();
    }
    // Next on the last page would end the program: only counted here.
    bool Exit() override {
        ++exits;
        return false;
    }

    int depth = 0;
    int deepest = 0;
    bool walking = false;
    int rebuiltWhileWalked = 0;
    int exits = 0;
};

class IdleUpdatesDuringPageChangeGuiTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        InstallStatusFrames();
        window = static_cast<CRecordingMainWindow*>(wizard.get());
        // Each design holds a table of contents as the insert command makes it.
        for (const int target : {TargetDVDCase, TargetJewelCase}) {
            UseTarget(target, [] {
                const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
                table->SetSize({100, 50});
                return tolv::P<CGraphicBase>(table);
            });
        }
        testing::SetLongContent(Project(), Items);
        Project().FillFromContent();
    }
    void TearDown() override {
        if (wxTheApp)
            wxTheApp->Unbind(wxEVT_IDLE, &IdleUpdatesDuringPageChangeGuiTest::OnIdle, this);
        SetStatusDisplayProvider(nullptr);
        MainWindowFixture::TearDown();
    }
    std::unique_ptr<testing::CTestMainWindow> MakeWizard() override {
        return std::make_unique<CRecordingMainWindow>();
    }

    // The toolkit's idle-time update of the tool bar, as it walks the bar.
    void WalkToolBar() {
        window->walking = true;
        wizard->GetToolBar()->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
        window->walking = false;
    }

    // While a change runs, in each idle pass of its pumps: the tool bar's idle-time update, and
    // during it, once a change, the click of Next that a timer delivers.
    void OnIdle(wxIdleEvent& event) {
        event.Skip();
        if (!running || inside) return;
        inside = true;
        ++pumped;
        WalkToolBar();
        inside = false;
    }
    void OnToolUpdate(wxUpdateUIEvent& event) {
        event.Skip();
        if (!running || clicked) return;
        clicked = true;
        Click(wizard->GetNextButton());
    }

    void WatchThePumps() {
        wxTheApp->Bind(wxEVT_IDLE, &IdleUpdatesDuringPageChangeGuiTest::OnIdle, this);
        wizard->GetToolBar()->Bind(wxEVT_UPDATE_UI,
                                   &IdleUpdatesDuringPageChangeGuiTest::OnToolUpdate, this);
    }

    // Runs the change with the idle passes of its pumps busy as above; answers whether a click
    // was delivered inside it.
    bool ChangeWithBusyPumps(const std::function<void()>& change) {
        clicked = false;
        pumped = 0;
        window->deepest = 0;
        window->rebuiltWhileWalked = 0;
        running = true;
        change();
        running = false;
        EXPECT_EQ(window->deepest, 1) << "a page change ran inside another";
        EXPECT_EQ(window->rebuiltWhileWalked, 0) << "the tool bar was rebuilt while walked";
        return clicked;
    }

    // The ids of the tools the bar holds, separators left out.
    static std::vector<int> ToolIds(const wxToolBar& tools) {
        std::vector<int> ids;
        for (size_t position = 0; position < tools.GetToolsCount(); ++position) {
            const wxToolBarToolBase* tool = tools.GetToolByPos(static_cast<int>(position));
            if (!tool->IsSeparator()) ids.push_back(tool->GetId());
        }
        return ids;
    }

    // The ids of the tools the current page shows: the project's, then the page's own.
    std::vector<int> ExpectedToolIds() const {
        std::vector<int> ids = {CFrameWizard::NewId, CFrameWizard::OpenId, CFrameWizard::SaveId};
        CWizardPage* page = wizard->GetCurrentPage();
        if (dynamic_cast<CEditorPanel*>(page)) {
            for (const EditorCommand* command :
                 EditorCommandsWhere([](const EditorCommand& c) { return c.tool; }))
                ids.push_back(command->id);
        } else if (dynamic_cast<CPrintPanel*>(page)) {
            ids.push_back(CPrintPanel::CutMarksId);
        }
        return ids;
    }

    // Once everything queued has run: the page area shows the current entry's window alone, the
    // frame relays to the current page, and the tool bar holds the page's tools.
    void ExpectOnePageShown(const std::string& where) {
        SCOPED_TRACE(where);
        testing::Settle();
        const int current = wizard->GetCurrentIndex();
        ASSERT_GE(current, 0);
        const CWizard::CWizardPageInfo* entry = wizard->GetPageInfo(current);
        for (int index = 0; index < wizard->GetPageCount(); ++index) {
            const CWizard::CWizardPageInfo* other = wizard->GetPageInfo(index);
            if (other->window != entry->window) {
                EXPECT_FALSE(other->window->IsShown())
                    << "entry " << index << " shows beside entry " << current;
            }
        }
        EXPECT_TRUE(entry->window->IsShown());
        auto* frame = dynamic_cast<CEditorFrame*>(wizard->GetFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTarget(), static_cast<wxWindow*>(entry->page));
        EXPECT_EQ(ToolIds(*wizard->GetToolBar()), ExpectedToolIds());
    }

    // Presses Alt+N on the display; the keys arrive with the next dispatch.
    static void PressAltN() {
        Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
        const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
        const KeyCode n = XKeysymToKeycode(display, XK_n);
        XTestFakeKeyEvent(display, alt, True, CurrentTime);
        XTestFakeKeyEvent(display, n, True, CurrentTime);
        XTestFakeKeyEvent(display, n, False, CurrentTime);
        XTestFakeKeyEvent(display, alt, False, CurrentTime);
        XSync(display, False);
    }

    CRecordingMainWindow* window = nullptr;
    bool running = false;
    bool inside = false;
    bool clicked = false;
    int pumped = 0;
};

// The crash as the user met it: Alt+N on a design page, the tool bar's idle-time update walking
// the bar while the key's click comes from its timer. A suite of its own beside the page changes
// of the whole window: each fills its tables from the long content, which takes its time on a
// busy machine.
class IdleUpdatesDuringPageChangeByKeyGuiTest : public IdleUpdatesDuringPageChangeGuiTest {};

TEST_F(IdleUpdatesDuringPageChangeByKeyGuiTest,
       AKeysClickDuringTheToolBarsUpdateChangesThePageAfterIt) {
    CEditorPanel* design = ShowFirstDesignPage();
    ASSERT_NE(design, nullptr);
    wxFrame* frame = wizard->GetFrame();
    frame->Raise();
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    testing::Settle();
    const int before = wizard->GetCurrentIndex();
    bool clickedNow = false;
    wizard->GetNextButton()->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        event.Skip();
        clickedNow = true;
    });

    // The keys handled as the main loop handles them (the button starts its timer), then
    // nothing but the tool bar's updates until the click has come.
    PressAltN();
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    const auto deadline = testing::GuardEnd(testing::Guard::Condition);
    int walks = 0;
    while (!clickedNow && std::chrono::steady_clock::now() < deadline) {
        WalkToolBar();
        ++walks;
    }
    ASSERT_TRUE(clickedNow) << "the key never clicked, " << walks << " walks";
    EXPECT_EQ(window->rebuiltWhileWalked, 0) << "the page changed while the bar was walked";
    EXPECT_EQ(window->deepest, 1);

    ASSERT_TRUE(testing::WaitFor([&] { return wizard->GetCurrentIndex() == before + 1; }));
    EXPECT_NE(dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage()), nullptr);
    ExpectOnePageShown("the next design page");
}

// Every page change of the window, from the targets to the last page and back, and opening a
// project behind a status frame: in each idle pass of each pump inside a change, the tool bar is
// walked, and during the first walk Next is clicked. The click counts once the change has ended,
// and leads one page further.
TEST_F(IdleUpdatesDuringPageChangeGuiTest, ClicksInsideThePumpsOfEachChangeCountAfterIt) {
    WatchThePumps();
    const testsupport::TemporaryFolder folder("idle-updates");
    const wxString saved = wxString::FromUTF8(folder.path("long.jekprj"));
    Project().Save(saved);
    wizard->ShowWizard();
    ExpectOnePageShown("start");

    // Next until the last page: the data page's content changed first, so that leaving it fills
    // the tables again.
    bool filled = false;
    int clicks = 0;
    for (int step = 0; step < 12 && wizard->FindNextPage() >= 0; ++step) {
        const int from = wizard->GetCurrentIndex();
        if (!filled && dynamic_cast<CContentPanel*>(wizard->GetCurrentPage())) {
            auto* title = dynamic_cast<wxTextCtrl*>(
                wxWindow::FindWindowByName(wxS("TitleTextCtrl"), wizard->GetFrame()));
            ASSERT_NE(title, nullptr);
            title->SetValue(wxS("A long data disc, again"));
            filled = true;
        }
        const bool clickedInside = ChangeWithBusyPumps([&] { Click(wizard->GetNextButton()); });
        ExpectOnePageShown("Next from entry " + std::to_string(from));
        const int expected = std::min(from + (clickedInside ? 2 : 1), wizard->GetPageCount() - 1);
        EXPECT_EQ(wizard->GetCurrentIndex(), expected) << "Next from entry " << from;
        if (clickedInside) ++clicks;
    }
    // At least the print page's change pumps.
    EXPECT_GT(clicks, 0);
    EXPECT_TRUE(filled);
    ASSERT_EQ(wizard->FindNextPage(), -1);

    // Back to the print page, whose tool bar the change builds with pumps in between.
    ChangeWithBusyPumps([&] { Click(wizard->GetPrevButton()); });
    ExpectOnePageShown("Back to the print page");

    // Opening the saved project shows a status frame and rebuilds the page list.
    prompts.answers.assign(4, wxID_NO);
    prompts.values.push_back(saved);
    const bool clickedInside = ChangeWithBusyPumps([&] { Command(CFrameWizard::OpenId); });
    EXPECT_TRUE(clickedInside) << "the status frame's pumps ran no idle pass";
    ExpectOnePageShown("the opened project");
    EXPECT_EQ(wizard->GetCurrentIndex(), 1) << "the click inside the opening leads on after it";
    EXPECT_EQ(Project().GetContent()->GetItemCount(), Items);
}

}  // namespace
}  // namespace jek
