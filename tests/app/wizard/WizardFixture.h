// What the wizard suites share: pages that record every call the wizard makes of them and refuse
// when told to, a wizard that records its window operations and the title it would show, scripted
// prompts, and a configuration in memory standing for the application's.
#pragma once

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/Wizard.h"
#include "controls/WizardPage.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

using Log = std::vector<std::string>;

// A page that appends its calls to a log shared with the wizard and other pages, as
// "a.CanLeave(0,1)" or "a.Enter". It holds the log by reference, so the log has to outlive any
// call made to the page.
class CRecordingPage : public CWizardPage {
public:
    CRecordingPage(wxWindow* parent, std::string name, Log& log)
        : m_name(std::move(name)), m_log(log) {
        Create(parent, wxID_ANY);
    }

    // The call is recorded before the decision, so a refusal shows in the log too. With
    // leavesAllowed 1 the first call passes and the second is refused; -1 is never counted down.
    bool CanLeave(CProject* project, int from, int to) override {
        Record("CanLeave", from, to, project);
        if (leavesAllowed == 0) return false;
        if (leavesAllowed > 0) --leavesAllowed;
        return true;
    }
    bool CanEnter(CProject* project, int from, int to) override {
        Record("CanEnter", from, to, project);
        return mayEnter;
    }
    void Leave(CProject* project) override {
        Record("Leave", project);
        // Checked first because calling an empty std::function throws.
        if (onLeave) onLeave(project);
    }
    void Enter(CProject* project) override { Record("Enter", project); }
    wxString GetHelpTopic() override { return wxString::FromUTF8("topic-" + m_name); }

    // How many more times the page may be left: -1 always, 0 never.
    int leavesAllowed = -1;
    bool mayEnter = true;
    std::function<void(CProject*)> onLeave;

private:
    // The project is checked in every recorded call; EXPECT only reports a null one and lets the
    // test go on.
    void Record(const char* call, CProject* project) {
        m_log.push_back(m_name + "." + call);
        EXPECT_NE(project, nullptr) << m_log.back();
    }
    void Record(const char* call, int from, int to, CProject* project) {
        m_log.push_back(m_name + "." + call + "(" + std::to_string(from) + "," +
                        std::to_string(to) + ")");
        EXPECT_NE(project, nullptr) << m_log.back();
    }

    std::string m_name;
    Log& m_log;
};

// The title is what the main window would show: the path or "unnamed", " *" when changed.
class CTestWizard : public CWizard {
public:
    explicit CTestWizard(Log& log) : CWizard(0), m_log(log) {}

    wxFrame* GetFrame() override { return frame; }
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok&) override { return {}; }
    // With an empty path and a changed project the title becomes "unnamed *".
    void UpdateTitle() override {
        ++titleUpdates;
        m_log.push_back("UpdateTitle");
        const CProject* project = GetProject();
        title = (project->m_path.empty() ? wxString(wxS("unnamed")) : project->m_path) +
                (project->IsChanged() ? wxS(" *") : wxS(""));
    }
    // Logged before the hook runs, so that whatever the hook records comes after it. Without a
    // hook the page list stays as it is.
    void RebuildPages() override {
        m_log.push_back("RebuildPages");
        if (rebuild) rebuild();
    }

    wxFrame* frame = nullptr;
    int titleUpdates = 0;
    wxString title;
    std::function<void()> rebuild;

private:
    Log& m_log;
};

class WizardFixture : public ::testing::Test {
protected:
    // Runs once per suite; the handlers have to be there before the resources are used to build
    // windows.
    static void SetUpTestSuite() {
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(CZindarexApp::GetInstance()->LoadXrc());
    }

    // The configuration is read from an empty string, so each test starts without settings and
    // leaves the user's own alone.
    void SetUp() override {
        SetPrompts(&prompts);
        wxStringInputStream empty(wxString{});
        config = std::make_unique<wxFileConfig>(empty);
        CZindarexApp::GetInstance()->SetConfig(config.get());
        frame = new wxFrame(nullptr, wxID_ANY, wxS("pages"));
        wizard = std::make_unique<CTestWizard>(log);
        wizard->frame = frame;
    }
    // The wizard goes first, while the frame and pages it points to still exist. The application
    // lets go of the configuration before the fixture's member is destroyed.
    void TearDown() override {
        wizard.reset();
        frame->Destroy();
        CZindarexApp::GetInstance()->SetConfig(static_cast<wxConfigBase*>(nullptr));
        SetPrompts(nullptr);
    }

    // The frame owns the page; the caller gets a plain pointer. The page is its own window here,
    // so there is no notebook and the tab index is -1.
    CRecordingPage* NewPage(const std::string& name) {
        auto* page = new CRecordingPage(frame, name, log);
        wizard->AddPage(page, page, nullptr, -1, wxString::FromUTF8("title " + name),
                        wxString::FromUTF8("hint " + name), wxString::FromUTF8("sub " + name));
        return page;
    }
    // Makes the entry current and forgets the calls that took.
    void StartAt(int index) {
        // A failed ASSERT returns from this helper only: the calling test goes on, with the log
        // not cleared.
        ASSERT_TRUE(wizard->SetPage(index, false));
        log.clear();
        wizard->titleUpdates = 0;
    }

    Log log;
    CScriptedPrompts prompts;
    std::unique_ptr<wxFileConfig> config;
    wxFrame* frame = nullptr;
    std::unique_ptr<CTestWizard> wizard;
};

}  // namespace jek::testing
