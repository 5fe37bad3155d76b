#include "app/wizard/Wizard.h"

#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

#include "app/shell/ZindarexApp.h"
#include "pages/ThemeFrame.h"
#include "wxutil/FreeMemory.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString OpenBitmap = wxS("24x24_Open.png");
const wxString SaveBitmap = wxS("24x24_Save.png");

// The file dialogs' patterns also come in capitals: the toolkit's filters match case.
const wxString ProjectExtension = wxS("*.jekprj");
const wxString ProjectSuffix = wxS(".jekprj");
const wxString ProjectPattern = wxS("*.jekprj;*.JEKPRJ");
const wxString CoverExtension = wxS("*.jekcovers");
const wxString CoverPattern = wxS("*.jekcovers;*.JEKCOVERS");

wxString SavingText() {
    return TranslateToWx("jek.CWizard.SavingProject", "Saving project");
}

wxConfigBase* Configuration() {
    return CZindarexApp::GetInstance()->GetConfig();
}

// Asks before a save replaces the project's file that changed on disk since this copy of the
// program read or wrote it: another copy saved it, or another program changed it. No keeps that
// file; the project stays changed, to be saved elsewhere.
CProject::ReplaceChangedFile ReplaceChangedFileQuestion(wxWindow* parent) {
    return [parent](const wxString& path) {
        return GetPrompts()->ShowMessage(
                   parent,
                   SubstKey(TranslateToWx("jek.CWizard.FileChangedOnDisk",
                                          "The file \"%FILENAME%\" was changed on disk since it "
                                          "was opened or saved here.\nDo you want to replace it?"),
                            wxS("FILENAME"), path),
                   TranslateToWx("jek.CWizard.SaveDialog", "Save project"),
                   wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) == wxID_YES;
    };
}

}  // namespace

CWizard::CWizard(int style) : m_project(CProject::NewInstance()), m_style(style) {}

CWizard::~CWizard() = default;

CWizard::CWizardPageInfo* CWizard::GetPageInfo(int index) const {
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<std::size_t>(index)].get();
}

CWizardPage* CWizard::GetCurrentPage() const {
    const CWizardPageInfo* info = GetPageInfo(m_current);
    return info ? info->page : nullptr;
}

wxWindow* CWizard::DialogParent() {
    wxWindow* frame = GetFrame();
    return frame ? wxGetTopLevelParent(frame) : nullptr;
}

bool CWizard::SetPage(int index, bool /*force*/) {
    if (!CanChangePage(m_current, index)) return false;
    const int previous = m_current;
    if (CWizardPage* page = GetCurrentPage()) {
        page->Leave(m_project.get());
        if (m_project->m_targetsChanged) {
            RebuildPages();
            m_project->m_targetsChanged = false;
        }
    }
    bool moved = true;
    if (index < 0) {
        index = -1;
    } else if (index >= GetPageCount()) {
        // Only the first page was listed and leaving it built no more: it stays current.
        index = previous < GetPageCount() ? previous : -1;
        moved = false;
    }
    m_current = index;
    if (CWizardPage* page = GetCurrentPage()) {
        page->Enter(m_project.get());
        UpdateTitle();
    }
    return moved;
}

void CWizard::Start() {
    SetPage(0, false);
}

void CWizard::SetChanged(bool changed) {
    const bool before = m_project->IsChanged();
    m_project->SetChanged(changed);
    if (m_project->IsChanged() != before) UpdateTitle();
}

void CWizard::DesignSavedStateChanged() {
    UpdateTitle();
}

void CWizard::ClearChanged() {
    m_project->SetChanged(false);
    for (int target = 0; target < CProject::TargetCount; ++target) {
        m_project->GetDocument(target)->MarkSaved();
    }
}

bool CWizard::Exit() {
    LeaveCurrentPage();
    if (!AskSaveChanges()) return false;
    // The theme editors live on their own: the loop's end would drop their unsaved work.
    if (!CThemeFrame::CloseAll()) return false;
    if (wxConfigBase* config = Configuration()) m_project->SaveSettings(*config);
    // The windows and the project go once the loop has ended, which takes seconds on a long
    // content: the main window leaves the screen now.
    if (wxFrame* frame = GetFrame()) {
        frame->Hide();
        gdk_display_flush(gdk_display_get_default());
    }
    if (wxTheApp) wxTheApp->ExitMainLoop();
    return true;
}

void CWizard::ResetProject() {
    m_project->Reset();
    const tolv::P<CContent> content = m_project->GetContent();
    content->SetTitle(TranslateToWx("jek.CWizard.ThisIsTheTitle", "My disc"));
    content->SetSubTitle(TranslateToWx("jek.CWizard.ThisIsTheSubtitle", "My subtitle"));
    if (wxConfigBase* config = Configuration()) m_project->LoadSettings(*config);
    m_project->DropFormatsOfOtherProjects();
}

template <class Work>
void CWizard::RestoringPage(int page, Work&& work) {
    try {
        work();
    } catch (...) {
        // Leaving the page may have rebuilt the list: a page past its end gives way to the first.
        if (page >= 0) SetPage(page < GetPageCount() ? page : 0, true);
        throw;
    }
}

template <class Command>
bool CWizard::KeepingDroppedChanges(Command&& command) {
    const bool dropped = m_changesDropped;
    const auto markAgain = [&] {
        if (!dropped) return;
        m_project->SetChanged(true);
        UpdateTitle();
    };
    bool replaced = false;
    try {
        replaced = command();
    } catch (...) {
        markAgain();
        throw;
    }
    if (!replaced) markAgain();
    return replaced;
}

bool CWizard::NewProject() {
    if (!AskSaveChanges()) return false;
    return KeepingDroppedChanges([&] {
        const bool pageWasCurrent = GetCurrentPage() != nullptr;
        if (pageWasCurrent && !SetPage(-1, false)) return false;
        ResetProject();
        UpdateTitle();
        if (pageWasCurrent) SetPage(0, false);
        return true;
    });
}

bool CWizard::NewProjectFromCoverFile(const wxString& fileName) {
    if (!AskSaveChanges()) return false;
    CStatusDisplay status(nullptr,
                          TranslateToWx("jek.CWizard.NewProjectFromCoverFile",
                                        "Start new project from cover graphics"),
                          OpenBitmap, false);
    const bool pageWasCurrent = GetCurrentPage() != nullptr;
    if (!KeepingDroppedChanges([&] { return SetPage(-1, true); })) return false;
    // The project was reset before the file was read: its first page is the one to show.
    RestoringPage(pageWasCurrent ? 0 : -1, [&] {
        ResetProject();
        m_project->NewFromCoverFile(fileName);
    });
    m_project->SetChanged(true);
    UpdateTitle();
    RebuildPages();
    SetPage(0, true);
    return true;
}

bool CWizard::OpenProjectDialog() {
    if (!AskSaveChanges()) return false;
    wxString wildcard = wxS(
        "%ALLFILES%|%PROJECTPATTERN%;%COVERPATTERN%|%PROJECTFILE% (%PROJECTEXT%)|%PROJECTPATTERN%|"
        "%COVERFILE% (%COVEREXT%)|%COVERPATTERN%");
    ReplaceKey(wildcard, wxS("PROJECTEXT"), ProjectExtension);
    ReplaceKey(wildcard, wxS("PROJECTPATTERN"), ProjectPattern);
    ReplaceKey(wildcard, wxS("COVEREXT"), CoverExtension);
    ReplaceKey(wildcard, wxS("COVERPATTERN"), CoverPattern);
    ReplaceKey(wildcard, wxS("ALLFILES"), TranslateToWx("jek.CWizard.AllFiles", "All files"));
    ReplaceKey(wildcard, wxS("PROJECTFILE"),
               TranslateToWx("jek.CWizard.ProjectFile", "Project file"));
    ReplaceKey(wildcard, wxS("COVERFILE"), TranslateToWx("jek.CWizard.CoverFile", "Cover File"));
    return KeepingDroppedChanges([&] {
        wxString path;
        if (!GetPrompts()->AskFile(DialogParent(),
                                   TranslateToWx("jek.CWizard.OpenDialog", "Open project"),
                                   wxString(), wildcard, wxFD_OPEN, path)) {
            return false;
        }
        // The application's pump, not the handler's own queue of the same name.
        jek::ProcessPendingEvents();
        if ((wxS(".") + wxFileName(path).GetExt()).CmpNoCase(wxS(".jekcovers")) == 0) {
            return NewProjectFromCoverFile(path);
        }
        return OpenProject(path);
    });
}

bool CWizard::SaveProjectAsDialog() {
    if (!CanLeaveCurrentPage()) return false;
    wxString wildcard = wxS("%PROJECTFILE% (%PROJECTEXT%)|%PROJECTPATTERN%");
    ReplaceKey(wildcard, wxS("PROJECTEXT"), ProjectExtension);
    ReplaceKey(wildcard, wxS("PROJECTPATTERN"), ProjectPattern);
    ReplaceKey(wildcard, wxS("PROJECTFILE"),
               TranslateToWx("jek.CWizard.ProjectFile", "Project file"));
    wxString path;
    if (!GetPrompts()->AskFile(DialogParent(),
                               TranslateToWx("jek.CWizard.SaveDialog", "Save project"), wxString(),
                               wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path)) {
        return false;
    }
    // Shown as soon as the file is chosen: the window repaints where the dialog stood, and the
    // page is left before the save, which on a long content takes seconds.
    CStatusDisplay status(nullptr, SavingText(), SaveBitmap, false);
    jek::ProcessPendingEvents();
    if (!WithSaveExtension(DialogParent(), path, ProjectSuffix,
                           TranslateToWx("jek.CWizard.ReplaceFile",
                                         "The file \"%FILENAME%\" exists already.\nDo you want "
                                         "to replace it?"),
                           TranslateToWx("jek.CWizard.SaveDialog", "Save project"))) {
        return false;
    }
    // A page that refused to be left saved nothing: the question that asked must not take that
    // for a save.
    return SaveUnderStatus(path);
}

bool CWizard::OpenProject(const wxString& fileName) {
    if (!AskSaveChanges()) return false;
    CStatusDisplay status(nullptr, TranslateToWx("jek.CWizard.OpeningProject", "Opening project"),
                          OpenBitmap, false);
    wxBusyCursor busy;
    const int page = m_current;
    const bool pageWasCurrent = GetCurrentPage() != nullptr;
    // The project takes the file's contents only when all of it read; else it stays as it was,
    // and so does the page the user was on.
    const bool loaded = KeepingDroppedChanges([&] {
        if (pageWasCurrent && !SetPage(-1, true)) return false;
        RestoringPage(pageWasCurrent ? page : -1, [&] { m_project->Load(fileName); });
        return true;
    });
    if (!loaded) return false;
    m_project->DropFormatsOfOtherProjects();
    ClearChanged();
    UpdateTitle();
    RebuildPages();
    if (pageWasCurrent) SetPage(0, true);
    return true;
}

bool CWizard::SaveProjectTo(const wxString& fileName) {
    // Shown before the page is asked and left: leaving the data page fills the designs, which
    // takes seconds on a long content.
    CStatusDisplay status(nullptr, SavingText(), SaveBitmap, false);
    return SaveUnderStatus(fileName);
}

bool CWizard::SaveUnderStatus(const wxString& fileName) {
    // What the save's work took and dropped (the designs filled, the package's XML and texts:
    // hundreds of megabytes for a long content) goes back to the system, as after an import.
    const CFreeMemoryWhenDone giveBack;
    if (!CanLeaveCurrentPage()) return false;
    wxBusyCursor busy;
    LeaveCurrentPage();
    if (!m_project->Save(fileName, ReplaceChangedFileQuestion(DialogParent()))) return false;
    m_project->SetChanged(false);
    UpdateTitle();
    // Saving as is offered once the project has a file.
    UpdateSaveMenu();
    return true;
}

bool CWizard::SaveProject() {
    if (m_project->m_path.empty()) return SaveProjectAsDialog();
    // What the save's work dropped goes back to the system, as in SaveUnderStatus.
    const CFreeMemoryWhenDone giveBack;
    // Shown before the page is asked and left, as SaveProjectTo shows it.
    CStatusDisplay status(nullptr, SavingText(), SaveBitmap, false);
    if (!CanLeaveCurrentPage()) return false;
    LeaveCurrentPage();
    if (!m_project->Save(m_project->m_path, ReplaceChangedFileQuestion(DialogParent()))) {
        return false;
    }
    m_project->SetChanged(false);
    UpdateTitle();
    return true;
}

bool CWizard::AskSaveChanges() {
    m_changesDropped = false;
    if (!m_project->IsChanged()) return true;
    const int answer = GetPrompts()->ShowMessage(
        DialogParent(),
        TranslateToWx("jek.CWizard.ChangesNotSaved",
                      "The changes have not been saved!\nDo you want to save the changes?"),
        TranslateToWx("jek.CWizard.Warning", "Warning"),
        wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION);
    switch (answer) {
        case wxID_CANCEL:
            return false;
        case wxID_YES: {
            const bool saved = SaveProject();
            if (saved) ClearChanged();
            return saved;
        }
        case wxID_NO:
            ClearChanged();
            m_changesDropped = true;
            return true;
        default:
            return true;
    }
}

bool CWizard::CanLeaveCurrentPage() {
    CWizardPage* page = GetCurrentPage();
    return !page || page->CanLeave(m_project.get(), m_current, m_current + 1);
}

bool CWizard::Reserved() {
    return false;
}

void CWizard::Help() {
    if (CWizardPage* page = GetCurrentPage()) ShowHelp(page->GetHelpTopic());
}

void CWizard::ShowHelp(const wxString& topic) {
    GetPrompts()->ShowMessage(DialogParent(), wxS("ShowHelp: ") + topic, wxS("Message"), wxOK);
}

void CWizard::UpdateSaveMenu() {}

bool CWizard::CanChangePage(int from, int to) {
    if (from >= 0) {
        const CWizardPageInfo* leaving = GetPageInfo(from);
        if (leaving && !leaving->page->CanLeave(m_project.get(), from, to)) return false;
    }
    if (const CWizardPageInfo* entering = GetPageInfo(to)) {
        if (!entering->page->CanEnter(m_project.get(), from, to)) return false;
    }
    return true;
}

void CWizard::UpdateButtons() {}
void CWizard::RebuildPages() {}
void CWizard::UpdateTitle() {}

void CWizard::ClearPages() {
    m_pages.clear();
}

void CWizard::CreateMenus() {}
void CWizard::AddAccelerators(std::vector<wxAcceleratorEntry>&) {}
void CWizard::SetActivePanel(CWizardPage*) {}

void CWizard::AddPage(wxWindow* window, CWizardPage* page, wxBookCtrlBase* notebook, int tabIndex,
                      const wxString& title, const wxString& hint, const wxString& subtitle) {
    window->Hide();
    page->SetOwner(this);
    auto info = tolv::newObject<CWizardPageInfo>();
    info->window = window;
    info->page = page;
    info->notebook = notebook;
    info->tabIndex = tabIndex;
    info->title = title;
    info->hint = hint;
    info->subtitle = subtitle;
    m_pages.push_back(info);
}

int CWizard::FindNextPage() const {
    if (GetPageCount() == 1) return 1;
    for (int i = m_current + 1; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<std::size_t>(i)]->enabled) return i;
    }
    return -1;
}

int CWizard::FindPrevPage() const {
    for (int i = std::min(m_current, GetPageCount()) - 1; i >= 0; --i) {
        if (m_pages[static_cast<std::size_t>(i)]->enabled) return i;
    }
    return -1;
}

void CWizard::LeaveCurrentPage() {
    if (CWizardPage* page = GetCurrentPage()) page->Leave(m_project.get());
}

}  // namespace jek
