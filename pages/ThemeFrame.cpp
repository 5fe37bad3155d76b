#include "pages/ThemeFrame.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <utility>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "dialogs/DialogResources.h"
#include "editor/Editor.h"
#include "editor/View.h"
#include "formats/SheetItemFormat.h"
#include "model/GraphicImage.h"
#include "model/PackageLimits.h"
#include "model/PictureFile.h"
#include "pages/EditorPanelThemeItem.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WXError.h"
#include "wxutil/WorkArea.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The theme editor's design pages are built for the target index the main wizard never uses.
constexpr int themeTargetIndex = 5;

wxString ThemeWildcard(const wxString& label) {
    return SubstKeys(wxS("%THEMEFILE% (%FILEEXTENSIONS%)|%FILEEXTENSIONS%"), wxS("FILEEXTENSIONS"),
                     wxS("*.jektheme"), wxS("THEMEFILE"), label);
}

// "*.png;*.jpg;..." of every registered picture reader, in the order registered.
wxString ImageWildcard() {
    wxString patterns;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext()) {
        const auto* handler = static_cast<const wxImageHandler*>(node->GetData());
        if (!patterns.empty()) patterns << wxS(';');
        patterns << wxS("*.") << handler->GetExtension();
    }
    return SubstKeys(wxS("%IMAGEFILES% (%FILEXTENSIONS%)|%FILEXTENSIONS%"), wxS("FILEXTENSIONS"),
                     patterns, wxS("IMAGEFILES"),
                     TranslateToWx("jek.CThemeFrame.ImageFiles", "Image files"));
}

}  // namespace

CThemeFrame::CThemeFrame() {
    if (!wxXmlResource::Get()->LoadFrame(this, nullptr, wxS("ThemeFrame"))) {
        throw wxutil::CWXError(wxS("The resource frame \"ThemeFrame\" is missing."));
    }
    m_toolBar = FindControl<wxToolBar>(this, "ToolBar");
    // The frame lays its tool bar out only when it knows it as its own.
    if (GetToolBar() != m_toolBar) SetToolBar(m_toolBar);
    m_notebook = FindControl<wxNotebook>(this, "ItemsNotebook");
    SetMinSize(wxSize(800, 600));
    SetSize(wxSize(800, 600));
    CreateFrameToolBar();
    CreateMenus();

    Bind(wxEVT_MENU, &CThemeFrame::OnNewTheme, this, NewThemeId);
    Bind(wxEVT_MENU, &CThemeFrame::OnOpenTheme, this, OpenThemeId);
    Bind(wxEVT_MENU, &CThemeFrame::OnSaveMenu, this, SaveThemeId);
    Bind(wxEVT_MENU, &CThemeFrame::OnSaveAsMenu, this, SaveThemeAsId);
    Bind(wxEVT_MENU, &CThemeFrame::OnCloseMenu, this, CloseId);
    Bind(wxEVT_MENU, &CThemeFrame::OnShowContentIds, this, ShowContentIdsId);
    Bind(wxEVT_BUTTON, &CThemeFrame::OnLoadThumbnail, this, XRCID("LoadThumbnailButton"));
    Bind(wxEVT_BUTTON, &CThemeFrame::OnClearThumbnail, this, XRCID("ClearThumbnailButton"));
    Bind(wxEVT_CLOSE_WINDOW, &CThemeFrame::OnClose, this);

    if (SkinAppIcon().IsOk()) SetIcon(SkinAppIcon());
    // On a screen whose work area is smaller than the frame's usual size the frame takes what
    // there is: its design canvas shrinks, its tool bar and buttons stay on the screen. Centred
    // on the work area as it shows.
    CentreOnShow(*this);
#ifdef __WXGTK__
    // The toolkit measures a picture button's label by the screen's settings only once the
    // native window exists: pages built before it would keep narrower element buttons than the
    // pages a later New or Open builds, and with them a wider canvas at another scale.
    gtk_widget_realize(GetHandle());
#endif
    NewTheme();
    // The pages' tools have joined the frame's own: the frame as wide as the whole bar where the
    // screen allows, again once the tools have measured themselves on the realised frame, and
    // whenever another page shows (a page's chosen mode draws its tool pressed, which is wider).
    const auto widen = [this] { WidenForToolBar(*this, *m_toolBar); };
    widen();
    CallAfter(widen);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this, widen](wxBookCtrlEvent& event) {
        event.Skip();
        CallAfter(widen);
    });
    Bind(wxEVT_MENU, &CThemeFrame::OnOpenFromDatabase, this, FirstDatabaseThemeId,
         LastDatabaseThemeId);
}

CThemeFrame::~CThemeFrame() = default;

void CThemeFrame::CreateFrameToolBar() {
    m_toolBar->SetToolBitmapSize(wxSize(16, 16));
    AddTool(m_toolBar, NewThemeId, TranslateToWx("jek.CThemeFrame.New", "New"),
            SkinToolBitmap("16x16_New.png"));
    AddTool(m_toolBar, OpenThemeId, TranslateToWx("jek.CThemeFrame.Open", "Open"),
            SkinToolBitmap("16x16_Open.png"));
    AddTool(m_toolBar, SaveThemeId, TranslateToWx("jek.CThemeFrame.Save", "Save"),
            SkinToolBitmap("16x16_Save.png"));
    m_toolBar->Realize();
    if (wxImageList* images = SkinItemTypeImageList()) m_notebook->SetImageList(images);
}

void CThemeFrame::CreateMenus() {
    auto* file = new wxMenu;
    const auto picture = [](const char* name) { return SkinBitmap(wxString::FromUTF8(name)); };
    AppendMenuItem(file, NewThemeId, TranslateToWx("jek.CThemeFrame.NewTheme", "New Theme"),
                   wxS("Ctrl+N"), picture("16x16_New.png"));
    AppendMenuItem(file, OpenThemeId, TranslateToWx("jek.CThemeFrame.OpenTheme", "Open theme"),
                   wxS("Ctrl+O"), picture("16x16_Open.png"));
    CThemeManager& manager = CThemeManager::GetInstance();
    const std::size_t listed = std::min<std::size_t>(
        manager.GetThemeCount(), LastDatabaseThemeId - FirstDatabaseThemeId + 1);
    if (listed > 0) {
        auto* database = new wxMenu;
        for (std::size_t i = 0; i < listed; ++i) {
            AppendTextMenuItem(database, FirstDatabaseThemeId + static_cast<int>(i),
                               manager.GetTheme(i)->GetName());
        }
        file->AppendSubMenu(
            database, TranslateToWx("jek.CThemeFrame.OpenFromDatabase", "Open from database"));
    }
    AppendMenuItem(file, SaveThemeId, TranslateToWx("jek.CThemeFrame.SaveTheme", "Save theme"),
                   wxS("Ctrl+S"), picture("16x16_Save.png"));
    m_saveAsItem = AppendMenuItem(file, SaveThemeAsId,
                                  TranslateToWx("jek.CThemeFrame.SaveAs", "Save theme as"),
                                  wxEmptyString, picture("16x16_Save As.png"));
    file->AppendSeparator();
    AppendMenuItem(file, CloseId, TranslateToWx("jek.CThemeFrame.Close", "Close"), wxS("Alt+F4"),
                   picture("16x16_Exit.png"));
    m_menuBar = new wxMenuBar;
    m_menuBar->Append(file, TranslateToWx("jek.CThemeFrame.File", "&File"));
    SetMenuBar(m_menuBar);
    UpdateUI();
}

bool CThemeFrame::NewTheme() {
    if (!AskSaveChanges()) return false;
    m_theme = CTheme::NewInstance();
    UpdateTitle();
    RebuildPages();
    UpdateUI();
    return true;
}

void CThemeFrame::RebuildPages() {
    // A notebook gives the keyboard to the first page it is given, and so do the notebooks the
    // item pages are made of: in a frame that has the keyboard the toolkit then moved it through
    // windows that were never shown, and that one page of each item page never shows. A disabled
    // notebook's windows take no keyboard, so nothing moves it until the pages stand.
    m_notebook->Disable();
    m_notebook->Hide();
    m_pages.clear();
    m_notebook->DeleteAllPages();
    m_thumbnailView = nullptr;
    if (m_theme) {
        auto* general = wxXmlResource::Get()->LoadPanel(m_notebook, wxS("ThemeFrameGeneralPanel"));
        if (!general) {
            throw wxutil::CWXError(
                wxS("The resource panel \"ThemeFrameGeneralPanel\" is missing."));
        }
        // The thumbnail view stands in the resource's place holder.
        m_thumbnailView = new CView(general, wxID_ANY);
        if (!wxXmlResource::Get()->AttachUnknownControl(wxS("View"), m_thumbnailView, general)) {
            throw wxutil::CWXError(
                wxS("The resource \"ThemeFrameGeneralPanel\" has no control \"View\"."));
        }
        m_notebook->AddPage(general, TranslateToWx("jek.CThemeFrame.GeneralSettings", "General"),
                            false);
        for (int index = 0; index < m_theme->GetItemCount(); ++index) {
            const tolv::P<CThemeItem> item = m_theme->GetItem(index);
            auto* page = new CEditorPanelThemeItem(themeTargetIndex, m_notebook);
            page->Create();
            page->ShowItem(item);
            // A theme is one package: every design's texts count towards its limits.
            page->GetEditor()->SetPackageCheck(
                [this](const CPackageAdditions& added) { m_theme->CheckTexts(added); });
            page->GetModifiedHub()->AddHandler(HubHandler(&CThemeFrame::OnPageModified), this);
            if (m_firstBuild) {
                const std::size_t firstMenu = m_menuBar->GetMenuCount();
                const std::size_t firstTool = m_toolBar->GetToolsCount();
                page->CreateMenus(m_menuBar);
                page->CreatePageMenu(m_toolBar);
                RememberPageCommands(firstMenu, firstTool);
                AppendTextMenuItem(
                    page->GetViewMenu(), ShowContentIdsId,
                    TranslateToWx("jek.CThemeFrame.ShowContentIds", "Show content Id(s)"));
                m_toolBar->Realize();
                PostSizeEvent();
                m_firstBuild = false;
            }
            // The icon of the item's kind, when the skin has the pictures.
            m_notebook->AddPage(page, item->GetFormat()->GetDisplayName(), false,
                                m_notebook->GetImageList()
                                    ? static_cast<int>(item->GetFormat()->GetType())
                                    : wxNOT_FOUND);
            m_pages.push_back(page);
        }
    }
    UpdateThumbnailView();
    m_notebook->Layout();
    m_notebook->Enable();
    m_notebook->Show();
    Layout();
    // The window that had the keyboard went with the old pages: the notebook takes it, as it
    // does when the frame first shows.
    if (IsActive() && !FindFocus()) m_notebook->SetFocus();
}

void CThemeFrame::UpdateThumbnailView() {
    if (!m_thumbnailView) return;
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    const wxBitmap* thumbnail = m_theme ? m_theme->GetThumbnail() : nullptr;
    // Without a thumbnail there is nothing to clear.
    FindControl<wxWindow>(this, "ClearThumbnailButton")->Enable(thumbnail != nullptr);
    if (thumbnail) {
        m_thumbnailView->SetMessage(wxEmptyString);
        const auto image = tolv::newObject<CGraphicImage>(*thumbnail, 0, 0, 500, 500);
        image->KeepAspectRatio();
        document->Add(image);
        m_thumbnailView->SetDocument(document);
    } else {
        m_thumbnailView->SetDocument(nullptr);
        m_thumbnailView->SetMessage(
            TranslateToWx("jek.CThemeFrame.NoThumbnailSelected", "<No thumbnail selected>"));
    }
    m_thumbnailView->Refresh(false);
}

void CThemeFrame::UpdateTitle() {
    wxString name = TranslateToWx("jek.CThemeFrame.Unnamed", "unnamed");
    if (m_theme && !m_theme->GetFileName().GetFullPath().empty()) {
        name = m_theme->GetFileName().GetFullName();
    }
    if (m_theme && m_theme->IsChanged()) name << wxS('*');
    SetTitle(SubstKey(TranslateToWx("jek.CThemeFrame.Title", "Theme Editor [%FILENAME%]"),
                      wxS("FILENAME"), name));
}

void CThemeFrame::UpdateUI() {
    for (CEditorPanelThemeItem* page : m_pages) page->UpdateUI();
    if (m_saveAsItem) {
        m_saveAsItem->Enable(m_theme && !m_theme->GetFileName().GetFullPath().empty());
    }
}

void CThemeFrame::RememberPageCommands(std::size_t firstMenu, std::size_t firstTool) {
    std::vector<const wxMenu*> menus;
    for (std::size_t index = firstMenu; index < m_menuBar->GetMenuCount(); ++index) {
        menus.push_back(m_menuBar->GetMenu(index));
    }
    while (!menus.empty()) {
        const wxMenu* menu = menus.back();
        menus.pop_back();
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSubMenu()) {
                menus.push_back(item->GetSubMenu());
            } else if (!item->IsSeparator()) {
                m_pageCommandIds.insert(item->GetId());
            }
        }
    }
    for (std::size_t index = firstTool; index < m_toolBar->GetToolsCount(); ++index) {
        const wxToolBarToolBase* tool = m_toolBar->GetToolByPos(static_cast<int>(index));
        if (!tool->IsSeparator()) m_pageCommandIds.insert(tool->GetId());
    }
    for (int id : m_pageCommandIds) {
        Bind(wxEVT_UPDATE_UI, &CThemeFrame::OnUpdatePageCommand, this, id);
    }
}

void CThemeFrame::OnUpdatePageCommand(wxUpdateUIEvent& event) {
    // A shown item page rules the commands that depend on its design before this runs; this
    // answers for the ones it always offers, and for all while the general page is shown.
    event.Enable(GetActivePage() != nullptr);
}

CEditorPanelThemeItem* CThemeFrame::GetActivePage() const {
    const int selection = m_notebook ? m_notebook->GetSelection() : wxNOT_FOUND;
    if (selection < 1 || static_cast<std::size_t>(selection) > m_pages.size()) return nullptr;
    return m_pages[static_cast<std::size_t>(selection - 1)];
}

bool CThemeFrame::TryBefore(wxEvent& event) {
    if (m_relay.Relay(GetActivePage(), false, event)) return true;
    return wxFrame::TryBefore(event);
}

bool CThemeFrame::AskSaveChanges() {
    if (!m_theme || !m_theme->IsChanged()) return true;
    const int answer = GetPrompts()->ShowMessage(
        this,
        TranslateToWx("jek.CThemeFrame.ChangesNotSaved",
                      "The changes were not saved!\nDo you want to save the changes?"),
        TranslateToWx("jek.CThemeFrame.Warning", "Warning"),
        wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
    if (answer == wxID_CANCEL) return false;
    if (answer != wxID_YES) return true;
    return m_theme->GetFileName().GetFullPath().empty() ? SaveAs() : Save();
}

bool CThemeFrame::CloseAll() {
    std::vector<CThemeFrame*> frames;
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node;
         node = node->GetNext()) {
        auto* frame = dynamic_cast<CThemeFrame*>(node->GetData());
        // A frame closed already is only waiting for its destruction.
        if (frame && !frame->IsBeingDeleted() && !wxTheApp->IsScheduledForDestruction(frame))
            frames.push_back(frame);
    }
    // The program's own close: carried out now, also when a close of the user's waits for the
    // work under way (it is the same close).
    for (CThemeFrame* frame : frames) {
        if (!frame->m_closes.CloseNow(*frame)) return false;
    }
    return true;
}

bool CThemeFrame::OpenDialog() {
    wxString path;
    if (!GetPrompts()->AskFile(
            this, TranslateToWx("jek.CStandAloneWizard.OpenDialog", "Open theme"),
            ThemesFolder().GetPath(),
            ThemeWildcard(TranslateToWx("jek.CStandAloneWizard.ThemeFile", "Theme file")),
            wxFD_OPEN, path)) {
        return false;
    }
    return Open(path);
}

bool CThemeFrame::Open(const wxString& fileName) {
    if (!AskSaveChanges()) return false;
    const tolv::P<CTheme> theme = CTheme::NewInstance();
    {
        CStatusDisplay status(this, TranslateToWx("jek.CThemeFrame.OpenTheme", "Open theme"),
                              wxS("24x24_Open.png"), false);
        if (CTheme::Load(wxFileName(fileName), *theme)) {
            theme->m_changed = false;
            m_theme = theme;
            UpdateTitle();
            RebuildPages();
            UpdateUI();
            return true;
        }
    }
    ShowErrorMessageBox(SubstKey(TranslateToWx("jek.CThemeFrame.OpenFailed",
                                               "The theme %FILENAME% could not be opened."),
                                 wxS("FILENAME"), fileName),
                        this);
    return false;
}

bool CheckThemeExact(const CTheme& theme) {
    const std::vector<wxString> names = theme.FindInexactItems();
    if (names.empty()) return true;
    wxString errors;
    for (const wxString& name : names) {
        if (!errors.empty()) errors += wxS("\n");
        errors +=
            SubstKey(TranslateToWx("jek.CTheme.NotExact", "The value \"%VALUE%\" is not exact"),
                     wxS("VALUE"), name);
    }
    const wxString text =
        SubstKey(TranslateToWx("jek.CTheme.ErrorsFound",
                               "The following errors were found:\n%ERRORS%\n Save anyway?"),
                 wxS("ERRORS"), errors);
    return GetPrompts()->ShowMessage(nullptr, text, TranslateToWx("jek.CTheme.Warning", "Warning"),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

bool CThemeFrame::Save() {
    if (!CheckThemeExact(*m_theme)) return false;
    return SaveTo(m_theme->GetFileName().GetFullPath());
}

bool CThemeFrame::SaveAs() {
    wxString path;
    if (!GetPrompts()->AskFile(
            this, TranslateToWx("jek.CThemeFrame.SaveDialog", "Save theme"),
            ThemesFolder().GetPath(),
            ThemeWildcard(TranslateToWx("jek.CThemeFrame.ThemeFile", "Theme file")),
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path)) {
        return false;
    }
    if (!WithSaveExtension(this, path, wxS(".jektheme"),
                           TranslateToWx("jek.CThemeFrame.ReplaceFile",
                                         "The file %FILENAME% exists already.\nDo you want to "
                                         "replace it?"),
                           TranslateToWx("jek.CThemeFrame.Warning", "Warning"))) {
        return false;
    }
    return SaveTo(path);
}

bool CThemeFrame::SaveTo(const wxString& fileName) {
    wxString reason;
    bool saved = false;
    {
        CStatusDisplay status(this, TranslateToWx("jek.CThemeFrame.SaveTheme", "Save theme"),
                              wxS("24x24_Save.png"), false);
        try {
            CTheme::Save(*m_theme, wxFileName(fileName));
            saved = true;
        } catch (const wxutil::CWXError& error) {
            reason = error.GetWxMessage();
        }
    }
    if (!saved) {
        // The changed mark stays: the work is not on disk.
        ShowErrorMessageBox(
            SubstKeys(TranslateToWx("jek.CThemeFrame.SaveFailed",
                                    "The theme %FILENAME% could not be saved: %REASON%"),
                      wxS("FILENAME"), fileName, wxS("REASON"), reason),
            this);
        return false;
    }
    UpdateTitle();
    UpdateUI();
    return true;
}

void CThemeFrame::MarkChanged() {
    m_theme->m_changed = true;
    UpdateTitle();
}

void CThemeFrame::OnNewTheme(wxCommandEvent&) {
    NewTheme();
}

void CThemeFrame::OnOpenTheme(wxCommandEvent&) {
    OpenDialog();
}

void CThemeFrame::OnSaveMenu(wxCommandEvent&) {
    if (m_theme->GetFileName().GetFullPath().empty()) {
        SaveAs();
    } else {
        Save();
    }
}

void CThemeFrame::OnSaveAsMenu(wxCommandEvent&) {
    SaveAs();
}

void CThemeFrame::OnCloseMenu(wxCommandEvent&) {
    Close(false);
}

void CThemeFrame::OnOpenFromDatabase(wxCommandEvent& event) {
    CThemeManager& manager = CThemeManager::GetInstance();
    const std::size_t index = static_cast<std::size_t>(event.GetId() - FirstDatabaseThemeId);
    if (index >= manager.GetThemeCount()) return;
    Open(manager.GetTheme(index)->GetFileName().GetFullPath());
}

void CThemeFrame::OnShowContentIds(wxCommandEvent&) {
    for (CEditorPanelThemeItem* page : m_pages) {
        CEditor* editor = page->GetEditor();
        editor->SetShowContentLabels(!editor->IsShowingContentLabels());
        editor->Refresh(false);
    }
}

void CThemeFrame::OnLoadThumbnail(wxCommandEvent&) {
    wxString path;
    if (!GetPrompts()->AskFile(this, TranslateToWx("jek.CThemeFrame.OpenDialog", "Open thumbnail"),
                               ImagesFolder().GetPath(), ImageWildcard(), wxFD_OPEN, path)) {
        return;
    }
    CChosenPicture chosen = ReadPictureFile(path, 0);
    const wxImage& image = chosen.image;
    if (!image.IsOk() || image.GetWidth() != CTheme::ThumbnailWidth ||
        image.GetHeight() != CTheme::ThumbnailHeight) {
        ShowErrorMessageBox(TranslateToWx("jek.CThemeFrame.InvalidThumbSize",
                                          "The size of the thumbnail is not valid."),
                            this);
        return;
    }
    m_theme->SetThumbnail(wxBitmap(image), std::move(chosen.encoded));
    UpdateThumbnailView();
    MarkChanged();
}

void CThemeFrame::OnClearThumbnail(wxCommandEvent&) {
    if (!m_theme->GetThumbnail()) return;
    m_theme->SetThumbnail(wxNullBitmap);
    MarkChanged();
    UpdateThumbnailView();
}

void CThemeFrame::OnPageModified(CNotifyEvent&) {
    // A design reached or left its saved state: its history tells which.
    UpdateTitle();
}

void CThemeFrame::OnClose(wxCloseEvent& event) {
    // The close box answers inside an operation's pumps too (opening or saving a theme, whose
    // work goes on with this frame): the close is asked again once the operation has ended.
    if (event.CanVeto()) {
        if (!m_closes.Admit(event, *this)) return;
        const CCloseRequests::CRunning running(m_closes);
        if (!AskSaveChanges()) {
            event.Veto();
            return;
        }
    }
    Destroy();
}

}  // namespace jek
