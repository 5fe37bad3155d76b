/*
 * Drives a wizard dialog with pages that write each contract call into a log, so a test can
 * compare the exact order in which a page change asks, leaves, enters and reports. The pages, the
 * dialog's own hooks and the fixture share that one log, and tests clear it after their setup
 * moves so that it holds just the step under test. Button clicks are mostly sent as events without
 * a modal loop. The tests that need real input or an ending run the wizard modally, with the
 * action queued beforehand and a timer as guard. Two tests read pixels back from the screen.
 */
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/WizardDialog.h"
#include "controls/WizardPage.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Deadline.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using Log = std::vector<std::string>;

// A page that writes every call of the contract into the log.
class RecordingPage : public CWizardPage {
public:
    // The page starts hidden, so a later IsShown tells that the dialog showed it. The log is kept
    // by reference and must outlive the page; the fixture owns it and destroys the wizard in
    // TearDown, before its own members go.
    RecordingPage(wxWindow* parent, const std::string& name, Log& log, bool enabled)
        : m_name(name), m_log(log) {
        Create(parent, wxID_ANY);
        Hide();
        m_pageEnabled = enabled;
        field = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(name));
        new wxStaticText(this, wxID_ANY, wxS("Page ") + wxString::FromUTF8(name),
                         wxPoint(0, 40));
    }
    bool CanLeave(CProject*, int from, int to) override {
        Note("CanLeave " + std::to_string(from) + ">" + std::to_string(to));
        return leaves;
    }
    bool CanEnter(CProject*, int from, int to) override {
        Note("CanEnter " + std::to_string(from) + ">" + std::to_string(to));
        return enters;
    }
    void EnterWithData(CWizardDialog*) override { Note("EnterWithData"); }
    void LeaveWithData(CWizardDialog*) override { Note("LeaveWithData"); }
    void UpdateUI() override { Note("UpdateUI"); }
    void RefreshPage() override { Note("RefreshPage"); }
    void OnPageHiding() override { Note("OnPageHiding"); }
    wxString GetHelpTopic() override { return wxS("topic_") + wxString::FromUTF8(m_name); }

    bool leaves = true;
    bool enters = true;
    wxTextCtrl* field = nullptr;

private:
    void Note(const std::string& call) { m_log.push_back(m_name + "." + call); }
    std::string m_name;
    Log& m_log;
};

// The main wizard as far as a dialog wizard uses it.
class FakeHost : public IWizardHost {
public:
    CProject* GetProject() override { return nullptr; }
    // Counts the calls whatever the flag says, so SetChanged(false) also raises the count.
    void SetChanged(bool) override { ++changes; }
    void ShowHelp(const wxString& topic) override { topics.push_back(topic); }
    std::vector<wxString> topics;
    int changes = 0;
};

// Pages "A", "B", ... one per flag, enabled as the flag says.
class TestWizard : public CWizardDialog {
public:
    TestWizard(IWizardHost* host, Log& log, const std::vector<bool>& enabled)
        : CWizardDialog(wxS("Wizard"), wxSize(520, 400), host, wxS("wizard")), m_log(log) {
        CreateControls();
        for (std::size_t i = 0; i < enabled.size(); ++i) {
            auto* page = new RecordingPage(this, std::string(1, char('A' + i)), log, enabled[i]);
            page->SetOwner(this);
            pages.push_back(page);
            // The base class works on m_pages, while the typed list gives tests the pages'
            // switches and fields. Both hold the same pointers in the same order, so an index
            // means the same page in either.
            m_pages.push_back(page);
        }
    }
    void OnPageEntered(int index) override { m_log.push_back("entered " + std::to_string(index)); }
    void OnPageLeft(int index) override { m_log.push_back("left " + std::to_string(index)); }
    void OnPageChanged(int index) override { m_log.push_back("changed " + std::to_string(index)); }

    std::vector<RecordingPage*> pages;

private:
    Log& m_log;
};

class WizardDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::LoadProgramResources();
        testing::AddSkinPictures(skin, {"PopupTitle.png"});
        SetSkinServices(&skin);
    }
    // Destroy defers the deletion of a top-level window to the event loop, so the events are
    // settled before the skin services are withdrawn. The skin is a member of the fixture, and the
    // global pointer must not outlast it.
    void TearDown() override {
        if (wizard) wizard->Destroy();
        testing::Settle();
        SetSkinServices(nullptr);
    }
    // Overwrites the pointer that TearDown destroys. A test that makes several wizards has to
    // destroy the previous one itself and reset the pointer, as the loops below do.
    TestWizard& Make(const std::vector<bool>& enabled) {
        wizard = new TestWizard(&host, log, enabled);
        return *wizard;
    }
    // Handles the click synchronously through the button's own event chain, so the result can be
    // checked on the next line and the wizard need not be shown.
    static void Click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // Runs the wizard modally; the action runs once the modal loop is up. A wizard that is still
    // open when the hang guard of a loop ends is ended with an odd code, so a fault fails instead
    // of hanging.
    bool RunWith(const std::function<void()>& action) {
        wxTimer watchdog;
        // EndModal is valid only while the dialog is modal, hence the check. The 7 differs from
        // wxID_OK and wxID_CANCEL, so a return code tells a timeout from a real ending.
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (wizard->IsModal()) wizard->EndModal(7);
        });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        // Queued before Run, because Run blocks until the dialog ends; the modal loop then picks
        // the action up.
        wizard->CallAfter(action);
        return wizard->Run();
    }
    // What the screen shows of the wizard on its first page.
    static wxImage ShownImage(TestWizard& w) {
        w.SetPage(0);
        w.Show();
        testing::Settle();
        return testing::ScreenImage(w);
    }
    // Matches whole entries, so a call with indices must be given with them, as in "A.CanLeave
    // 0>1".
    bool Called(const std::string& call) const {
        return std::find(log.begin(), log.end(), call) != log.end();
    }

    testing::CPictureSkin skin;
    FakeHost host;
    Log log;
    TestWizard* wizard = nullptr;
    wxUIActionSimulator sim;
};

// The current index is -1 before the first change, so there is no page to leave, and the new page
// is not asked whether it may be entered either.
TEST_F(WizardDialogTest, TheFirstChangeAsksNoPageAndEntersInOrder) {
    TestWizard& w = Make({true, true});
    EXPECT_EQ(w.GetCurrentIndex(), -1);
    EXPECT_TRUE(w.SetPage(0));
    EXPECT_EQ(log, (Log{"A.EnterWithData", "A.UpdateUI", "A.RefreshPage", "entered 0",
                        "changed 0"}));
    EXPECT_TRUE(w.pages[0]->IsShown());
}

// Both questions come before the first step that alters anything, so a refusal can still keep the
// old page intact. The dialog's own hooks follow the page's calls on each side, and "changed"
// closes the sequence.
TEST_F(WizardDialogTest, AChangeLeavesTheOldPageAndEntersTheNewOneInOrder) {
    TestWizard& w = Make({true, true});
    w.SetPage(0);
    log.clear();
    EXPECT_TRUE(w.SetPage(1));
    EXPECT_EQ(log, (Log{"A.CanLeave 0>1", "B.CanEnter 0>1", "A.LeaveWithData", "A.OnPageHiding",
                        "left 0", "B.EnterWithData", "B.UpdateUI", "B.RefreshPage", "entered 1",
                        "changed 1"}));
    EXPECT_FALSE(w.pages[0]->IsShown());
    EXPECT_TRUE(w.pages[1]->IsShown());
}

// Success with an empty log: the page is neither asked nor entered again, so its data is not
// loaded a second time.
TEST_F(WizardDialogTest, SetPageToTheCurrentIndexCallsNothing) {
    TestWizard& w = Make({true, true});
    w.SetPage(1);
    log.clear();
    EXPECT_TRUE(w.SetPage(1));
    EXPECT_TRUE(log.empty());
}

TEST_F(WizardDialogTest, SetPageRefusesAnIndexOutsideTheList) {
    TestWizard& w = Make({true, true});
    // The current index is -1 here too, so the range has to be checked before the shortcut for an
    // unchanged index; otherwise this call would return true.
    EXPECT_FALSE(w.SetPage(-1));
    w.SetPage(0);
    log.clear();
    // With two pages the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 5}) {
        EXPECT_FALSE(w.SetPage(index)) << index;
        EXPECT_EQ(w.GetCurrentIndex(), 0);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(WizardDialogTest, ARefusingPageKeepsTheDialogWhereItIs) {
    struct Case {
        bool leaves, enters;
    };
    // In the first case A refuses and B must not even be asked. In the second A agrees, B is asked
    // and refuses. That is why the expected value for "B.CanEnter 0>1" equals c.leaves.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        TestWizard& w = Make({true, true});
        w.SetPage(0);
        w.pages[0]->leaves = c.leaves;
        w.pages[1]->enters = c.enters;
        log.clear();
        Click(w.GetNextButton());
        EXPECT_EQ(w.GetCurrentIndex(), 0);
        EXPECT_FALSE(Called("A.LeaveWithData"));
        EXPECT_FALSE(Called("B.EnterWithData"));
        EXPECT_EQ(Called("B.CanEnter 0>1"), c.leaves);
        wizard->Destroy();
        wizard = nullptr;
    }
}

// From page 0 Next passes over 1 and lands on 2, and Back returns from 2 to 0. The log is not
// cleared, so the last check covers both moves.
TEST_F(WizardDialogTest, NextAndBackSkipADisabledPage) {
    TestWizard& w = Make({true, false, true});
    w.SetPage(0);
    EXPECT_FALSE(w.GetPrevButton()->IsEnabled());
    Click(w.GetNextButton());
    EXPECT_EQ(w.GetCurrentIndex(), 2);
    EXPECT_TRUE(w.GetPrevButton()->IsEnabled());
    Click(w.GetPrevButton());
    EXPECT_EQ(w.GetCurrentIndex(), 0);
    EXPECT_FALSE(Called("B.EnterWithData"));
}

// Index 1 has a page before it, but that one is disabled, so Back has no target. From 2 it has
// one, page 1.
TEST_F(WizardDialogTest, BackIsOffOnTheFirstEnabledPage) {
    TestWizard& w = Make({false, true, true});
    w.SetPage(1);
    EXPECT_FALSE(w.GetPrevButton()->IsEnabled());
    w.SetPage(2);
    EXPECT_TRUE(w.GetPrevButton()->IsEnabled());
}

TEST_F(WizardDialogTest, NextReadsFinishOnlyOnTheLastEnabledPageOfTwoOrMore) {
    struct Case {
        std::vector<bool> enabled;
        int page;
        const wxChar* next;
    };
    // In the third case page 1 reads Finish although page 2 follows, since page 2 is disabled. In
    // the fourth page 0 keeps Next because page 2 is still enabled. A lone page keeps Next as
    // well.
    const Case cases[] = {
        {{true, true}, 0, wxS("&Next >>")},
        {{true, true}, 1, wxS("&Finish")},
        {{true, true, false}, 1, wxS("&Finish")},
        {{true, false, true}, 0, wxS("&Next >>")},
        {{true}, 0, wxS("&Next >>")},
    };
    for (const Case& c : cases) {
        TestWizard& w = Make(c.enabled);
        w.SetPage(c.page);
        EXPECT_EQ(w.GetNextButton()->GetLabel(), c.next) << c.page;
        EXPECT_EQ(w.GetPrevButton()->GetLabel(), wxS("<< &Back"));
        wizard->Destroy();
        wizard = nullptr;
    }
}

TEST_F(WizardDialogTest, FinishCommitsTheLastPageWithoutAskingIt) {
    TestWizard& w = Make({true, true});
    const bool finished = RunWith([&] {
        // Clearing the log after the move leaves only what Finish causes. The expected log has no
        // CanLeave and no "changed", as no other page follows.
        w.SetPage(1);
        log.clear();
        const wxButton* next = w.GetNextButton();
        // The simulator takes screen coordinates, so the button's centre is converted. The click
        // is real input and is handled by the modal loop after this action has returned.
        sim.MouseMove(next->ClientToScreen(wxPoint(next->GetSize().x / 2, next->GetSize().y / 2)));
        sim.MouseClick();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(log, (Log{"B.LeaveWithData", "B.OnPageHiding", "left 1"}));
}

TEST_F(WizardDialogTest, QuitEscAndTheCloseBoxEndWithoutTouchingThePage) {
    const std::vector<std::function<void(TestWizard&)>> endings = {
        [](TestWizard& w) { Click(w.GetQuitButton()); },
        [this](TestWizard& w) {
            // A simulated key goes to the focused window, so the focus is put inside the dialog
            // and settled before Esc is sent.
            w.pages[0]->field->SetFocus();
            testing::Settle();
            sim.Char(WXK_ESCAPE);
        },
        [](TestWizard& w) { w.Close(); },
    };
    for (std::size_t i = 0; i < endings.size(); ++i) {
        TestWizard& w = Make({true, true});
        log.clear();
        EXPECT_FALSE(RunWith([&] { endings[i](w); })) << i;
        // Separates a real cancel from a timeout, which would leave 7 here.
        EXPECT_EQ(w.GetReturnCode(), wxID_CANCEL) << i;
        EXPECT_FALSE(Called("A.CanLeave 0>1")) << i;
        EXPECT_FALSE(Called("A.LeaveWithData")) << i;
        wizard->Destroy();
        wizard = nullptr;
        // Lets the old dialog go before the next one is opened and needs the keyboard.
        testing::Settle();
    }
}

TEST_F(WizardDialogTest, F1ShowsTheCurrentPagesTopicThroughTheMainWizard) {
    TestWizard& w = Make({true, true});
    RunWith([&] {
        w.SetPage(1);
        w.pages[1]->field->SetFocus();
        testing::Settle();
        sim.Char(WXK_F1);
        // The key arrives through the window system, so the topic appears only after events have
        // run. Quitting before that would end the loop without it.
        testing::WaitFor([&] { return !host.topics.empty(); });
        Click(w.GetQuitButton());
    });
    EXPECT_EQ(host.topics, std::vector<wxString>{wxS("topic_B")});
}

TEST_F(WizardDialogTest, TheDialogHasNoProjectAndIgnoresChanges) {
    TestWizard& w = Make({true, true});
    // TestWizard makes itself the owner of its pages, so the change goes to the dialog and is not
    // passed on to the host.
    w.pages[0]->SetChanged(true);
    EXPECT_EQ(host.changes, 0);
    EXPECT_EQ(w.pages[0]->GetProject(), nullptr);
    Click(w.GetHelpButton());
    EXPECT_TRUE(host.topics.empty());  // no page is current yet
    w.SetPage(0);
    Click(w.GetHelpButton());
    EXPECT_EQ(host.topics, std::vector<wxString>{wxS("topic_A")});
}

TEST_F(WizardDialogTest, APageHostedByTheMainWizardMarksItsChanges) {
    TestWizard& w = Make({true});
    // Replaces the dialog as owner, so the same call now reaches the host and is counted.
    w.pages[0]->SetOwner(&host);
    w.pages[0]->SetChanged(false);
    EXPECT_EQ(host.changes, 1);
}

// Saves what the wizard shows for a look by eye; the header picture must have reached the screen.
TEST_F(WizardDialogTest, Screenshot) {
    TestWizard& w = Make({true, true});
    // The check below adds the distances of red and blue at one header pixel. A pixel of (50, 79,
    // 130) gives 7 + 4 = 11 and passes, while white gives 212 + 129 = 341 and fails.
    const wxImage image = ShownImage(w);
    image.SaveFile(wxS("/tmp/controls-wizard.png"), wxBITMAP_TYPE_PNG);
    // The dark blue left end of "PopupTitle.png" (43, 79, 126).
    EXPECT_LT(std::abs(image.GetRed(4, 4) - 43) + std::abs(image.GetBlue(4, 4) - 126), 20);
    w.Hide();
}

// The header shows the title: the picture alone has no light pixels left of its bar.
TEST_F(WizardDialogTest, TheHeaderShowsTheTitle) {
    TestWizard& w = Make({true, true});
    const wxImage image = ShownImage(w);
    // A pixel counts when all three channels exceed 200, which the bar's dark blue cannot reach.
    // More than 30 of the 7600 pixels examined must be that light.
    int light = 0;
    for (int y = 0; y < 38; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200)
                ++light;
        }
    }
    EXPECT_GT(light, 30);
    w.Hide();
}

}  // namespace
}  // namespace jek
