#include "pages/EditorPanelItem.h"

#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/xrc/xmlres.h>

#include "dialogs/DialogResources.h"
#include "editor/Editor.h"
#include "foundation/core/QueryInterface.h"
#include "model/Enumerations.h"
#include "model/GraphicElement.h"
#include "model/PackageLimits.h"
#include "pages/OperationChangeTheme.h"
#include "pages/ThemeFrame.h"
#include "pages/ThemeList.h"
#include "project/ContentFill.h"
#include "project/Item.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "wxutil/FreeMemory.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

CEditorPanelItem::CEditorPanelItem(int targetIndex, wxWindow* parent)
    : CEditorPanel(targetIndex, parent) {
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CEditorPanelItem::OnThemeActivated, this,
         CThemeList::WindowId);
    Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CEditorPanelItem::OnThemeRightClick, this,
         CThemeList::WindowId);
    // The themes page's buttons send button events, the menus menu events: both act.
    for (const auto& type : {wxEVT_MENU, wxEVT_BUTTON}) {
        Bind(type, &CEditorPanelItem::OnEditTheme, this, EditThemeId);
        Bind(type, &CEditorPanelItem::OnChangeThemeCommand, this, ChangeThemeId);
        Bind(type, &CEditorPanelItem::OnNewTheme, this, NewThemeId);
        Bind(type, &CEditorPanelItem::OnToggleDrawMode, this, ToggleDrawModeId);
    }
    Bind(wxEVT_TOGGLEBUTTON, &CEditorPanelItem::OnToggleDrawMode, this, ToggleDrawModeId);
    // Without a chosen theme there is nothing to edit.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) { event.Enable(GetThemeList() && GetSelectedTheme()); },
        EditThemeId);
}

void CEditorPanelItem::CreateExtraControls() {
    wxWindow* holder = FindControl<wxWindow>(this, "PanelThemesList");
    auto* list = new CThemeList(holder);
    // The themes page's list holder comes with the page's buttons under it.
    wxSizer* sizer = holder->GetSizer();
    if (!sizer) {
        sizer = new wxBoxSizer(wxVERTICAL);
        holder->SetSizer(sizer);
    }
    sizer->Insert(0, list, 1, wxEXPAND, 5);
    // Tab reaches the list before the buttons under it.
    list->MoveBeforeInTabOrder(FindControl<wxWindow>(this, "EditThemeButton"));
    FindControl<wxWindow>(this, "EditThemeButton")->SetId(EditThemeId);
    FindControl<wxWindow>(this, "NewThemeButton")->SetId(NewThemeId);
    FindControl<wxWindow>(this, "DrawModeButton")->SetId(ToggleDrawModeId);
    holder->Layout();
    SetThemeList(list);
}

void CEditorPanelItem::SetItem(const tolv::P<CItem>& item) {
    ShowItem(item);
    // A project is one package: every used design's texts count towards its limits.
    GetEditor()->SetPackageCheck([this](const CPackageAdditions& added) {
        if (CProject* project = GetProject()) {
            project->CheckTexts(added);
            return;
        }
        CPackageTexts texts;
        if (const tolv::P<CItemBase> shown = GetCurrentItem())
            texts.Add(*shown->GetGraphicDocument());
        texts.Add(added);
    });
    GetEditor()->SetNewElementPreparation([this](CGraphicElement& element) { Prepare(element); });
    if (const tolv::P<CTheme> theme = item->GetTheme()) {
        GetThemeList()->SelectTheme(*theme);
        GetThemeList()->RefreshTheme(*theme);
    }
}

tolv::P<CItem> CEditorPanelItem::GetItem() const {
    const tolv::P<CItemBase> item = GetCurrentItem();
    if (!item) return {};
    return tolv::mustQueryInterface<CItem>(item.get());
}

void CEditorPanelItem::ChangeTheme(const tolv::P<CTheme>& theme) {
    CEditor& editor = *GetEditor();
    const wxString name =
        SubstKey(TranslateToWx("jek.CEditorPanel.ChangeTheme", "Change theme to \"%THEMENAME%\""),
                 wxS("THEMENAME"), theme->GetName());
    tolv::P<COperationChangeTheme> operation =
        COperationChangeTheme::NewInstance(editor.GetDocument(), name);
    const tolv::P<CItem> item = GetItem();
    operation->SetItem(item);
    operation->SetTheme(theme);
    CProject* project = GetProject();
    if (project) {
        operation->SetContent(project->GetContent());
        // Counted before the theme's design is made: on a long content it would be tables of
        // thousands of rows and hundreds of megabytes, only to be taken back.
        operation->SetFitCheck(
            [project, item](const CThemeItem& design) { project->CheckThemeItem(*item, design); });
    }
    // The operation shows its status while it applies the theme; the check of the texts after
    // it, and the taking back of a theme they could not hold, take a while on a long content
    // too: the same status stays up until they are done.
    bool ran = false;
    try {
        const CStatusDisplay status(nullptr, COperationChangeTheme::StatusText(*theme),
                                    wxS("24x24_Open.png"), false);
        ran = editor.RunGrowingOperation(operation);
    } catch (const CPackageLimitError& refused) {
        if (refused.GetLimit().empty()) throw;
        // What the refused theme made (its design read from the package, and a design made
        // only to be taken back) goes back to the system.
        operation = nullptr;
        GiveBackFreeMemory();
        // Told what the user sees: the theme, the design and the limit, never a text of the
        // theme's design that no page shows.
        wxString message = TranslateToWx(
            "jek.CEditorPanel.ThemeRefused",
            "The theme \"%THEME%\" was not applied to the design \"%DESIGN%\": filled with the "
            "content of the data page (%COUNT% items), the project's file would take more than "
            "%LIMIT%. The design keeps what it showed.");
        ReplaceKey(
            message, wxS("DESIGN"),
            item && item->GetFormat() ? ItemTypeToStr(item->GetFormat()->GetType()) : wxString());
        ReplaceKeyInt(message, wxS("COUNT"), project ? project->GetContent()->GetItemCount() : 0);
        ReplaceKey(message, wxS("LIMIT"), refused.GetLimit());
        // The theme's name last, so that nothing in it is taken for a key.
        ReplaceKey(message, wxS("THEME"), theme->GetDisplayName());
        throw CPackageLimitError(message, refused.GetLimit());
    }
    if (!ran) return;
    editor.ClearSelection(true);
    RefreshElementList(false);
    UpdateUI();
    GetThemeList()->RefreshTheme(*theme);
}

tolv::P<CTheme> CEditorPanelItem::GetSelectedTheme() const {
    const long row = GetFirstSelectedItem(*GetThemeList());
    CThemeManager& manager = CThemeManager::GetInstance();
    if (row < 0 || static_cast<std::size_t>(row) >= manager.GetThemeCount()) return {};
    return manager.GetTheme(static_cast<std::size_t>(row));
}

void CEditorPanelItem::OnThemeActivated(wxListEvent& event) {
    const long row = event.GetIndex();
    CThemeManager& manager = CThemeManager::GetInstance();
    if (row < 0 || static_cast<std::size_t>(row) >= manager.GetThemeCount()) return;
    ChangeTheme(manager.GetTheme(static_cast<std::size_t>(row)));
}

void CEditorPanelItem::OnThemeRightClick(wxListEvent& event) {
    wxMenu menu;
    AppendTextMenuItem(&menu, ChangeThemeId,
                       TranslateToWx("jek.CEditorPanel.ChangeThemeMenu", "Change Theme"));
    PopupPageMenu(GetThemeList(), menu, event.GetPoint());
}

void CEditorPanelItem::OnChangeThemeCommand(wxCommandEvent&) {
    if (const tolv::P<CTheme> theme = GetSelectedTheme()) ChangeTheme(theme);
}

void CEditorPanelItem::OnEditTheme(wxCommandEvent&) {
    if (const tolv::P<CTheme> theme = GetSelectedTheme()) {
        OpenThemeEditor(theme->GetFileName().GetFullPath());
    }
}

void CEditorPanelItem::OnNewTheme(wxCommandEvent&) {
    OpenThemeEditor(wxEmptyString);
}

void CEditorPanelItem::OpenThemeEditor(const wxString& fileName) {
    auto* frame = new CThemeFrame();
    if (!fileName.empty()) frame->Open(fileName);
    frame->Show();
}

void CEditorPanelItem::OnToggleDrawMode(wxCommandEvent&) {
    CEditor& editor = *GetEditor();
    editor.SetModeWord(editor.GetModeWord() == 2 ? 1 : 2);
    editor.Refresh(false);
    if (auto* toggle = dynamic_cast<wxToggleButton*>(FindWindow(ToggleDrawModeId))) {
        toggle->SetValue(editor.GetModeWord() == 2);
    }
}

void CEditorPanelItem::Prepare(CGraphicElement& element) {
    const tolv::P<CItem> item = GetItem();
    CProject* project = GetProject();
    const tolv::P<CContent> content = project ? project->GetContent() : tolv::P<CContent>();
    if (!item || !content) return;
    // A table of contents of this many items takes a second or more to count, fill and lay out.
    constexpr std::int32_t longContentItems = 1000;
    m_filling.reset();
    if (element.GetType() == GraphicTypeTableContent && IsFilledElement(element) &&
        content->GetItemCount() >= longContentItems) {
        m_filling = std::make_unique<CStatusDisplay>(
            nullptr,
            TranslateToWx("jek.CEditorPanel.FillingTable",
                          "Filling the table of contents with the content"),
            wxS("24x24_Open.png"), false);
    }
    // Filled and translated before it is recorded: a new element never shows a placeholder,
    // and one whose texts a save could not write is not inserted at all.
    try {
        project->FillCheckedAddition(element);
    } catch (const CPackageLimitError& refused) {
        m_filling.reset();
        // What the count and a fill taken back held goes back to the system.
        GiveBackFreeMemory();
        if (refused.GetLimit().empty()) throw;
        const wxString where =
            item->GetFormat() ? ItemTypeToStr(item->GetFormat()->GetType()) : wxString();
        wxString message = TranslateToWx("jek.CEditorPanel.InsertRefused",
                                         "The new %ELEMENT% was not inserted into %DESIGN%: "
                                         "filled with the content of the data page (%COUNT% "
                                         "items), it would take more than %LIMIT%.");
        ReplaceKey(message, wxS("ELEMENT"), GraphicTypeToStr(element.GetType()));
        ReplaceKey(message, wxS("DESIGN"), where);
        ReplaceKeyInt(message, wxS("COUNT"), content->GetItemCount());
        ReplaceKey(message, wxS("LIMIT"), refused.GetLimit());
        throw CPackageLimitError(message, refused.GetLimit());
    } catch (...) {
        m_filling.reset();
        throw;
    }
    // Up until the design has painted the new table: the loop comes to this once it is drawn.
    if (m_filling) CallAfter([this] { m_filling.reset(); });
}

void CEditorPanelItem::OnElementAdded(CNotifyEvent& event) {
    // The editor's element-added notification carries the new element, filled already.
    auto* element = static_cast<CGraphicElement*>(event.GetPointer());
    const tolv::P<CItem> item = GetItem();
    CProject* project = GetProject();
    if (!element || !item || !project) return;
    const tolv::P<CContent> content = project->GetContent();
    if (!content) return;
    TranslateMarkedItem(*item);
    if (element->GetType() == GraphicTypeTableContent) UpdateColumnsForContent(*item, *content);
}

}  // namespace jek
