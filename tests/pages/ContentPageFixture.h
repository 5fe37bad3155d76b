// What the content page's suites share: the program's resources, a skin with the page's
// pictures, scripted prompts, and a wizard host that records what the page asks of it and hands
// out the disc and the content provider the test chose.
#pragma once

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ResourceControls.h"
#include "media/disc/Ferrok.h"
#include "pages/ContentPanel.h"
#include "pages/ProjectHost.h"
#include "project/Content.h"
#include "project/ContentProvider.h"
#include "project/Project.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/SkinServices.h"

namespace jek::testing {

// The main wizard as far as the content page uses it.
class CRecordingHost : public IProjectHost {
public:
    CProject* GetProject() override { return project.get(); }
    void SetChanged(bool changed) override { changedCalls.push_back(changed); }
    void ShowHelp(const wxString& topic) override { topics.push_back(topic.utf8_string()); }
    tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& drives) override {
        ++discPrompts;
        return insertDisc ? insertDisc(drives) : tolv::P<CFerrokDisc>();
    }
    IContentProvider* GetContentProvider() override { return provider; }

    tolv::P<CProject> project = CProject::NewInstance();
    std::vector<bool> changedCalls;
    std::vector<std::string> topics;
    int discPrompts = 0;
    // What the prompt answers; none when unset.
    std::function<tolv::P<CFerrokDisc>(CFerrok&)> insertDisc;
    IContentProvider* provider = nullptr;
};

// A content provider of a fixed project.
class CFixedProvider : public IContentProvider {
public:
    std::int32_t GetContentType() override { return type; }
    const wchar_t* GetProjectName() override { return name; }
    const wchar_t* GetTitle() override { return L"Provided"; }
    const wchar_t* GetSubTitle() override { return L"Sub"; }
    std::int32_t GetItemCount() override { return 2; }
    void Reserved() override {}
    const wchar_t* GetItemTitle(std::int32_t index) override {
        return index == 0 ? L"One" : L"Two";
    }
    const wchar_t* GetItemFileName(std::int32_t) override { return L""; }
    const wchar_t* GetItemDisplayFileName(std::int32_t index) override {
        return index == 0 ? L"one.txt" : L"two.txt";
    }
    double GetItemDuration(std::int32_t) override { return 61; }
    std::int64_t GetItemSize(std::int32_t) override { return 4096; }

    const wchar_t* name = L"Holiday";
    std::int32_t type = ContentData;
};

// A content provider of a data project of many items, each titled as `title` makes it.
class CItemsProvider : public IContentProvider {
public:
    std::int32_t GetContentType() override { return ContentData; }
    const wchar_t* GetProjectName() override { return L"Archive"; }
    const wchar_t* GetTitle() override { return L"Archive"; }
    const wchar_t* GetSubTitle() override { return L""; }
    std::int32_t GetItemCount() override { return count; }
    void Reserved() override {}
    const wchar_t* GetItemTitle(std::int32_t index) override { return Keep(title(index)); }
    const wchar_t* GetItemFileName(std::int32_t) override { return L""; }
    const wchar_t* GetItemDisplayFileName(std::int32_t index) override {
        return Keep(L"file" + std::to_wstring(index) + L".dat");
    }
    double GetItemDuration(std::int32_t) override { return 0; }
    std::int64_t GetItemSize(std::int32_t index) override { return 1024 * std::int64_t(index + 1); }

    std::int32_t count = 0;
    std::function<std::wstring(std::int32_t)> title = [](std::int32_t index) {
        return L"Item " + std::to_wstring(index + 1);
    };

private:
    // The importer reads each text before it asks for the next.
    const wchar_t* Keep(std::wstring text) {
        m_text = std::move(text);
        return m_text.c_str();
    }
    std::wstring m_text;
};

// The test skin with the page's pictures; rich-text buffers are copies of their source, so that
// the designs' texts keep what they are given.
class CContentSkin : public CPictureSkin {
public:
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer* source) override {
        return source ? std::make_unique<wxRichTextBuffer>(*source)
                      : std::make_unique<wxRichTextBuffer>();
    }
};

// A page in a frame of its own, adopted by the recording host.
class CContentPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadProgramResources();
        AddSkinPictures(skin, {"16x16_Import.png", "16x16_up.png", "16x16_Down.png",
                               "16x16_Disc.png", "24x24_FreeDB.png"});
        SetSkinServices(&skin);
        SetPrompts(&prompts);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("content"), wxDefaultPosition, wxSize(760, 560));
        page = new CContentPanel(frame);
        page->SetOwner(&host);
        frame->Show();
        Settle();
    }
    void TearDown() override {
        frame->Destroy();
        Settle();
        SetPrompts(nullptr);
        SetSkinServices(nullptr);
    }

    // Sends the update request of that control's id to the page; whether it enables it.
    bool Enabled(const char* name) {
        wxUpdateUIEvent event(wxXmlResource::GetXRCID(name));
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
        return event.GetEnabled();
    }
    // Chooses the command of that control's id as its button does.
    void Press(const char* name) { Press(wxXmlResource::GetXRCID(name)); }
    void Press(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
    }
    // The key pressed in the window with the modifiers (wxMOD_SHIFT, wxMOD_CONTROL), as the
    // toolkit delivers it.
    static void PressKey(wxWindow* window, int code, int modifiers = wxMOD_NONE) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
        Settle();
    }
    // The page entered with a data content of that many files ("file 00000.txt", ...), its grid
    // shown with the cursor on the first Filename cell and the keyboard there, for typing
    // through the display; null where the grid did not come so.
    wxGrid* EnterDataContent(int items) {
        CContent& content = *host.project->GetContent();
        content.SetContentType(ContentData);
        for (int i = 0; i < items; ++i) {
            const tolv::P<CContentItem> item = CContentItem::NewInstance();
            item->SetDisplayFileName(wxString::Format(wxS("file %05d.txt"), i));
            item->SetPresent(DataDisplayFilename, true);
            content.AddItem(item);
        }
        page->Enter(host.project.get());
        wxGrid* grid = page->GetGrid();
        if (grid->GetNumberRows() != items ||
            page->GetTable()->GetColumnType(0) != DataDisplayFilename)
            return nullptr;
        frame->Raise();
        grid->SetGridCursor(0, 0);
        grid->GetGridWindow()->SetFocus();
        return WaitFor([&] { return frame->IsActive(); }) ? grid : nullptr;
    }
    // Picks the type's radio button as a click does.
    void PickType(const char* name) {
        auto* radio = FindControl<wxRadioButton>(page, name);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->ProcessWindowEvent(event);
    }
    std::vector<std::string> GridColumn(int col) {
        std::vector<std::string> values;
        wxGrid* grid = page->GetGrid();
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            values.push_back(grid->GetCellValue(row, col).utf8_string());
        }
        return values;
    }
    std::vector<std::string> ColumnLabels() {
        std::vector<std::string> labels;
        wxGrid* grid = page->GetGrid();
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            labels.push_back(grid->GetColLabelValue(col).utf8_string());
        }
        return labels;
    }

    CContentSkin skin;
    CScriptedPrompts prompts;
    CRecordingHost host;
    wxFrame* frame = nullptr;
    CContentPanel* page = nullptr;
};

}  // namespace jek::testing
