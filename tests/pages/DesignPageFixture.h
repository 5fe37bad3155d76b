// What the suites of the design pages share: the program's resources and pictures, a wizard host
// that counts what the pages ask of it, a frame that hosts a page as the main window does (its
// menus, tools and keys, with commands offered to the page first), pages that record the menus
// they would pop up, and the state of a command as an update pass sees it.
#pragma once

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/EventRelay.h"
#include "controls/WizardHost.h"
#include "controls/WizardPage.h"
#include "editor/DisplayBackend.h"
#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "pages/EditorPanelThemeItem.h"
#include "project/Item.h"
#include "project/Project.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/PictureSkin.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/PendingEvents.h"

namespace jek::testing {

// Called from a namespace-scope initialiser: simulated input needs the X11 backend, and GTK
// would lay its scroll bars over the view.
inline bool PrepareDesignDisplay() {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    PreferX11Backend();
    return true;
}

// The pictures the pages and the theme editor show.
inline void AddDesignPictures(CPictureSkin& skin) {
    AddSkinPictures(skin, {"TableButton.png", "imagebutton.png", "TextButton.png",
                           "BackgroundButton.png", "16x16_Table.png", "16x16_imagebutton.png",
                           "16x16_TextButton.png", "16x16_Fit.png", "16x16_duplicate.png",
                           "16x16_Zoom_All.png", "16x16_Zoom_Plus.png", "16x16_Zoom_Minus.png",
                           "16x16_Zoom_Selection.png", "16x16_New.png", "16x16_Open.png",
                           "16x16_Save.png", "16x16_Save As.png", "16x16_Exit.png"});
}

// The test skin with the small pictures of the seven item kinds, whose rich texts keep their
// content.
class CDesignSkin : public CPictureSkin {
public:
    CDesignSkin() {
        for (int kind = 0; kind < 7; ++kind) {
            wxImage picture(16, 16);
            picture.SetRGB(wxRect(0, 0, 16, 16), static_cast<unsigned char>(30 * kind), 90, 160);
            m_kinds.Add(wxBitmap(picture));
        }
    }
    wxImageList* GetItemTypeImageList() override { return &m_kinds; }
    // Texts keep what they are given.
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer* source) override {
        auto buffer = std::make_unique<wxRichTextBuffer>();
        if (source) buffer->Copy(*source);
        return buffer;
    }

private:
    wxImageList m_kinds{16, 16, true, 7};
};

class CFakeWizardHost : public IWizardHost {
public:
    CProject* GetProject() override { return project.get(); }
    void SetChanged(bool) override { ++changes; }
    void ShowHelp(const wxString& topic) override { help.push_back(topic.utf8_string()); }

    tolv::P<CProject> project = CProject::NewInstance();
    int changes = 0;
    std::vector<std::string> help;
};

// One entry of a menu: its id and its label with the key text; separators have the id
// wxID_SEPARATOR and submenus list their entries after their own.
struct MenuEntry {
    int id;
    std::string label;
    bool operator==(const MenuEntry&) const = default;
};

inline void CollectMenu(const wxMenu& menu, std::vector<MenuEntry>& entries) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        entries.push_back({item->GetId(), item->GetItemLabel().utf8_string()});
        if (item->GetSubMenu()) CollectMenu(*item->GetSubMenu(), entries);
    }
}

inline std::vector<MenuEntry> MenuEntries(const wxMenu& menu) {
    std::vector<MenuEntry> entries;
    CollectMenu(menu, entries);
    return entries;
}

// A menu a page would have popped up.
struct PoppedMenu {
    wxWindow* window;
    wxPoint position;
    std::vector<MenuEntry> entries;
};

// An editing view whose element dialogs the user always cancels.
class CQuietEditor : public CEditor {
public:
    using CEditor::CEditor;
    tolv::P<COperation> EditElement(const tolv::P<CGraphicElement>&) override {
        ++dialogs;
        return {};
    }
    int dialogs = 0;
};

// A page that records its menus instead of showing them; when `choose` is set, the menu answers
// with that entry as the toolkit would, a menu command to the page. Except on theme pages, whose
// editor opens no dialogs of itself, the editor's dialogs are cancelled.
template <class Page>
class TRecordingPage : public Page {
public:
    using Page::Page;

    std::vector<PoppedMenu> popped;
    int choose = wxID_NONE;

protected:
    CEditor* CreateEditor(wxWindow* parent) override {
        if constexpr (std::is_base_of_v<CEditorPanelThemeItem, Page>) {
            return Page::CreateEditor(parent);
        } else {
            return new CQuietEditor(parent);
        }
    }

    void PopupPageMenu(wxWindow* window, wxMenu& menu, const wxPoint& position) override {
        popped.push_back({window, position, MenuEntries(menu)});
        if (choose == wxID_NONE) return;
        wxCommandEvent command(wxEVT_MENU, choose);
        command.SetEventObject(&menu);
        this->GetEventHandler()->ProcessEvent(command);
    }
};

// Hosts one page as the main window does: the page fills the frame, its menus form the menu
// bar, its tools the tool bar, its keys the accelerator table, and commands reach the page first.
class CHostFrame : public wxFrame {
public:
    CHostFrame()
        : wxFrame(nullptr, wxID_ANY, wxS("design"), wxPoint(0, 0), wxSize(1000, 700)) {}

    void Adopt(CWizardPage* page) {
        m_page = page;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        SetSizer(sizer);
        auto* bar = new wxMenuBar;
        page->CreateMenus(bar);
        SetMenuBar(bar);
        wxToolBar* tools = CreateToolBar();
        page->CreatePageMenu(tools);
        tools->Realize();
        page->AddAccelerators(accelerators);
        SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(accelerators.size()),
                                               accelerators.data()));
        Layout();
    }

    std::vector<wxAcceleratorEntry> accelerators;

protected:
    bool TryBefore(wxEvent& event) override {
        if (m_relay.Relay(m_page, false, event)) return true;
        return wxFrame::TryBefore(event);
    }

private:
    CWizardPage* m_page = nullptr;
    CEventRelay m_relay;
};

// What an update pass makes of the command on the window: whether it is enabled (true when no
// handler has a rule) and its text (empty when no handler sets one).
struct CommandState {
    bool enabled;
    std::string text;
};

inline CommandState UpdateState(wxWindow& window, int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
    return {!event.GetSetEnabled() || event.GetEnabled(), event.GetText().utf8_string()};
}

// Records the menu commands that reach the window before its own handlers see them.
class CCommandSpy : public wxEvtHandler {
public:
    CCommandSpy() {
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            ids.push_back(event.GetId());
            event.Skip();
        });
    }
    std::vector<int> ids;
};

// A page of that kind on a host frame with the test skin, scripted prompts and a fake host. The
// suite prepares `item` (an unfolded booklet) and calls ShowPage, which makes the page with the
// target index, lets `show` give it the item, and shows the frame.
template <class PageT>
class TDesignPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadProgramResources();
        AddDesignPictures(skin);
        SetSkinServices(&skin);
        item->SetFormat(CSheetItemFormat::NewInstance(ItemBooklet));
    }
    template <class Show>
    void ShowPage(int targetIndex, Show show) {
        frame = new CHostFrame;
        page = new PageT(targetIndex, frame);
        page->SetOwner(&host);
        page->Create();
        show(*page);
        editor = page->GetEditor();
        frame->Adopt(page);
        frame->Show();
        Settle();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        ProcessPendingEvents();
        SetSkinServices(nullptr);
    }

    CDesignSkin skin;
    CScriptedPrompts prompts;
    CPromptsScope promptsScope{prompts};
    CFakeWizardHost host;
    tolv::P<CItem> item = CItem::NewInstance();
    CHostFrame* frame = nullptr;
    PageT* page = nullptr;
    CEditor* editor = nullptr;
};

}  // namespace jek::testing
