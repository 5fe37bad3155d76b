#include "app/wizard/WindowWizard.h"

#include <wx/display.h>

#include <algorithm>

#include "app/wizard/EditorFrame.h"
#include "model/Enumerations.h"
#include "pages/EditorPanel.h"
#include "pages/EditorPanelItem.h"
#include "project/Document.h"
#include "project/Item.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WorkArea.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The translated texts of one kind of entry.
struct EntryTexts {
    wxString title;
    wxString hint;
    wxString subtitle;
};

EntryTexts TargetTexts() {
    return {TranslateToWx("jek.CWindowWizard.ChooseTarget", "Choose Target"),
            TranslateToWx("jek.CWindowWizard.ChooseTargetHint",
                          "You can design multiple formats or types of covers. Please select "
                          "which type of cover you want to design, and which paper format you "
                          "want to use."),
            TranslateToWx("jek.CWindowWizard.ChooseTargetSubtitle",
                          "Please choose what you want to design")};
}

EntryTexts DataTexts() {
    return {TranslateToWx("jek.CWindowWizard.EnterData", "Enter Data"),
            TranslateToWx("jek.CWindowWizard.EnterDataHint",
                          "Enter texts that can automatically be placed into your designs. If "
                          "you enter this information (title, subtitle, ...) then it can be "
                          "inserted into your design by the program. You do not have to enter "
                          "all the data if you think it is not necessary."),
            TranslateToWx("jek.CWindowWizard.EnterDataSubtitle",
                          "Enter the title, subtitle and information about the contents")};
}

EntryTexts PrintTexts() {
    return {TranslateToWx("jek.CWindowWizard.Print", "Print"),
            TranslateToWx("jek.CWindowWizard.PrintHint",
                          "You can print each sheet with the print button above it and choose if "
                          "you want to print it colored and/or with cutmarks."),
            TranslateToWx("jek.CWindowWizard.PrintSubtitle", "Print the covers.")};
}

EntryTexts WhatNextTexts() {
    return {TranslateToWx("jek.CWindowWizard.WhatNext", "What next?"),
            TranslateToWx("jek.CWindowWizard.WhatNextHint",
                          "Please choose how you want to continue your work. You can start a new "
                          "design, save the current one or load an existing one from a file."),
            TranslateToWx("jek.CWindowWizard.WhatNextSubtitle", "How do you want to go on?")};
}

// The design hint names the item's type where the translation has "%s"; the translation is
// text, never a format, so any other "%" stays as it is.
EntryTexts DesignTexts(const wxString& typeName) {
    wxString hint = TranslateToWx("jek.CWindowWizard.DesignYourCover",
                                  "Place your images and texts on your cover. You can also add "
                                  "predefined tables with the data that you have entered before.");
    hint.Replace(wxS("%s"), typeName, true);
    return {typeName, hint,
            TranslateToWx("jek.CWindowWizard.DesignYourCoverSubtitle",
                          "Design the cover yourself or choose a theme.")};
}

// Sets the flag for the scope, also when a page's call throws.
class CBusy {
public:
    explicit CBusy(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~CBusy() { m_flag = m_before; }

private:
    bool& m_flag;
    bool m_before;
};

// Keeps the keyboard focus out of a window while its pages are built. A notebook gives the page
// it selects the focus, the first page it is given too, hidden or not: the focus went through
// buttons of hidden pages, and the toolkit reported each losing a focus it never had. A disabled
// window's controls do not take the focus.
class CNoFocusWhileBuilt {
public:
    explicit CNoFocusWhileBuilt(wxWindow* window)
        : m_window(window && window->IsThisEnabled() ? window : nullptr) {
        if (m_window) m_window->Disable();
    }
    ~CNoFocusWhileBuilt() {
        if (m_window) m_window->Enable();
    }
    CNoFocusWhileBuilt(const CNoFocusWhileBuilt&) = delete;
    CNoFocusWhileBuilt& operator=(const CNoFocusWhileBuilt&) = delete;

private:
    wxWindow* m_window;
};

}  // namespace

CWindowWizard::CWindowWizard(int style) : CWizard(style) {}

CWindowWizard::~CWindowWizard() = default;

void CWindowWizard::AddTargetEntry() {
    if (!m_targetPage) return;
    const EntryTexts texts = TargetTexts();
    AddPage(m_targetPage, m_targetPage, nullptr, -1, texts.title, texts.hint, texts.subtitle);
}

void CWindowWizard::RebuildPages() {
    {
        CBusy busy(m_busy);
        const bool notebookPlaced = m_pageArea && m_pageArea->GetItem(m_notebook) != nullptr;
        if (notebookPlaced) m_pageArea->Show(m_notebook, false);
        if (CWizardPage* page = GetCurrentPage()) page->OnPageHiding();
        ClearPages();
        ++m_rebuilds;
        if (m_notebook) {
            m_notebook->Hide();
            m_notebook->DeleteAllPages();
        }
        const CNoFocusWhileBuilt noFocus(m_notebook);

        AddTargetEntry();
        if (m_contentPage) {
            const EntryTexts texts = DataTexts();
            AddPage(m_contentPage, m_contentPage, nullptr, -1, texts.title, texts.hint,
                    texts.subtitle);
        }
        for (int target = 0; target < CProject::TargetCount; ++target) {
            const tolv::P<CDocument> document = m_project->GetDocument(target);
            if (!document || !document->m_used) continue;
            for (const tolv::P<CItem>& item : document->m_items) AddDesignEntry(target, item);
        }
        if (m_printPage) {
            const EntryTexts texts = PrintTexts();
            AddPage(m_printPage, m_printPage, nullptr, -1, texts.title, texts.hint, texts.subtitle);
        }
        if (m_whatNextPage) {
            const EntryTexts texts = WhatNextTexts();
            AddPage(m_whatNextPage, m_whatNextPage, nullptr, -1, texts.title, texts.hint,
                    texts.subtitle);
        }
        if (notebookPlaced) m_pageArea->Show(m_notebook, true);
    }
    LayOutPageArea();
}

void CWindowWizard::LayOutPageArea() {
    // The whole frame: a page's tools may have changed the tool bar's height, and the rows
    // below the page area follow its new size.
    if (m_frame) {
        KeepPageWhole();
        m_frame->Layout();
    } else if (m_pageArea) {
        m_pageArea->Layout();
    }
    PageAreaLaidOut();
}

namespace {

// Forgets the best sizes the windows below measured before they were first shown: a picture
// button measures its label by the screen's settings only once it is realised, and a size kept
// from before left the page's last button cut.
void ForgetBestSizes(wxWindow* window) {
    window->InvalidateBestSize();
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel()) ForgetBestSizes(child);
    }
}

}  // namespace

void CWindowWizard::KeepPageWhole() {
    // The frame's smallest size was chosen for other fonts and widgets; where the desktop's make
    // a page taller, the frame grows (up to the screen's work area) instead of squeezing the
    // buttons below the page to nothing.
    wxSizer* sizer = m_frame ? m_frame->GetSizer() : nullptr;
    if (!sizer) return;
    if (m_shownWindow) ForgetBestSizes(m_shownWindow);
    KeepToolControlsWhole();
    // The notebook of the design pages was made with a small fixed smallest size: it asks for
    // what its shown page needs with the tabs around it, so that the frame holds that page whole.
    // The tabs and borders are the notebook's own reckoning, never the difference between its
    // size and its page's at the moment: a page the notebook had not given its place yet (one
    // made as the page list was rebuilt, before its first show) measured a whole page less, and
    // the frame grew past the user's size by that much.
    if (auto* book = dynamic_cast<wxNotebook*>(m_shownWindow)) {
        if (wxWindow* page = book->GetCurrentPage())
            book->SetMinSize(book->CalcSizeFromPage(page->GetEffectiveMinSize()));
    }
    int needed = m_frame->ClientToWindowSize(sizer->GetMinSize()).GetHeight();
    const wxRect area = wxDisplay(m_frame).GetClientArea();
    if (area.GetHeight() > 0) needed = std::min(needed, area.GetHeight());
    const bool raised = m_frame->GetMinimum().NeedClientHeight(sizer->GetMinSize().GetHeight());
    // Under a window manager the frame can be lower than its smallest size for a while: the
    // toolkit learns the frame's decorations only after it maps the frame, and then keeps the
    // outer height by taking the title bar's height from the page.
    const wxSize size = m_frame->GetSize();
    const bool low =
        size.GetHeight() < needed && !m_frame->IsMaximized() && !m_frame->IsFullScreen();
    if (low) m_frame->SetSize(wxSize(size.GetWidth(), needed));
    if (!raised && !low) return;
    // Grown downwards from where it was placed for its smaller size, the frame could reach past
    // the screen's bottom and hide the very buttons it grew for. Where it stands is taken from the
    // screen, with the manager's frame around it: the toolkit's own rectangle reached past the
    // bottom where the window did not, and a window the user had put in the screen's corner moved
    // by the frame's edge.
    const wxRect frame = FramedRect(*m_frame);
    if (area.GetHeight() > 0 && frame.GetBottom() > area.GetBottom()) {
        const int up =
            frame.GetBottom() - std::max(area.GetBottom(), area.GetTop() + frame.height - 1);
        m_frame->Move(m_frame->GetPosition() - wxPoint(0, up));
    }
}

int CWindowWizard::DesignToolBarWidth() const {
    // Measured on a bar of the same kind that never shows: the design pages' tools are the
    // same on every design page, whichever items the project has.
    auto* tools = new wxToolBar(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                m_toolBar->GetWindowStyle());
    tools->Hide();
    tools->SetToolBitmapSize(m_toolBar->GetToolBitmapSize());
    AddProjectTools(tools);
    CEditorPanel::AddEditingTools(tools);
    tools->Realize();
    const int width = tools->GetBestSize().GetWidth();
    tools->Destroy();
    return width;
}

wxSize CWindowWizard::PagesClientSize() {
    wxSizer* sizer = m_frame ? m_frame->GetSizer() : nullptr;
    if (!sizer || !m_pageArea) return wxDefaultSize;
    // The largest page, as the page area holds it (with the border every page has there).
    wxSize pages(0, 0);
    for (int index = 0; index < GetPageCount(); ++index) {
        const CWizardPageInfo* entry = GetPageInfo(index);
        ForgetBestSizes(entry->page);
        wxSize whole = entry->page->GetWholeSize();
        if (auto* book = dynamic_cast<wxNotebook*>(entry->notebook)) {
            whole = book->CalcSizeFromPage(whole);
        }
        pages.IncTo(whole);
    }
    const int border = 2 * 5;
    m_pageArea->SetMinSize(pages + wxSize(border, border));
    wxSize client = sizer->GetMinSize();
    m_pageArea->SetMinSize(wxSize(0, 0));
    client.IncTo(wxSize(DesignToolBarWidth(), 0));
    return client;
}

wxSize CWindowWizard::FrameClientSize(const FrameExtents* frame) {
    wxSize client = PagesClientSize();
    if (client == wxDefaultSize) return client;
    client.IncTo(m_frame->WindowToClientSize(m_frame->GetMinSize()));
    const wxRect area = wxDisplay(m_frame).GetClientArea();
    if (area.IsEmpty()) return client;
    if (!frame) {
        client.DecTo(m_frame->WindowToClientSize(area.GetSize()));
        return client;
    }
    // The bars around the client area and the manager's frame around the window.
    const wxSize around = NativeSize(*m_frame) - m_frame->GetClientSize() +
                          wxSize((*frame)[0] + (*frame)[1], (*frame)[2] + (*frame)[3]);
    client.DecTo(area.GetSize() - around);
    return client;
}

void CWindowWizard::SizeFrameToPages() {
    const wxSize client = FrameClientSize();
    if (client == wxDefaultSize) return;
    // Set as the client size, which the toolkit keeps when it learns the size of the frame the
    // window manager puts around it (it keeps the outer size otherwise, and the pages lose the
    // title bar's height).
    m_frame->SetClientSize(client);
    // Measured and sized again as it shows, when the pages' controls measure themselves by the
    // screen's settings, with the frame the window manager puts around it, and centred on the
    // work area.
    PlaceOnShow(
        *m_frame,
        [this](const wxSize& framed) {
            const wxRect area = wxDisplay(m_frame).GetClientArea();
            return CentredOn(area, framed, area);
        },
        [this] {
            const FrameExtents frame = ExpectedFrame(*m_frame);
            const wxSize pages = FrameClientSize(&frame);
            if (pages.IsFullySpecified()) m_frame->SetClientSize(pages);
        });
}

void CWindowWizard::KeepToolControlsWhole() {
    if (!m_toolBar) return;
    // The bar is kept as low as its pictures allow; a page's control on it (the print page's
    // check box) would be squeezed below its height: the bar grows by what the control lacks
    // once the toolkit has laid the bar out.
    int lacking = 0;
    for (size_t position = 0; position < m_toolBar->GetToolsCount(); ++position) {
        const wxToolBarToolBase* tool = m_toolBar->GetToolByPos(static_cast<int>(position));
        wxControl* control = tool && tool->IsControl() ? tool->GetControl() : nullptr;
        if (!control || !control->IsShownOnScreen()) continue;
        lacking =
            std::max(lacking, control->GetBestSize().GetHeight() - control->GetSize().GetHeight());
    }
    if (lacking <= 0) return;
    const wxSize min = m_toolBar->GetMinSize();
    m_toolBar->SetMinSize(
        wxSize(min.GetWidth(), std::max(min.GetHeight(), ToolBarMinHeight) + lacking));
}

void CWindowWizard::HideShownWindow(CWizardPageInfo* old) {
    if (old) old->page->OnPageHiding();
    wxWindow* shown = m_shownWindow;
    m_shownWindow = nullptr;
    shown->Unbind(wxEVT_PAINT, &CWindowWizard::OnShownWindowPaint, this);
    shown->Hide();
    if (m_pageArea) {
        m_pageArea->Detach(shown);
        LayOutPageArea();
    }
}

void CWindowWizard::ShowEntry(CWizardPageInfo& entry) {
    m_shownWindow = entry.window;
    if (m_pageArea) m_pageArea->Add(entry.window, 1, wxEXPAND | wxALL, 5);
    entry.window->TransferDataToWindow();
    entry.window->Show();
    LayOutPageArea();
    // Once more when the page's windows are realised and have measured themselves by the
    // screen's settings: a page they make taller grows the frame then.
    m_later.CallAfter([this] { LayOutPageArea(); });
    // And once more after the page is first painted: under a window manager the frame maps
    // later, and the picture buttons measured their labels before they were realised; without
    // this no size change follows and the page's last button stays cut.
    entry.window->Bind(wxEVT_PAINT, &CWindowWizard::OnShownWindowPaint, this);
    entry.page->OnPageShown();
}

void CWindowWizard::OnShownWindowPaint(wxPaintEvent& event) {
    event.Skip();
    if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        window->Unbind(wxEVT_PAINT, &CWindowWizard::OnShownWindowPaint, this);
    }
    // Not while painting: a layout that grows the frame repaints it.
    m_later.CallAfter([this] { LayOutPageArea(); });
}

void CWindowWizard::WhenNoCommandRuns(std::function<void()> work) {
    CallBetweenCommands(m_later, std::move(work));
}

bool CWindowWizard::SetPage(int index, bool force) {
    if (index == m_current && !force) return true;
    // The page change under way has half built the page area, the menus and the tool bar, and
    // holds its entries: one run over it left the area showing two pages, the frame relaying to
    // a page not shown, and after a rebuild of the list its entries freed.
    if (m_changing) return false;
    CBusy changing(m_changing);
    const int oldIndex = m_current;
    const unsigned rebuilds = m_rebuilds;
    if (!CWizard::SetPage(index, false)) return false;

    CBusy busy(m_busy);
    CWizardPageInfo* entry = GetPageInfo(m_current);
    // The old entry while the list is still the one it belongs to; a rebuild has told its page
    // that it hides already, and may have destroyed it.
    CWizardPageInfo* old = rebuilds == m_rebuilds ? GetPageInfo(oldIndex) : nullptr;
    if (oldIndex >= 0) SetActivePanel(nullptr);
    const bool again = entry && entry == old;
    if (m_shownWindow && (!entry || entry->window != m_shownWindow || again)) {
        HideShownWindow(old);
    }
    if (entry) {
        if (!entry->created) {
            entry->created = true;
            entry->page->OnFirstShow();
        }
        CreateMenus();
        CreateToolbar();
        UpdateAccelerators();
        entry->page->RefreshPage();
        SetActivePanel(entry->page);
        UpdateButtons();
        if (m_shownWindow != entry->window) ShowEntry(*entry);
        if (entry->notebook && entry->tabIndex >= 0) {
            entry->notebook->Show();
            // A tab the user chose is being selected already.
            if (!m_tabChanging) entry->notebook->ChangeSelection(entry->tabIndex);
        }
    } else {
        UpdateButtons();
    }
    UpdateSaveMenu();
    if (entry) KeepKeyboardFocus(*entry);
    return true;
}

void CWindowWizard::KeepKeyboardFocus(CWizardPageInfo& entry) {
    // The change may have hidden the window that had the keyboard focus: a control of the old
    // page, or the Back or Next button the new page has no use for. Keys would then reach
    // nothing, so the focus goes into the new page (its first control, or the one last used).
    if (!m_frame) return;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && (focus->IsShownOnScreen() || wxGetTopLevelParent(focus) != m_frame)) return;
    entry.page->SetFocus();
}

void CWindowWizard::OnNotebookPageChanging(wxBookCtrlEvent& event) {
    if (m_busy) return;
    const int tab = event.GetSelection();
    int index = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        const CWizardPageInfo* info = GetPageInfo(i);
        if (info->notebook && info->tabIndex == tab) {
            index = i;
            break;
        }
    }
    bool moved = false;
    if (index >= 0) {
        m_tabChanging = true;
        try {
            moved = SetPage(index, false);
        } catch (...) {
            m_tabChanging = false;
            event.Veto();
            throw;
        }
        m_tabChanging = false;
    }
    if (moved) return;
    event.Veto();
    // The toolkit may have switched already when it asks: the current entry's tab is selected
    // again once the switch is over, the entry's that is current then.
    m_later.CallAfter([this] {
        const CWizardPageInfo* current = GetPageInfo(m_current);
        if (!current || current->notebook != m_notebook || current->tabIndex < 0) return;
        if (m_notebook->GetSelection() != current->tabIndex)
            m_notebook->ChangeSelection(static_cast<size_t>(current->tabIndex));
    });
}

void CWindowWizard::AddDesignEntry(int target, const tolv::P<CItem>& item) {
    const std::int32_t type = item->GetFormat()->GetType();
    const wxString name = ItemTypeToStr(type);
    auto* page = new CEditorPanelItem(target, m_notebook);
    page->Create();
    page->SetItem(item);
    m_notebook->AddPage(page, name, false, type);
    const EntryTexts texts = DesignTexts(name);
    AddPage(m_notebook, page, m_notebook, static_cast<int>(m_notebook->GetPageCount()) - 1,
            texts.title, texts.hint, texts.subtitle);
}

void CWindowWizard::AddProjectTools(wxToolBar* toolBar) const {
    AddToolWithAccelerator(toolBar, 20500,
                           TranslateToWx("jek.CWindowWizard.NewProject", "New project"),
                           SkinToolBitmap("16x16_New.png"), wxS("Ctrl+N"));
    AddToolWithAccelerator(toolBar, 20012,
                           TranslateToWx("jek.CWindowWizard.OpenProject", "Open project"),
                           SkinToolBitmap("16x16_Open.png"), wxS("Ctrl+O"));
    if (GetStyle() != 2) {
        AddToolWithAccelerator(toolBar, 20013,
                               TranslateToWx("jek.CWindowWizard.SaveProject", "Save project"),
                               SkinToolBitmap("16x16_Save.png"), wxS("Ctrl+S"));
    }
    toolBar->AddSeparator();
}

void CWindowWizard::CreateToolbar() {
    if (!m_toolBar) return;
    m_toolBar->ClearTools();
    AddProjectTools(m_toolBar);
    // The new page's tools decide anew whether the bar must be higher than its pictures.
    m_toolBar->SetMinSize(wxSize(m_toolBar->GetMinSize().GetWidth(), ToolBarMinHeight));
    if (CWizardPage* page = GetCurrentPage()) page->CreatePageMenu(m_toolBar);
    if (!m_toolBar->IsShown()) m_toolBar->Show();
    m_toolBar->Realize();
}

}  // namespace jek
