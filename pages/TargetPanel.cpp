/*
 * Lets the user decide which of six cover targets are designed and on which paper format. Enter
 * copies the used flags and formats of the project's documents into m_targets, the check box and
 * list handlers change that copy, CanLeave tests it on the way forward, and Leave writes it back
 * and refits the items' graphics to a changed format. One index ties the parts together: it
 * selects the row of targetNames, the entry of m_targets, the project's document and the menu id.
 * The format that counts is chosenFormat, not the list's selection, which may be missing while a
 * format is chosen.
 */
#include "pages/TargetPanel.h"

#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <array>
#include <optional>

#include "dialogs/DialogResources.h"
#include "dialogs/FormatsDialog.h"
#include "formats/FormatsManager.h"
#include "model/Enumerations.h"
#include "project/Project.h"
#include "project/ProjectFormatsInUse.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The resource names of one target's controls, in TargetType order, and the item type whose
// picture stands for the target.
struct TargetNames {
    // Looked up only when the skin has a picture for pictureType.
    const char* picture;
    const char* checkBox;
    const char* formatButton;
    const char* text;
    const char* formatsCombo;
    const char* panel;
    ItemType pictureType;
};

// The constructor pairs row i with m_targets[i], and the other methods pair that with
// GetDocument(i), so a row moved here would tie a target's controls to another target's document.
// The names go to FindControl as spelled, including the small p of "Discpanel".
const TargetNames targetNames[CTargetPanel::TargetCount] = {
    {"DVDCaseImage", "DVDCheckbox", "DVDFormatButton", "DVDText", "DVDFormatsComboBox",
     "DVDCasePanel", ItemDVDCase},
    {"DVDBookletImage", "BookletCheckbox", "BookletFormatButton", "BookletText",
     "BookletFormatsComboBox", "DVDBookletPanel", ItemBooklet},
    {"SlimCaseImage", "SlimCaseCheckbox", "SlimCaseFormatButton", "SlimCaseText",
     "SlimCaseFormatsComboBox", "SlimCasePanel", ItemSlimCase},
    {"JewelCaseImage", "JewelCaseCheckbox", "JewelCaseFormatButton", "JewelCaseText",
     "JewelCaseFormatsComboBox", "JewelCasePanel", ItemJewelCaseFront},
    {"BluRayImage", "BluRayCheckbox", "BluRayFormatButton", "BluRayText", "BluRayFormatsComboBox",
     "BluRayPanel", ItemBluRayCase},
    {"DiscImage", "DiscCheckbox", "DiscFormatButton", "DiscText", "DiscFormatsComboBox",
     "Discpanel", ItemDisc},
};

// Covers both forms of "no format": a null pointer, as SelectedFormat returns without a selection,
// and the placeholder object whose id is empty.
bool HasFormat(const tolv::P<CDocumentFormat>& format) {
    return format && !format->m_id.empty();
}

}  // namespace

CTargetPanel::CTargetPanel(wxWindow* parent, CFormatsManager* manager) : m_manager(manager) {
    LoadResourcePanel(this, parent, wxS("TargetPanel"));
    for (int i = 0; i < TargetCount; ++i) {
        const TargetNames& names = targetNames[i];
        TargetControls& target = m_targets[i];
        // Without a skin picture the bitmap control is left as the resource made it.
        if (const wxBitmap* picture = SkinItemTypeBitmap(names.pictureType)) {
            FindControl<wxStaticBitmap>(this, names.picture)->SetBitmap(*picture);
        }
        target.checkBox = FindControl<wxCheckBox>(this, names.checkBox);
        target.formatButton = FindControl<wxButton>(this, names.formatButton);
        target.text = FindControl<wxStaticText>(this, names.text);
        target.formatsCombo = FindControl<wxComboBox>(this, names.formatsCombo);
        target.panel = FindControl<wxWindow>(this, names.panel);
        target.text->SetLabel(TargetTypeToStr(i));
        // An empty format instead of null, because OpenFormatsDialog reads chosenFormat without a
        // null test and may do so before the first Enter.
        target.chosenFormat = NewEmptyDocumentFormat();
        target.buttonHub = tolv::P<CButtonEventHub>(
            new CButtonEventHub(target.formatButton, HubHandler(&CTargetPanel::OnFormatButton),
                                this),
            tolv::adopt);
        target.checkboxHub = tolv::P<CCheckboxEventHub>(
            new CCheckboxEventHub(target.checkBox, HubHandler(&CTargetPanel::OnTargetCheckbox),
                                  this),
            tolv::adopt);
        target.formatsCombo->Bind(wxEVT_COMBOBOX, &CTargetPanel::OnFormatSelected, this);
        target.panel->Show();
    }
    Bind(wxEVT_MENU, &CTargetPanel::OnMenu, this, FirstFormatsMenuId, LastFormatsMenuId);
    Layout();
}

CTargetPanel::~CTargetPanel() = default;

// A null m_manager is resolved at each call instead of being replaced in the constructor.
CFormatsManager& CTargetPanel::Manager() const {
    return m_manager ? *m_manager : *CFormatsManager::GetInstance();
}

void CTargetPanel::ShowInformation(const wxString& text) {
    GetPrompts()->ShowMessage(this, text,
                              TranslateToWx("jek.CStandAloneWizard.Information", "Information"),
                              wxOK | wxCENTRE);
}

// The cast is unchecked, so each client object of these lists must be a CDocumentFormatClientData,
// as FillFormatsCombo appends them. The "<Please select>" entry, once picked, yields a format with
// an empty id and not null.
tolv::P<CDocumentFormat> CTargetPanel::SelectedFormat(const wxComboBox* combo) {
    const int selection = combo->GetSelection();
    if (selection == wxNOT_FOUND) return {};
    const auto* data = static_cast<const CDocumentFormatClientData*>(
        combo->GetClientObject(static_cast<unsigned int>(selection)));
    return data ? data->GetFormat() : tolv::P<CDocumentFormat>();
}

void CTargetPanel::FillFormatsCombo(int target, wxComboBox* combo,
                                    const tolv::P<CDocumentFormat>& current) {
    // Clear deletes the entries' client objects and with them their hold on the formats, so
    // current must refer to a pointer kept outside the entries.
    combo->Clear();
    const CFormatsManager& manager = Manager();
    for (std::int32_t i = 0; i < manager.GetFormatCount(); ++i) {
        const tolv::P<CDocumentFormat> format = manager.GetFormat(i);
        if (!format->SupportsTarget(target)) continue;
        // The entry number differs from i as soon as a format is skipped: if only formats 0 and 2
        // support the target, format 2 is the second entry. Hence the selection uses what Append
        // returns.
        const int entry =
            combo->Append(format->GetDisplayName(), new CDocumentFormatClientData(format));
        // A current format that the manager does not list leaves the list without a selection,
        // while chosenFormat still holds it. SetSelection sends no wxEVT_COMBOBOX, so filling a
        // list does not run OnFormatSelected.
        if (format.get() == current.get()) combo->SetSelection(entry);
    }
    if (combo->IsListEmpty()) {
        combo->Append(TranslateToWx("jek.CTargetPanel.PleaseSelectOneFormat", "<Please select>"),
                      new CDocumentFormatClientData(NewEmptyDocumentFormat()));
        combo->SetSelection(wxNOT_FOUND);
    }
}

void CTargetPanel::Enter(CProject* project) {
    for (int i = 0; i < TargetCount; ++i) {
        TargetControls& target = m_targets[i];
        const tolv::P<CDocument> document = project->GetDocument(i);
        target.checkBox->SetValue(document->m_used);
        target.chosenFormat = document->GetFormat();
        // A document without a format is offered the manager's default for this target and paper.
        // The project does not get it until Leave; if there is no default, the target stays
        // without a format and CanLeave stops it once it is checked.
        if (!HasFormat(target.chosenFormat)) {
            if (CDocumentFormat* found = Manager().FindDefaultFormat(i, DefaultPaperId())) {
                target.chosenFormat = tolv::P<CDocumentFormat>(found);
            }
        }
        FillFormatsCombo(i, target.formatsCombo, target.chosenFormat);
    }
    UpdateUI();
}

void CTargetPanel::UpdateUI() {
    for (TargetControls& target : m_targets) {
        target.formatsCombo->Enable(target.checkBox->GetValue());
    }
}

// Unchecking leaves chosenFormat alone, so checking the target again brings back the same choice.
void CTargetPanel::OnTargetCheckbox(wxCommandEvent& /*event*/) {
    UpdateUI();
    SetChanged(true);
}

// The target is found by comparing the event's source with the stored buttons. The button opens
// the dialog on the chosen format, whereas the menu entry opens it with none preselected.
void CTargetPanel::OnFormatButton(wxCommandEvent& event) {
    for (int i = 0; i < TargetCount; ++i) {
        if (event.GetEventObject() == m_targets[i].formatButton) {
            OpenFormatsDialog(i, true);
            return;
        }
    }
}

// Turns the id into a target index: 20502 gives 0, the DVD case, and 20507 gives 5, the disc.
void CTargetPanel::OnMenu(wxCommandEvent& event) {
    OnFormatsMenu(event.GetId() - FirstFormatsMenuId);
}

void CTargetPanel::OnFormatsMenu(int index) {
    // The id range is wider than the six targets; the ids past them belong to no target.
    if (index < 0 || index >= TargetCount) return;
    OpenFormatsDialog(index, false);
}

// Takes over the selections of all lists, then offers the newly picked format to each target that
// has none and could carry it, checked or not. For example, a format picked for target 2 that also
// supports 1 and 3 raises one question, for 3, if 1 already has a format.
void CTargetPanel::OnFormatSelected(wxCommandEvent& event) {
    const auto* source = dynamic_cast<const wxComboBox*>(event.GetEventObject());
    const tolv::P<CDocumentFormat> chosen = source ? SelectedFormat(source) : nullptr;
    for (int i = 0; i < TargetCount; ++i) {
        TargetControls& target = m_targets[i];
        // A list without a selection must not clear the choice, which may be a format the list
        // does not show. The source's own target gets its format here and so is not asked about
        // below.
        if (const tolv::P<CDocumentFormat> selected = SelectedFormat(target.formatsCombo)) {
            target.chosenFormat = selected;
        }
        if (HasFormat(target.chosenFormat) || !HasFormat(chosen) || !chosen->SupportsTarget(i)) {
            continue;
        }
        const wxString question =
            SubstKey(TranslateToWx("jek.CTargetPanel.TakeFormatForTarget",
                                   "Do you want to use this format for %ITEM%s as well?"),
                     wxS("ITEM"), TargetTypeToStr(i));
        const int answer =
            GetPrompts()->ShowMessage(FindTopLevelParent(this), question,
                                      TranslateToWx("jek.CTargetPanel.Apply", "Apply format"),
                                      wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (answer == wxID_YES) {
            target.chosenFormat = chosen;
            FillFormatsCombo(i, target.formatsCombo, chosen);
        }
    }
    SetChanged(true);
}

bool CTargetPanel::RunFormatsDialog(int target, const CDocumentFormat* current) {
    // The open project's formats are kept from changes it did not ask for.
    CProject* project = GetProject();
    // Declared before the dialog so that it is destroyed after it, since the dialog is given a
    // pointer to it. It stays empty, and the pointer null, when no project is open.
    std::optional<CProjectFormatsInUse> inUse;
    if (project) inUse.emplace(*project);
    CFormatsDialog dialog(FindTopLevelParent(this), static_cast<TargetType>(target), GetOwner(),
                          &Manager(), inUse ? &*inUse : nullptr);
    return dialog.Execute(current);
}

bool CTargetPanel::OpenFormatsDialog(int target, bool preselect) {
    // The local counted pointer keeps the format alive while the dialog works with the raw one. An
    // index outside 0 to 5 makes at() throw std::out_of_range.
    const tolv::P<CDocumentFormat> chosen = m_targets.at(target).chosenFormat;
    if (chosen->m_temporary) {
        ShowInformation(SubstKey(
            TranslateToWx("jek.CTargetPanel.FormatIsTemporary",
                          "The format %NAME% was loaded with the project.\nIt is not part of the "
                          "database and can not be found in the list."),
            wxS("NAME"), chosen->m_name));
    }
    CProject* project = GetProject();
    // Only a switch of the flag is reported: a project that was already changed before the dialog
    // and still is afterwards causes no call to the host.
    const bool changed = project && project->IsChanged();
    const bool accepted = RunFormatsDialog(target, preselect ? chosen.get() : nullptr);
    // An edit of a format the project stands on changed the project: the window's mark says so
    // at once, whatever button closed the dialog.
    if (project && project->IsChanged() != changed) {
        if (IWizardHost* owner = GetOwner()) owner->DesignSavedStateChanged();
    }
    // The dialog's OK assigns no format to a target here; the lists are rebuilt around the choices
    // the page already holds.
    if (accepted) {
        for (int i = 0; i < TargetCount; ++i) {
            FillFormatsCombo(i, m_targets[i].formatsCombo, m_targets[i].chosenFormat);
        }
    }
    return accepted;
}

bool CTargetPanel::CanLeave(CProject* /*project*/, int from, int to) {
    // Going back is allowed with incomplete choices, so Leave can meet a checked target without a
    // format.
    if (to <= from) return true;
    int checked = 0;
    int withFormat = 0;
    int found = 0;
    // Each counter is a subset of the one before, so found <= withFormat <= checked, and the first
    // gap decides the notice. With 3 checked, 2 with a format and 1 found, the user is asked for
    // the missing format first; the lookup failure is reported once all 3 have one.
    for (const TargetControls& target : m_targets) {
        if (!target.checkBox->GetValue()) continue;
        ++checked;
        if (!HasFormat(target.chosenFormat)) continue;
        ++withFormat;
        // A format the opened project brought is held by the manager while the project is
        // open, so it is found here like any other.
        if (Manager().FindFormat(target.chosenFormat->m_id)) ++found;
    }
    if (checked == 0) {
        ShowInformation(
            TranslateToWx("jek.CTargetPanel.SelectTarget", "Please select a target to design!"));
        return false;
    }
    if (withFormat < checked) {
        ShowInformation(TranslateToWx("jek.CTargetPanel.SelectFormat",
                                      "Please select formats for all selected targets!"));
        return false;
    }
    if (found < withFormat) {
        ShowInformation(TranslateToWx("jek.CTargetPanel.FormatNotFound",
                                      "Some formats couldn't be found in the database.\nPlease "
                                      "check the selected formats."));
        return false;
    }
    return true;
}

void CTargetPanel::Leave(CProject* project) {
    for (int i = 0; i < TargetCount; ++i) {
        const TargetControls& target = m_targets[i];
        const tolv::P<CDocument> document = project->GetDocument(i);
        const bool checked = target.checkBox->GetValue();
        if (checked != document->m_used) {
            document->m_used = checked;
            project->m_targetsChanged = true;
        }
        // Compares objects, not ids, and must run before SetFormat below, after which both sides
        // would be equal. An unchecked target's new format does not mark the targets as changed.
        if (checked && target.chosenFormat.get() != document->GetFormat().get()) {
            project->m_targetsChanged = true;
            if (HasFormat(target.chosenFormat)) {
                for (const tolv::P<CItem>& item : document->m_items) {
                    // The first place of the item's type sets the size, even if the format has
                    // several. An item whose type has no place in the new format keeps its
                    // graphics as they are.
                    const tolv::P<CSheetItemFormat> placement =
                        target.chosenFormat->GetFirstItemOfType(item->GetFormat()->GetType());
                    if (!placement) continue;
                    // The target area reaches past the item by the overlap on every side: a 120 by
                    // 120 place with an overlap of 3 gives an area from -3 with a width and height
                    // of 126, ending at 123.
                    const double overlap = placement->m_backgroundOverlap;
                    item->GetGraphicDocument()->FitTaggedInto(
                        wxS("auto-rescale"), -overlap, -overlap, placement->m_width + 2 * overlap,
                        placement->m_height + 2 * overlap);
                }
            }
        }
        // Done for unchecked targets too, so a default format found by Enter is stored in their
        // documents as well.
        document->SetFormat(target.chosenFormat);
    }
    // A format of the list chosen for one target, whose id the project's own copy of a format
    // holds for another: the copy takes an id of its own.
    project->KeepFormatIdsApart();
}

void CTargetPanel::CreateMenus(wxMenuBar* menuBar) {
    auto* menu = new wxMenu;
    for (int i = 0; i < TargetCount; ++i) {
        AppendBitmapMenuItem(
            menu, FirstFormatsMenuId + i,
            SubstKey(TranslateToWx("jek.CTargetPanel.EditFormats", "Edit %TARGETS% paper formats"),
                     wxS("TARGETS"), TargetTypeToStr(i)),
            SkinTargetBitmap(i));
    }
    // The menu bar owns the menu from here on.
    menuBar->Append(menu, TranslateToWx("jek.CTargetPanel.Formats", "&Paper formats"));
}

wxWindow* CTargetPanel::GetHintLabel() {
    return FindControl<wxWindow>(this, "HintLabel");
}

wxString CTargetPanel::GetHelpTopic() {
    return wxS("jek_target");
}

wxSize CTargetPanel::GetWholeSize() {
    // The lists are at least 160 pixels wide, so that the page fits a small screen, and grow
    // with the page; measured here as wide as their names, then given their smallest size back.
    std::array<wxSize, TargetCount> smallest;
    for (int i = 0; i < TargetCount; ++i) {
        wxComboBox* combo = m_targets[i].formatsCombo;
        smallest[i] = combo->GetMinSize();
        // Only the width is raised, and never below the old minimum: a minimum of 160 with a best
        // width of 230 gives 230, with a best width of 120 it stays 160.
        combo->SetMinSize(wxSize(std::max(smallest[i].x, combo->GetBestSize().x), smallest[i].y));
    }
    // wxWidgets can cache a window's best size, so the cached value is dropped before measuring,
    // and again after the minimum sizes are restored; otherwise a later layout could work with the
    // widened size.
    InvalidateBestSize();
    const wxSize whole = GetBestSize();
    for (int i = 0; i < TargetCount; ++i) m_targets[i].formatsCombo->SetMinSize(smallest[i]);
    InvalidateBestSize();
    return whole;
}

}  // namespace jek
