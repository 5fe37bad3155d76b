/*
 * Runs the window in which the user manages the paper formats of one target. The manager owns the
 * list of formats; the list control shows a filtered, sorted view of it, each row carrying the
 * index of its format in the manager. Add, edit and copy run the editor wizard on a separate
 * format object, and its result reaches the manager only when the wizard finished. A change is
 * followed by SaveFormats and then FillList, because the stored indices hold only until the
 * manager's list changes. When the formats file is locked, the save goes on in the background and
 * refills the list when it ends.
 */
#include "dialogs/FormatsDialog.h"

#include <wx/msgdlg.h>
#include <wx/xrc/xmlres.h>

#include <string>

#include "dialogs/DialogResources.h"
#include "dialogs/FormatEditorWizard.h"
#include "formats/FormatsManager.h"
#include "model/GraphicDocument.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/TextFit.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The UTF-16 code units of the text.
std::u16string Utf16(const wxString& text) {
    std::u16string units;
    // Enough for text inside the basic plane; a character beyond it takes two units and may make
    // the string grow.
    units.reserve(text.length());
    for (const wxUniChar c : text) {
        const auto point = static_cast<std::uint32_t>(c.GetValue());
        if (point < 0x10000) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            // A character beyond the basic plane becomes a surrogate pair of ten bits each.
            // U+1F600 gives v = 0xF600, whose upper bits 0x3D make 0xD83D and whose lower bits
            // 0x200 make 0xDE00.
            const std::uint32_t v = point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return units;
}

// The list control passes the item data of two rows, not their row numbers, so both values are
// indices into the manager. The third value is the manager's pointer as FillList gave it to
// SortItems.
int wxCALLBACK CompareRows(wxIntPtr first, wxIntPtr second, wxIntPtr manager) {
    const auto* formats = reinterpret_cast<const CFormatsManager*>(manager);
    return CFormatsDialog::CompareNames(
        formats->GetFormat(static_cast<std::int32_t>(first))->GetDisplayName(),
        formats->GetFormat(static_cast<std::int32_t>(second))->GetDisplayName());
}

}  // namespace

// The order is by number and not by language: "Z" (0x5A) comes before "a" (0x61), and both come
// before "Ä" (0xC4). A name that is the beginning of another sorts before it.
int CFormatsDialog::CompareNames(const wxString& a, const wxString& b) {
    return Utf16(a).compare(Utf16(b));
}

CFormatsDialog::CFormatsDialog(wxWindow* parent, TargetType target, IWizardHost* mainWizard,
                               CFormatsManager* manager, IFormatsInUse* inUse)
    : m_target(target),
      m_mainWizard(mainWizard),
      m_manager(manager ? manager : CFormatsManager::GetInstance()),
      m_inUse(inUse) {
    // The base dialog is built empty and gets its window and controls here, so this must come
    // before the first FindControl.
    if (!wxXmlResource::Get()->LoadDialog(this, parent, wxS("FormatsDialog"))) {
        throw wxutil::CWXError(wxS("The resource dialog \"FormatsDialog\" is missing."));
    }
    // Hidden controls take no room in a sizer, so they must be hidden before the size hints are
    // worked out below.
    for (const char* hidden : {"ImportButton", "DefaultButton", "StandardButton"}) {
        FindControl<wxButton>(this, hidden)->Hide();
    }
    // The resource sized the dialog for those buttons too: the room they left would otherwise be
    // kept, and the dialog opened beside its parent's centre.
    GetSizer()->SetSizeHints(this);
    SetTitle(SubstKey(
        TranslateToWx("jek.CFormatsDialog.AvailableFormats", "Available paper formats [%FORMATS%]"),
        wxS("FORMATS"), TargetTypeToStr(target)));
    m_list = FindControl<wxListCtrl>(this, "FormatsListctrl");
    m_view = FindControl<CView>(this, "View");
    m_view->SetMessageMode(1);
    // The format's name above the sheet and the write-protection band below it, neither drawn
    // across the sheet's outline.
    m_view->SetOverlayMode(false);
    m_view->Refresh();

    m_images = std::make_unique<wxImageList>(16, 16, true, 1);
    for (const char* name : {"16x16_NotReadonly.png", "16x16_Readonly.png"}) {
        const wxBitmap* picture = SkinBitmap(wxString::FromUTF8(name));
        // The position in the image list is the meaning: 0 is writable, 1 is read-only, and
        // FillList uses these numbers. A picture the skin lacks is replaced by a bitmap of the
        // same size, so that the second one keeps its index.
        m_images->Add(picture ? *picture : wxBitmap(16, 16));
    }
    // SetImageList leaves the ownership with m_images; AssignImageList would make the list delete
    // the images as well.
    m_list->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);
    m_list->InsertColumn(0, TranslateToWx("jek.CFormatsDialog.Name", "Name"), wxLIST_FORMAT_LEFT,
                         300);
    m_list->InsertColumn(1, TranslateToWx("jek.CFormatsDialog.Papersize", "Paper size"),
                         wxLIST_FORMAT_LEFT, 150);

    m_addButton = FindControl<wxButton>(this, "AddButton");
    m_editButton = FindControl<wxButton>(this, "EditButton");
    m_deleteButton = FindControl<wxButton>(this, "DeleteButton");
    m_copyButton = FindControl<wxButton>(this, "CopyButton");
    m_helpButton = FindControl<wxButton>(this, "HelpButton");

    // A button and its key run the same command.
    const auto command = [this](wxButton* button, void (CFormatsDialog::*action)()) {
        // The action is captured by value because the handler outlives this constructor's local
        // variables.
        const auto run = [this, action](wxCommandEvent&) { (this->*action)(); };
        Bind(wxEVT_BUTTON, run, button->GetId());
        // A key from the accelerator table arrives as a menu event with the id of its entry, here
        // the button's id. Without this binding the keys set below would do nothing in this
        // dialog.
        Bind(wxEVT_MENU, run, button->GetId());
    };
    command(m_addButton, &CFormatsDialog::OnAdd);
    command(m_editButton, &CFormatsDialog::OnEdit);
    command(m_deleteButton, &CFormatsDialog::OnDelete);
    command(m_copyButton, &CFormatsDialog::OnCopy);
    const auto help = [this](wxCommandEvent&) {
        if (m_mainWizard) m_mainWizard->ShowHelp(wxS("jek_format_editor"));
    };
    Bind(wxEVT_BUTTON, help, m_helpButton->GetId());
    Bind(wxEVT_MENU, help, m_helpButton->GetId());
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CFormatsDialog::OnSelectionChanged, this);
    // Deselection is followed too, so that the buttons and the preview also change when no row is
    // left selected.
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, &CFormatsDialog::OnSelectionChanged, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFormatsDialog::OnItemActivated, this);

    wxAcceleratorEntry keys[3];
    keys[0].Set(wxACCEL_NORMAL, WXK_INSERT, m_addButton->GetId());
    // The key does not depend on the button being enabled: OnDelete checks for itself that a row
    // is selected.
    keys[1].Set(wxACCEL_NORMAL, WXK_DELETE, m_deleteButton->GetId());
    keys[2].Set(wxACCEL_NORMAL, WXK_F1, m_helpButton->GetId());
    SetAcceleratorTable(wxAcceleratorTable(3, keys));
    m_list->SetFocus();
}

CFormatsDialog::~CFormatsDialog() {
    // The list keeps a pointer to the image list, which goes with the dialog.
    if (m_list) m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

bool CFormatsDialog::Execute(const CDocumentFormat* current) {
    // The project's own copy is shown as it is, not the user's format that took its id.
    m_current = tolv::P<CDocumentFormat>(const_cast<CDocumentFormat*>(current));
    // FillList compares temporary formats with m_current, so that member has to be set first.
    FillList();
    // The list is sorted by now, so row 0 is the first format by name and not the first in the
    // manager.
    if (m_list->GetItemCount() > 0 && (!current || current->m_id.empty())) {
        SelectRow(0);
    } else if (current) {
        // The target's own format is the one highlighted, not the one the list happened to end on.
        const long row = FindRow(current);
        // A current format that is not listed, for instance because it does not support the
        // target, leaves the selection that FillList made.
        if (row >= 0) SelectRow(row);
    }
    UpdatePreview();
    Centre(wxBOTH);
    const bool ok = ShowModal() == wxID_OK;
    // A save that still waits for another copy's lock ends with the dialog, and says so.
    if (m_saveWait.IsWaiting()) {
        m_saveWait.Stop();
        // The dialog has ended its modal run, so the box goes over the parent window instead.
        TellNotSaved(m_manager->LockedError(), GetParent());
    }
    return ok;
}

void CFormatsDialog::FillList() {
    // Deleting, inserting and selecting rows sends selection events. OnSelectionChanged ignores
    // them while this is set, and the buttons and the preview are brought up to date once at the
    // end.
    m_filling = true;
    m_list->DeleteAllItems();
    m_list->Freeze();
    long selected = -1;
    for (std::int32_t index = 0; index < m_manager->GetFormatCount(); ++index) {
        const tolv::P<CDocumentFormat> format = m_manager->GetFormat(index);
        if (!format->SupportsTarget(m_target)) continue;
        // Temporary formats belong to a project and not to the user's list; the one exception is
        // the format the dialog was opened with.
        if (format->m_temporary && format != m_current) continue;
        const long row = m_list->InsertItem(m_list->GetItemCount(), format->GetDisplayName(),
                                            format->m_readOnly ? 1 : -1);
        // Row and index differ as soon as a format is skipped or the rows are sorted. With four
        // formats of which index 1 does not fit the target, rows 0, 1 and 2 carry 0, 2 and 3, and
        // sorting moves these values along with their rows.
        m_list->SetItemData(row, index);
        m_list->SetItem(row, 1, format->GetSizeText());
        // The manager's index is kept and not the row, because the sort below may move the row;
        // FindItem then looks the index up in the item data.
        selected = index;
    }
    m_list->SortItems(CompareRows, reinterpret_cast<wxIntPtr>(m_manager));
    // The last row appended stays selected; sorting the toolkit's list clears its selection, so
    // it is selected after the sort.
    const long row = selected < 0 ? -1 : m_list->FindItem(-1, static_cast<wxUIntPtr>(selected));
    if (row >= 0) SelectRow(row);
    FitColumns();
    m_list->Thaw();
    m_list->Refresh();
    m_filling = false;
    UpdateButtons();
    // The preview shows the selected format, not one that was deleted or changed meanwhile.
    UpdatePreview();
}

void CFormatsDialog::FitColumns() {
    // SetSizeHints also fits the dialog to its smallest size. It is therefore called only when the
    // list's minimum width grew, as otherwise each refill would undo a size the user had given the
    // dialog.
    const int before = m_list->GetMinSize().x;
    FitColumnsToTexts(*m_list);
    // A list widened for a long name widens the dialog.
    if (m_list->GetMinSize().x > before) GetSizer()->SetSizeHints(this);
}

long CFormatsDialog::FindRow(const CDocumentFormat* format) const {
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        const auto index = static_cast<std::int32_t>(m_list->GetItemData(row));
        // The row's index may be out of date when the manager has lost formats since the last
        // fill, so it is checked before use. The objects themselves are compared, not their ids,
        // because a project's copy and a user's format can share an id.
        if (index >= 0 && index < m_manager->GetFormatCount() &&
            m_manager->GetFormat(index).get() == format) {
            return row;
        }
    }
    return -1;
}

void CFormatsDialog::SelectRow(long row) {
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
}

void CFormatsDialog::UpdateButtons() {
    const bool selected = m_list->GetSelectedItemCount() > 0;
    m_addButton->Enable();
    // Edit and Delete stay enabled for write-protected formats too; OnEdit and OnDelete refuse
    // those with a message that gives the reason.
    m_editButton->Enable(selected);
    m_deleteButton->Enable(selected);
    m_copyButton->Enable(selected);
}

tolv::P<CDocumentFormat> CFormatsDialog::SelectedFormat() const {
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return tolv::P<CDocumentFormat>();
    const auto index = static_cast<std::int32_t>(m_list->GetItemData(row));
    // An index beyond the manager's list counts as no selection, which the callers handle as null.
    if (index < 0 || index >= m_manager->GetFormatCount()) return tolv::P<CDocumentFormat>();
    return m_manager->GetFormat(index);
}

void CFormatsDialog::UpdatePreview() {
    const wxString noPreview =
        TranslateToWx("jek.CFormatsDialog.NoPreviewAvailable", "<No preview available>");
    const tolv::P<CDocumentFormat> format = SelectedFormat();
    if (!format) {
        m_view->SetMessage(noPreview);
        m_view->SetHintLine(false);
        // The view gets an empty document, so that the sheet of the format shown before does not
        // stay beside the message.
        m_view->SetDocument(tolv::P<CGraphicDocument>());
        m_view->SetMessageMode(0);
        m_view->Refresh();
        return;
    }
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    {
        // The update scope ends with this block, before the view receives the finished document.
        CUpdateScope update(*document);
        format->AddPreview(*document);
    }
    m_view->SetDocument(document);
    m_view->SetHintLine(format->m_readOnly);
    if (format->m_readOnly) {
        wxString hint =
            TranslateToWx("jek.CFormatsDialog.ReadOnlyFormat", "%IMAGE% Format is %STATUS%");
        // The keys are filled in after translation, so a translation can place the picture and the
        // status where its grammar needs them.
        ReplaceKey(hint, wxS("IMAGE"), SkinImageMarkup(wxS("16x16_Readonly.png")));
        ReplaceKey(hint, wxS("STATUS"),
                   wxS("font[BOLD]") +
                       TranslateToWx("jek.CFormatsDialog.WriteProtected", "write protected") +
                       wxS(" font[NORMAL]"));
        m_view->SetHintText(hint);
    }
    // A format that added nothing to the document is treated like a missing one, with the message
    // in place of its name.
    if (document->GetCount() > 0) {
        m_view->SetMessage(format->GetDisplayName());
        m_view->SetMessageMode(1);
    } else {
        m_view->SetMessage(noPreview);
        m_view->SetMessageMode(0);
    }
    m_view->Refresh();
}

bool CFormatsDialog::CheckEditable(const CDocumentFormat& format) {
    // The sheet page reads the first sheet and offers one or two; more would be dropped.
    if (format.GetSheetCount() < 1 || format.GetSheetCount() > 2) {
        ShowErrorMessageBox(TranslateToWx("jek.CFormatsDialog.NotEditable",
                                          "The format editor edits formats of one or two sheets."),
                            this);
        return false;
    }
    return true;
}

bool CFormatsDialog::RunEditor(const tolv::P<CDocumentFormat>& format, bool isNew) {
    // Over this dialog: without a parent the editor opened in the screen's centre, wherever the
    // dialog stood.
    auto* wizard = new CFormatEditorWizard(m_mainWizard, m_target, m_manager, this);
    bool finished = false;
    try {
        finished = wizard->Edit(format, isNew);
    } catch (...) {
        // The wizard is a window and is released by Destroy, on the failing path as well, since
        // nothing else here would remove it. The exception then goes on to the caller.
        wizard->Destroy();
        throw;
    }
    wizard->Destroy();
    return finished;
}

void CFormatsDialog::SaveFormats() {
    // The waiting save writes the formats as they are when the lock comes, so it covers this
    // change too.
    if (m_saveWait.IsWaiting()) return;
    m_saveError.clear();
    // True means that there is nothing to wait for, not that the file was written: a failure other
    // than the lock also gives true and leaves its text in m_saveError. That is why the text is
    // cleared before and looked at after.
    if (TrySaveFormats()) {
        if (!m_saveError.empty()) TellNotSaved(m_saveError, this);
        return;
    }
    m_saveWait.Start(
        this,
        TranslateToWx("jek.CFormatsDialog.WaitingForLock",
                      "Waiting for another copy of the program to let go of the paper formats "
                      "file (Escape gives up)"),
        CLockWait::Attempts::BetweenActs,
        [this] {
            // Asked before the save: the list's rows point into the formats as they were.
            const tolv::P<CDocumentFormat> chosen = SelectedFormat();
            if (!TrySaveFormats()) return false;
            // The choice is stored only with the try that ended the wait, because the user can
            // select other rows between the tries.
            m_chosen = chosen;
            return true;
        },
        [this](CLockWait::Ending ending) { SaveWaitEnded(ending); });
}

bool CFormatsDialog::TrySaveFormats() {
    try {
        return m_manager->TrySave(m_inUse);
    } catch (const tolv::CException& error) {
        m_saveError = ToWxString(error.getMessage());
        // Reported as done so that the wait ends; false would have the same failing save tried
        // again.
        return true;
    }
}

void CFormatsDialog::SaveWaitEnded(CLockWait::Ending ending) {
    // Here no try got the lock, so the manager's formats were not replaced and the list needs no
    // refill.
    if (ending != CLockWait::Ending::Done) {
        TellNotSaved(m_manager->LockedError(), this);
        return;
    }
    if (!m_saveError.empty()) {
        TellNotSaved(m_saveError, this);
        m_saveError.clear();
    }
    // Done after a failed save as well, because the rows must match whatever the manager holds
    // after the try.
    RefillKeepingSelection(m_chosen);
    m_chosen.reset();
}

void CFormatsDialog::TellNotSaved(const wxString& reason, wxWindow* over) {
    // The manager's message names the file and the reason (another copy holding the lock, a
    // lock file that does not open); the formats stay as they are here.
    ShowErrorMessageBox(
        TranslateToWx("jek.CFormatsDialog.SaveFailed", "The paper formats could not be saved.") +
            wxS("\n") + reason,
        over);
}

void CFormatsDialog::RefillKeepingSelection(const tolv::P<CDocumentFormat>& chosen) {
    FillList();
    const long row = chosen ? FindRow(chosen.get()) : -1;
    // When the chosen format is gone, the selection and preview that FillList set stay as they
    // are.
    if (row < 0) return;
    SelectRow(row);
    UpdateButtons();
    UpdatePreview();
}

bool CFormatsDialog::AskDesignsGo(const std::vector<wxString>& designs) {
    wxString names;
    // Each name starts its own line: designs A and B give "\n- A\n- B", which follows directly
    // after the colon in the question.
    for (const wxString& design : designs) names << wxS("\n- ") << design;
    const wxString question = SubstKey(
        TranslateToWx("jek.CFormatsDialog.DesignsGo",
                      "The changed format has no place for these designs of the open "
                      "project:%DESIGNS%\n\nThey will be removed from the project. Change the "
                      "format?"),
        wxS("DESIGNS"), names);
    // "No" is the default button, and an answer other than yes counts as no, so designs are
    // removed only on a clear yes.
    return GetPrompts()->ShowMessage(wxGetTopLevelParent(this), question,
                                     TranslateToWx("jek.CFormatsDialog.EditFormat", "Edit format"),
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

void CFormatsDialog::AddEdited(const tolv::P<CDocumentFormat>& format) {
    try {
        m_manager->AddFormat(format);
    } catch (const tolv::CException& error) {
        ShowErrorMessageBox(ToWxString(error.getMessage()), this);
        return;
    }
    // When the save has to wait, this returns at once and the list already shows the new format;
    // SaveWaitEnded fills it again later.
    SaveFormats();
    FillList();
}

void CFormatsDialog::OnAdd() {
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    if (format->GetSheetCount() > 0) format->GetSheet(0)->m_paperId = DefaultPaperId();
    if (RunEditor(format, true)) AddEdited(format);
    m_list->SetFocus();
}

void CFormatsDialog::OnEdit() {
    const tolv::P<CDocumentFormat> selected = SelectedFormat();
    if (!selected) return;
    if (selected->m_readOnly) {
        ShowErrorMessageBox(
            TranslateToWx("jek.CFormatsDialog.FormatIsReadonly",
                          "This format is write protected. Please make a copy first and "
                          "edit the duplicate."),
            this);
    } else if (CheckEditable(*selected)) {
        const tolv::P<CDocumentFormat> copy = CDocumentFormat::Create();
        copy->CopyFrom(*selected);
        // The editor changes its format in place, so it works on a copy, and giving up leaves the
        // selected format untouched. ApplyFormatEdit runs only after a finished edit; its question
        // about designs can still stop the change, and then nothing is saved.
        if (RunEditor(copy, false) && ApplyFormatEdit(*selected, *copy, m_inUse,
                                                      [this](const std::vector<wxString>& designs) {
                                                          return AskDesignsGo(designs);
                                                      })) {
            SaveFormats();
            FillList();
        }
    }
    m_list->SetFocus();
}

void CFormatsDialog::OnCopy() {
    const tolv::P<CDocumentFormat> selected = SelectedFormat();
    if (!selected) return;
    if (CheckEditable(*selected)) {
        const tolv::P<CDocumentFormat> copy = CDocumentFormat::Create();
        copy->CopyFrom(*selected);
        // Without these resets the duplicate would pass for the original: it needs an id of its
        // own, a new name, and must not be a second default.
        copy->m_id.clear();
        copy->m_name.clear();
        copy->m_vendor.clear();
        copy->m_printerName.clear();
        copy->m_default = false;
        if (RunEditor(copy, true)) AddEdited(copy);
    }
    m_list->SetFocus();
}

void CFormatsDialog::OnDelete() {
    const tolv::P<CDocumentFormat> selected = SelectedFormat();
    if (!selected) return;
    // The project's own copy is no format of the database to delete.
    if (selected->m_readOnly || selected->m_temporary) {
        ShowErrorMessageBox(TranslateToWx("jek.CFormatsDialog.FormatIsReadonlyDelete",
                                          "You can't delete this paperformat."),
                            this);
    } else {
        const int answer =
            GetPrompts()->ShowMessage(wxGetTopLevelParent(this),
                                      TranslateToWx("jek.CFormatsDialog.ReallyDeleteFormat",
                                                    "Really delete selected format?"),
                                      TranslateToWx("jek.CFormatsDialog.Delete", "Delete"),
                                      wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (answer == wxID_YES) {
            // The project goes along because a format it uses must stay with it. If that is
            // m_current, the refill can list it again as a temporary format.
            m_manager->DeleteFormat(selected.get(), m_inUse);
            SaveFormats();
            FillList();
        }
    }
    m_list->SetFocus();
}

void CFormatsDialog::OnSelectionChanged(wxListEvent&) {
    if (m_filling) return;
    UpdateButtons();
    UpdatePreview();
}

void CFormatsDialog::OnItemActivated(wxListEvent&) {
    // Takes the same way as the Edit button, including the refusal of write-protected formats.
    if (m_list->GetSelectedItemCount() > 0) OnEdit();
}

}  // namespace jek
