// The dialog in which the user sees the paper formats that can carry one cover target and adds,
// edits, copies and deletes the user's own formats. It hands no format back; every change is
// written at once to the user's formats file. The open project's formats are never changed or
// taken from it unasked: an edit that leaves designs without a place asks first, a deleted
// format the project uses stays with it as a temporary one.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <memory>
#include <vector>

#include "controls/WizardHost.h"
#include "editor/View.h"
#include "formats/DocumentFormat.h"
#include "formats/FormatsInUse.h"
#include "wxutil/LockWait.h"

namespace jek {

class CFormatsManager;

class CFormatsDialog : public wxDialog {
public:
    // The main wizard shows the help; the manager is the process-wide one unless another is
    // given; inUse, when given, is the open project, which must outlive the dialog.
    CFormatsDialog(wxWindow* parent, TargetType target, IWizardHost* mainWizard,
                   CFormatsManager* manager = nullptr, IFormatsInUse* inUse = nullptr);
    ~CFormatsDialog() override;

    // Fills the list and runs the dialog; true when it ended with OK. Without a current format,
    // or with one without an id, the first row is selected; a listed current format is selected
    // itself. A temporary current format (the project's own copy) is listed too.
    bool Execute(const CDocumentFormat* current);

    void FillList();
    void UpdateButtons();
    void UpdatePreview();

    void OnAdd();
    void OnEdit();
    void OnCopy();
    void OnDelete();

    // The formats of the display names compared by their UTF-16 code units: negative, 0 or
    // positive.
    static int CompareNames(const wxString& a, const wxString& b);

    wxListCtrl* GetList() const { return m_list; }
    CView* GetView() const { return m_view; }
    wxButton* GetAddButton() const { return m_addButton; }
    wxButton* GetEditButton() const { return m_editButton; }
    wxButton* GetDeleteButton() const { return m_deleteButton; }
    wxButton* GetCopyButton() const { return m_copyButton; }
    wxButton* GetHelpButton() const { return m_helpButton; }
    wxImageList* GetImageList() const { return m_images.get(); }

private:
    // The selected row's format, or null.
    tolv::P<CDocumentFormat> SelectedFormat() const;
    // The row of that very format, or -1.
    long FindRow(const CDocumentFormat* format) const;
    // Selects and focuses the row and scrolls it into sight.
    void SelectRow(long row);
    // The columns as wide as their texts, the dialog widened where the list needed it.
    void FitColumns();
    // False, after an error box, for a format the editor cannot edit.
    bool CheckEditable(const CDocumentFormat& format);
    // Runs the editor on the format; true when it finished.
    bool RunEditor(const tolv::P<CDocumentFormat>& format, bool isNew);
    // Saves the manager; an error box saying why when that fails. While another copy of the
    // program holds the formats file's lock the save waits for it on the main loop (the dialog
    // goes on answering, a notice says what it waits for, Escape gives up), within the bound of a
    // lock's wait; a save asked meanwhile is that same save, which writes the formats as they are
    // when the lock comes. Closing the dialog gives the wait up.
    void SaveFormats();
    // One try of the save: false while another copy holds the lock; a failure of another kind is
    // kept for the user in m_saveError.
    bool TrySaveFormats();
    void SaveWaitEnded(CLockWait::Ending ending);
    // The error box of a save that failed, over the window.
    void TellNotSaved(const wxString& reason, wxWindow* over);
    // Fills the list again after a save that read in what another copy saved, the format the
    // user had chosen still chosen where it is still listed.
    void RefillKeepingSelection(const tolv::P<CDocumentFormat>& chosen);
    // Asks whether the designs named may go with the edit.
    bool AskDesignsGo(const std::vector<wxString>& designs);
    // Adds a new format, saves and refills; an error box, nothing added, when the manager
    // refuses it.
    void AddEdited(const tolv::P<CDocumentFormat>& format);

    void OnSelectionChanged(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);

    TargetType m_target;
    IWizardHost* m_mainWizard;
    CFormatsManager* m_manager;
    IFormatsInUse* m_inUse;
    // The target's own format, listed beside the user's and the standard ones also once it is the
    // project's own temporary copy: as the project was opened on it, or as a save here (another
    // copy's change merged, the user's delete) left it with the project only.
    tolv::P<CDocumentFormat> m_current;
    bool m_filling = false;
    wxListCtrl* m_list = nullptr;
    CView* m_view = nullptr;
    wxButton* m_addButton = nullptr;
    wxButton* m_editButton = nullptr;
    wxButton* m_deleteButton = nullptr;
    wxButton* m_copyButton = nullptr;
    wxButton* m_helpButton = nullptr;
    std::unique_ptr<wxImageList> m_images;
    CLockWait m_saveWait;
    wxString m_saveError;
    // The format chosen when the save that waited was made.
    tolv::P<CDocumentFormat> m_chosen;
};

}  // namespace jek
