// What the main window suites share: the real main window with its real pages, on the shipped
// paper formats and themes of the build tree, with scripted prompts, a configuration in memory,
// a recording help and the texts of its menus, tools and buttons.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/tooltip.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppIdentity.h"
#include "app/shell/ZindarexApp.h"
#include "app/wizard/EditorFrame.h"
#include "app/wizard/StandAloneWizard.h"
#include "formats/DocumentFormat.h"
#include "formats/FormatsManager.h"
#include "model/GraphicRectangle.h"
#include "pages/EditorPanel.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

// The main window with a help that records the topics it is asked for, and a switch that makes
// every page change refused.
class CTestMainWindow : public CStandAloneWizard {
public:
    void ShowHelp(const wxString& topic) override { helpTopics.push_back(topic.utf8_string()); }
    bool CanChangePage(int from, int to) override {
        return !refuseChanges && CStandAloneWizard::CanChangePage(from, to);
    }

    std::vector<std::string> helpTopics;
    bool refuseChanges = false;
};

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CZindarexApp::AddResourceHandlers();
        ASSERT_TRUE(CZindarexApp::GetInstance()->LoadXrc());
        wxTheApp->SetAppName(ApplicationName);
        // The shipped formats only: the user's folder is an empty one of the test's own.
        static const std::filesystem::path userFolder =
            std::filesystem::temp_directory_path() / ("mainwindow-" + std::to_string(::getpid()));
        std::filesystem::create_directories(userFolder);
        const CZindarexApp& app = *CZindarexApp::GetInstance();
        CFormatsManager::GetInstance()->Init(app.GetDataFolder().GetPath(),
                                             wxString(userFolder.string()));
        CThemeManager::GetInstance().Load(app.GetThemesFolder());
    }

    void SetUp() override {
        SetPrompts(&prompts);
        wxStringInputStream empty(wxString{});
        config = std::make_unique<wxFileConfig>(empty);
        CZindarexApp::GetInstance()->SetConfig(config.get());
        wizard = MakeWizard();
    }
    void TearDown() override {
        if (wizard) {
            wizard->GetFrame()->Destroy();
            wizard.reset();
        }
        ProcessPendingEvents();
        CZindarexApp::GetInstance()->SetConfig(static_cast<wxConfigBase*>(nullptr));
        SetPrompts(nullptr);
    }

    virtual std::unique_ptr<CTestMainWindow> MakeWizard() {
        return std::make_unique<CTestMainWindow>();
    }

    CProject& Project() { return *wizard->GetProject(); }

    // Uses the target on the standard A4 format that serves it, every item of it holding the
    // element made for it: by default a rectangle, so that the print page has something to
    // print.
    void UseTarget(
        int target, const std::function<tolv::P<CGraphicBase>()>& element = [] {
            return tolv::P<CGraphicBase>(
                new CGraphicRectangle(*wxBLACK_PEN, *wxWHITE_BRUSH, 1.0, 1.0, 10.0, 10.0),
                tolv::adopt);
        }) {
        CDocumentFormat* format =
            CFormatsManager::GetInstance()->FindDefaultFormat(target, wxPAPER_A4);
        ASSERT_NE(format, nullptr) << "target " << target;
        const tolv::P<CDocument> document = Project().GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(format));
        document->m_used = true;
        for (const tolv::P<CItem>& item : document->m_items)
            item->GetGraphicDocument()->Add(element());
        Project().m_targetsChanged = true;
    }

    // Shows the window and goes on with Next up to the first design page, which it answers; null
    // when none came within the first pages.
    CEditorPanel* ShowFirstDesignPage() {
        wizard->ShowWizard();
        for (int page = 0; page < 5; ++page) {
            if (auto* design = dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage())) return design;
            Click(wizard->GetNextButton());
        }
        return dynamic_cast<CEditorPanel*>(wizard->GetCurrentPage());
    }

    // A click on the button, as the toolkit sends it.
    static void Click(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // A menu or tool command arriving at the frame.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(wizard->GetFrame());
        wizard->GetFrame()->ProcessWindowEvent(event);
    }

    // The titles of the entries of the page list.
    std::vector<std::string> EntryTitles() const {
        std::vector<std::string> titles;
        for (int i = 0; i < wizard->GetPageCount(); ++i) {
            titles.push_back(wizard->GetPageInfo(i)->title.utf8_string());
        }
        return titles;
    }

    CScriptedPrompts prompts;
    std::unique_ptr<wxFileConfig> config;
    std::unique_ptr<CTestMainWindow> wizard;
};

}  // namespace jek::testing
