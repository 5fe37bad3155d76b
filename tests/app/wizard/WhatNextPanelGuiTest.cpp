// The last page of the wizard: its three entries, entered again and again, and the commands
// that reach the wizard through the page, from its own menu and relayed by the main frame.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <map>
#include <string>

#include "app/wizard/EditorFrame.h"
#include "app/wizard/FrameWizard.h"
#include "pages/WhatNextPanel.h"
#include "tests/app/wizard/WizardFixture.h"

namespace jek {
namespace {

// Counts the project commands instead of running them.
class CCountingWizard : public testing::CTestWizard {
public:
    using CTestWizard::CTestWizard;

    bool SaveProject() override { return Count("SaveProject"); }
    bool NewProject() override { return Count("NewProject"); }
    bool OpenProjectDialog() override { return Count("OpenProjectDialog"); }
    bool Exit() override { return Count("Exit"); }

    std::map<std::string, int> calls;

private:
    bool Count(const char* name) {
        ++calls[name];
        return true;
    }
};

class WhatNextPanelTest : public testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        counting = std::make_unique<CCountingWizard>(log);
        editor = new CEditorFrame(counting.get());
        counting->frame = editor;
        page = new CWhatNextPanel(editor);
        counting->AddPage(page, page, nullptr, -1, wxS("What next?"), wxString(), wxString());
    }
    void TearDown() override {
        editor->Destroy();
        counting.reset();
        WizardFixture::TearDown();
    }

    std::unique_ptr<CCountingWizard> counting;
    CEditorFrame* editor = nullptr;
    CWhatNextPanel* page = nullptr;
};

TEST_F(WhatNextPanelTest, EnteringAgainShowsTheThreeEntriesOnce) {
    struct Expected {
        int id;
        const char* title;
        const char* help;
    };
    const Expected expected[] = {
        {CFrameWizard::SaveId, "Save project", "Save your current project to a file"},
        {CFrameWizard::NewId, "New project", "Start a new project from the beginning"},
        {CFrameWizard::OpenId, "Load project", "Load an existing project from a file"},
    };
    for (int entering = 0; entering < 2; ++entering) {
        page->Enter(counting->GetProject());
        const auto& items = page->GetMenu()->GetItems();
        ASSERT_EQ(items.size(), 3u) << "entered " << entering + 1 << " times";
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->GetId(), expected[i].id);
            EXPECT_EQ(items[i]->GetText().utf8_string(), expected[i].title);
            EXPECT_EQ(items[i]->GetHelpText().utf8_string(), expected[i].help);
            // The pictures come from the skin.
            EXPECT_TRUE(items[i]->GetBitmap().IsOk()) << expected[i].title;
            EXPECT_EQ(items[i]->GetBitmap().GetSize(), wxSize(24, 24)) << expected[i].title;
        }
    }
    EXPECT_EQ(page->GetHelpTopic(), wxS("jek_what_next"));
    EXPECT_EQ(page->GetHintLabel(), nullptr);
    // The menu lies in the resource's holder, under the window name the page gives it.
    EXPECT_EQ(page->GetMenu()->GetName(), wxS("panel"));
    EXPECT_EQ(page->GetMenu()->GetParent()->GetName(), wxS("PrettyMenuPanel"));
}

// The entry's command, as the menu sends it when the user activates the entry.
TEST_F(WhatNextPanelTest, EachEntryAsksTheWizard) {
    page->Enter(counting->GetProject());
    const std::map<int, std::string> commands = {{CFrameWizard::SaveId, "SaveProject"},
                                                 {CFrameWizard::NewId, "NewProject"},
                                                 {CFrameWizard::OpenId, "OpenProjectDialog"}};
    for (const auto& item : page->GetMenu()->GetItems()) {
        page->GetMenu()->OnActivate(item.get());
    }
    std::map<std::string, int> expected;
    for (const auto& [id, call] : commands) expected[call] = 1;
    EXPECT_EQ(counting->calls, expected);
}

// While the page is current, the frame's menu and tool commands reach it first: each of the
// four goes to the wizard once, through the page, and not also through the frame's own
// handler.
TEST_F(WhatNextPanelTest, TheFramesCommandsGoThroughThePageOnce) {
    ASSERT_TRUE(counting->SetPage(0, false));
    editor->SetTarget(page);
    std::map<int, int> atFrame;
    editor->Bind(wxEVT_MENU, [&atFrame](wxCommandEvent& event) { ++atFrame[event.GetId()]; });
    const std::map<int, std::string> commands = {{CFrameWizard::SaveId, "SaveProject"},
                                                 {CFrameWizard::NewId, "NewProject"},
                                                 {CFrameWizard::OpenId, "OpenProjectDialog"},
                                                 {CFrameWizard::ExitId, "Exit"}};
    for (const auto& [id, call] : commands) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(editor);
        editor->ProcessWindowEvent(event);
    }
    std::map<std::string, int> expected;
    for (const auto& [id, call] : commands) expected[call] = 1;
    EXPECT_EQ(counting->calls, expected);
    EXPECT_TRUE(atFrame.empty());
}

// Without a wizard the entries do nothing, and nothing breaks.
TEST_F(WhatNextPanelTest, APageWithoutWizardIgnoresItsEntries) {
    auto* alone = new CWhatNextPanel(editor);
    alone->Enter(nullptr);
    for (const auto& item : alone->GetMenu()->GetItems()) alone->GetMenu()->OnActivate(item.get());
    EXPECT_TRUE(counting->calls.empty());
}

}  // namespace
}  // namespace jek
