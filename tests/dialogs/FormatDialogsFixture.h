// What the window suites of the formats dialog and the format editor share: the program's
// resources with the canvas view's resource class, a skin with the item pictures, scripted
// prompts, a formats manager over folders of the test's own, and a way to act inside a modal
// dialog once its loop is up.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sstream.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/xml/xml.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/FormatEditorWizard.h"
#include "editor/ViewXmlHandler.h"
#include "formats/FormatsManager.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/model/TestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/wxutil/PictureSkin.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/SkinServices.h"

namespace jek::testing {

inline void LoadFormatResources() {
    static bool handler = false;
    if (!handler) {
        wxXmlResource::Get()->AddHandler(new CViewXmlHandler());
        handler = true;
    }
    LoadProgramResources();
}

// The test skin with a picture per item kind, each asked kind recorded.
class CFormatSkin : public CPictureSkin {
public:
    const wxBitmap* GetItemTypeBitmap(int itemType) override {
        askedKinds.push_back(itemType);
        return &m_kindPicture;
    }
    std::vector<int> askedKinds;

private:
    wxBitmap m_kindPicture{32, 32};
};

// A formats file of the format elements.
inline std::string FormatsXml(const std::string& formats) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\">" + formats +
           "</formats>\n";
}

// A format element with one sheet of the paper id holding an item per type.
inline std::string FormatXml(const std::string& id, const std::string& name,
                             const std::vector<std::string>& items, int sheets = 1,
                             int paperId = 3) {
    std::string xml = "<format id=\"" + id + "\" name=\"" + name + "\">";
    for (int s = 0; s < sheets; ++s) {
        xml += "<sheet wx-format=\"" + std::to_string(paperId) +
               "\" width=\"210\" height=\"297\" orientation=\"Portrait\">";
        int top = 5;
        for (const std::string& item : items) {
            xml += "<item type=\"" + item + "\" top-distance=\"" + std::to_string(top) +
                   "\" left-distance=\"10\"/>";
            top += 140;
        }
        xml += "</sheet>";
    }
    return xml + "</format>";
}

// A manager that read the user file and the standard file of the test's own folders.
class CManagerFiles {
public:
    CManagerFiles(const std::string& userFormats, const std::string& standardFormats)
        : m_user("formats-user"), m_data("formats-data") {
        testsupport::WriteFileBytes(m_user.path("formats.xml"), FormatsXml(userFormats));
        testsupport::WriteFileBytes(m_data.path("formats.xml"), FormatsXml(standardFormats));
        manager = CFormatsManager::Create();
        manager->Init(wxString::FromUTF8(m_data.path()), wxString::FromUTF8(m_user.path()));
    }
    std::string UserFile() const { return testsupport::ReadFileBytes(m_user.path("formats.xml")); }

    tolv::P<CFormatsManager> manager;

private:
    testsupport::TemporaryFolder m_user;
    testsupport::TemporaryFolder m_data;
};

// The main wizard as far as the dialogs use it.
class CHelpHost : public IWizardHost {
public:
    CProject* GetProject() override { return nullptr; }
    void SetChanged(bool) override {}
    void ShowHelp(const wxString& topic) override { topics.push_back(topic.utf8_string()); }
    std::vector<std::string> topics;
};

// The modal dialog of that class that is open, the innermost one; null when none is.
template <typename T>
T* OpenModal() {
    T* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<T*>(window);
        if (dialog && dialog->IsModal()) found = dialog;
    }
    return found;
}

// The polling timers of WhenOpen; a suite's tear-down drops them once no loop runs.
inline std::vector<std::unique_ptr<wxTimer>>& PollingTimers() {
    static std::vector<std::unique_ptr<wxTimer>> timers;
    return timers;
}

// Runs the action on the modal dialog of that class as soon as one is open, looking every 20 ms
// until the waits' deadline. A timer, not a queued call: timers fire in every modal loop.
template <typename T>
void WhenOpen(const std::function<void(T&)>& action) {
    PollingTimers().push_back(std::make_unique<wxTimer>());
    wxTimer* timer = PollingTimers().back().get();
    timer->Bind(wxEVT_TIMER, [timer, deadline = CDeadline(), action](wxTimerEvent&) {
        // A step run from inside a yield could not wait for anything.
        if (InsideYield() && !deadline.Passed()) return;
        T* dialog = OpenModal<T>();
        if (!dialog && !deadline.Passed()) return;
        timer->Stop();
        if (dialog) action(*dialog);
    });
    timer->Start(20);
}

// Ends every modal dialog still open when the hang guard of a loop ends, so that a fault fails
// instead of hanging; lives for a test. A test of many dialogs on a loaded machine can run for
// minutes with every one of them sound: the guard counts from the test's start, as its limit does.
class CModalWatchdog {
public:
    CModalWatchdog() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Check(); });
        m_timer.Start(1000);
    }

private:
    void Check() {
        if (!m_guard.Passed()) return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal()) dialog->EndModal(7);
        }
    }

    CDeadline m_guard{Guard::Loop};
    wxTimer m_timer;
};

// Clicks the button through its own event.
inline void Click(wxWindow* button) {
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// A window suite's base: the resources, the skin with the pictures of its suite, the scripted
// prompts installed, a main wizard for the help and the watchdog.
class CFormatWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadFormatResources();
        AddSkinPictures(skin, {"16x16_NotReadonly.png", "16x16_Readonly.png", "PopupTitle.png"});
        SetSkinServices(&skin);
        SetPrompts(&prompts);
    }
    void TearDown() override {
        Settle();
        PollingTimers().clear();
        SetPrompts(nullptr);
        SetSkinServices(nullptr);
    }

    CFormatSkin skin;
    CScriptedPrompts prompts;
    CHelpHost host;
    CModalWatchdog watchdog;
};

// A format editor over a manager, run on a format with the test's steps inside its loop.
class CEditorRun {
public:
    CEditorRun(CFormatsManager* manager, TargetType target, IWizardHost* host) {
        wizard = new CFormatEditorWizard(host, target, manager);
    }
    ~CEditorRun() { wizard->Destroy(); }
    CEditorRun(const CEditorRun&) = delete;
    CEditorRun& operator=(const CEditorRun&) = delete;

    // Edits the format; the steps run once the loop is up, then the wizard is cancelled unless
    // they ended it.
    bool Edit(const tolv::P<CDocumentFormat>& format, bool isNew,
              const std::function<void(CFormatEditorWizard&)>& steps) {
        WhenOpen<CFormatEditorWizard>([steps](CFormatEditorWizard& open) {
            steps(open);
            if (open.IsModal()) open.EndModal(wxID_CANCEL);
        });
        return wizard->Edit(format, isNew);
    }

    CFormatEditorWizard* wizard;
};

// A format read from its element.
inline tolv::P<CDocumentFormat> ParseFormat(const std::string& xml) {
    wxXmlDocument document;
    wxStringInputStream stream(wxString::FromUTF8(xml));
    EXPECT_TRUE(document.Load(stream));
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->FromXml(document.GetRoot());
    return format;
}

// The ids of the wizard's page list.
inline std::vector<int> PageIds(CFormatEditorWizard& wizard) {
    std::vector<int> ids;
    for (const CWizardPage* page : wizard.GetPages()) ids.push_back(page->GetId());
    return ids;
}

}  // namespace jek::testing
