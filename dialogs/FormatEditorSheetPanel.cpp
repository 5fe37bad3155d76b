/*
 * Moves the sheet settings between the wizard's format and the page's controls. EnterWithData
 * fills the controls from the first sheet; while the user edits, the handlers copy paper, size and
 * orientation into the wizard's preview format and redraw it, leaving the edited format alone.
 * CanLeave checks the name and the size on the way forward, and LeaveWithData stores the result in
 * the sheets and has the wizard rebuild its page list. m_filling holds the preview back while the
 * controls are being filled.
 */
#include "dialogs/FormatEditorSheetPanel.h"

#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/xrc/xmlres.h>

#include "controls/LengthCtrl.h"
#include "dialogs/DialogResources.h"
#include "dialogs/FormatEditorWizard.h"
#include "formats/FormatsManager.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/TextFit.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {
// Sheet sizes outside these are refused, in millimetres.
constexpr double smallestSheet = 50;
constexpr double largestSheet = 999;
// The bounds handed to GetLengthCtrl are wider than the accepted sheet range: 1200 lies within
// them, and it is CanLeave that refuses it.
constexpr double noBound = -1;
constexpr double largestTyped = 9999;
}  // namespace

// The resource is loaded first because the look-ups search this window for the named controls. The
// lists are filled before the handlers are bound, so a handler can count on the custom entry at
// index 0.
CFormatEditorSheetPanel::CFormatEditorSheetPanel(CFormatEditorWizard* wizard, TargetType target)
    : m_wizard(wizard), m_target(target) {
    LoadResourcePanel(this, wizard, wxS("FormatEditorSheetPanel"));
    m_paperCombo = FindControl<wxComboBox>(this, "PaperFormatComboBox");
    m_mediaCombo = FindControl<wxComboBox>(this, "MediaTypeComboBox");
    m_widthCtrl = FindControl<wxTextCtrl>(this, "PaperWidthTextCtrl");
    m_heightCtrl = FindControl<wxTextCtrl>(this, "PaperHeightTextCtrl");
    m_widthUnit = FindControl<wxStaticText>(this, "PaperWidthExtLabel");
    m_heightUnit = FindControl<wxStaticText>(this, "PaperHeightExtLabel");
    m_portrait = FindControl<wxRadioButton>(this, "OrientationPortraitRadioButton");
    m_landscape = FindControl<wxRadioButton>(this, "OrientationLandscapeRadioButton");
    m_onePage = FindControl<wxRadioButton>(this, "OnePageRadioButton");
    m_twoPages = FindControl<wxRadioButton>(this, "TwoPagesRadioButton");
    m_nameCtrl = FindControl<wxTextCtrl>(this, "NameTextCtrl2");

    // The entries must stand in the order of the MediaType values: EnterWithData selects by the
    // enum value, and UpdateUI and LeaveWithData read the list index back as one.
    m_mediaCombo->Append(MediaTypeToStr(MediaPaper));
    m_mediaCombo->Append(MediaTypeToStr(MediaLabel));
    if (m_target == TargetDisc) m_mediaCombo->Append(MediaTypeToStr(MediaDisc));
    // The id is not edited here; LeaveWithData gives a format without one a new id.
    FindControl<wxWindow>(this, "IdTextCtrl")->Hide();
    FindControl<wxWindow>(this, "IdLabel")->Hide();
    FillPaperCombo();
    // A paper's name with its size is longer than the resource's box.
    WidenToEntries(*m_paperCombo);

    m_paperCombo->Bind(wxEVT_COMBOBOX, &CFormatEditorSheetPanel::OnPaperSelected, this);
    m_mediaCombo->Bind(wxEVT_COMBOBOX, &CFormatEditorSheetPanel::OnMediaSelected, this);
    m_widthCtrl->Bind(wxEVT_TEXT, &CFormatEditorSheetPanel::OnSheetControlChanged, this);
    m_heightCtrl->Bind(wxEVT_TEXT, &CFormatEditorSheetPanel::OnSheetControlChanged, this);
    m_portrait->Bind(wxEVT_RADIOBUTTON, &CFormatEditorSheetPanel::OnSheetControlChanged, this);
    m_landscape->Bind(wxEVT_RADIOBUTTON, &CFormatEditorSheetPanel::OnSheetControlChanged, this);
}

// The custom entry has to come first: GetSelectedPaper falls back to index 0 when nothing is
// selected, and EnterWithData starts from index 0 for a paper it can't find. Without a paper
// database it remains the sole entry.
void CFormatEditorSheetPanel::FillPaperCombo() {
    AddPaperEntry(new CPaperClientData(
        0, TranslateToWx("jek.CFormatEditorWizard.CustomPaperformat", "<Custom>"), 0, 0));
    wxPrintPaperDatabase* database = PaperDatabase();
    if (!database) return;
    for (std::size_t i = 0; i < database->GetCount(); ++i) {
        // A width of 2159 tenths, for example, becomes 215 mm.
        const wxPrintPaperType* paper = database->Item(i);
        // Tenths of a millimetre to whole millimetres, rounded down.
        AddPaperEntry(new CPaperClientData(paper->GetId(), paper->GetName(),
                                           paper->GetWidth() / 10, paper->GetHeight() / 10));
    }
}

// Takes over the data object. An entry of width 0, such as the custom one, is listed by its bare
// name, without a size.
void CFormatEditorSheetPanel::AddPaperEntry(CPaperClientData* data) {
    wxString text = data->name;
    if (data->width > 0) {
        text = TranslateToWx("CFormatEditorSheetPanel.PaperFormat",
                             "%PAPERNAME% (%PAPERWIDTH%mm x %PAPERHEIGHT%mm)");
        ReplaceKey(text, wxS("PAPERNAME"), data->name);
        ReplaceKeyInt(text, wxS("PAPERWIDTH"), data->width);
        ReplaceKeyInt(text, wxS("PAPERHEIGHT"), data->height);
    }
    // The combo box owns the client data from here on and deletes it with the entry, so the
    // pointers from GetSelectedPaper are valid just as long as the list is unchanged.
    m_paperCombo->Append(text, data);
}

const CFormatEditorSheetPanel::CPaperClientData* CFormatEditorSheetPanel::GetSelectedPaper()
    const {
    int selection = m_paperCombo->GetSelection();
    if (selection == wxNOT_FOUND) selection = 0;
    return static_cast<const CPaperClientData*>(
        m_paperCombo->GetClientObject(static_cast<unsigned>(selection)));
}

// Anything but a set portrait button counts as landscape.
Orientation CFormatEditorSheetPanel::SelectedOrientation() const {
    return m_portrait->GetValue() ? OrientationPortrait : OrientationLandscape;
}

// Fills the controls from the first sheet, which stands for the others because LeaveWithData gives
// them the same paper. m_filling must be set before the first control changes, or a change event
// could write half-filled values into the preview format.
void CFormatEditorSheetPanel::EnterWithData(CWizardDialog*) {
    m_filling = true;
    const tolv::P<CDocumentFormat> format = m_wizard->GetFormat();
    if (format->GetSheetCount() > 0) {
        const tolv::P<CSheetFormat> sheet = format->GetSheet(0);
        // A paper that no entry carries is a custom size.
        int selection = 0;
        for (unsigned i = 0; i < m_paperCombo->GetCount(); ++i) {
            const auto* data = static_cast<const CPaperClientData*>(m_paperCombo->GetClientObject(i));
            if (data->paperId == sheet->m_paperId) {
                selection = static_cast<int>(i);
                break;
            }
        }
        m_paperCombo->SetSelection(selection);
        // The size stored in the sheet is shown even for a known paper. On leaving, the size of
        // the paper's entry replaces it.
        SetLengthCtrl(sheet->m_width, m_widthCtrl, m_widthUnit);
        SetLengthCtrl(sheet->m_height, m_heightCtrl, m_heightUnit);
        if (sheet->m_orientation == OrientationPortrait) m_portrait->SetValue(true);
        if (sheet->m_orientation == OrientationLandscape) m_landscape->SetValue(true);
    }
    // The list has no disc entry unless the target is a disc. A media type beyond the list leaves
    // the selection as it was, and with nothing selected LeaveWithData keeps the format's media
    // type.
    if (format->m_mediaType >= 0 &&
        static_cast<unsigned>(format->m_mediaType) < m_mediaCombo->GetCount()) {
        m_mediaCombo->SetSelection(format->m_mediaType);
    }
    if (format->GetSheetCount() == 2) {
        m_twoPages->SetValue(true);
    } else {
        m_onePage->SetValue(true);
    }
    m_nameCtrl->ChangeValue(format->m_name);
    m_filling = false;
    // The flag has to be cleared first, as UpdateSheetPreview returns at once while it is set. The
    // preview is thus drawn from the complete set of values.
    UpdateSheetPreview();
}

// The size can be typed for the custom paper alone; a known paper's fields are locked because
// LeaveWithData takes the size from the entry and would ignore them.
void CFormatEditorSheetPanel::UpdateUI() {
    const CPaperClientData* paper = GetSelectedPaper();
    const bool custom = paper->paperId == 0;
    m_widthCtrl->Enable(custom);
    m_heightCtrl->Enable(custom);
    const bool disc = m_mediaCombo->GetSelection() == MediaDisc;
    // Disabling the button does not unset it, and LeaveWithData reads the choice whether or not it
    // is enabled, so a two-page choice made earlier must also be switched back.
    m_twoPages->Enable(!disc);
    // A format printed directly on discs has one sheet.
    if (disc && m_twoPages->GetValue()) m_onePage->SetValue(true);
}

void CFormatEditorSheetPanel::RefreshPage() {
    m_nameCtrl->SetFocus();
}

// A known paper writes its size into the fields before the preview reads them. Choosing the custom
// entry leaves the previous size there as a starting point.
void CFormatEditorSheetPanel::OnPaperSelected(wxCommandEvent&) {
    UpdateUI();
    if (m_filling || m_paperCombo->GetSelection() == wxNOT_FOUND) return;
    const CPaperClientData* paper = GetSelectedPaper();
    if (paper->paperId != 0) {
        SetLengthCtrl(paper->width, m_widthCtrl, m_widthUnit);
        SetLengthCtrl(paper->height, m_heightCtrl, m_heightUnit);
    }
    UpdateSheetPreview();
}

// No redraw is needed, since UpdateSheetPreview does not use the media type.
void CFormatEditorSheetPanel::OnMediaSelected(wxCommandEvent&) {
    UpdateUI();
}

void CFormatEditorSheetPanel::OnSheetControlChanged(wxCommandEvent&) {
    UpdateSheetPreview();
}

// Writes into the preview copy, so an edit that is not confirmed by LeaveWithData does not reach
// the format. The 50 to 999 range is not checked here: typing 210 passes through 2 and 21.
void CFormatEditorSheetPanel::UpdateSheetPreview() {
    if (m_filling) return;
    const tolv::P<CDocumentFormat> preview = m_wizard->GetPreviewFormat();
    if (preview->GetSheetCount() > 0) {
        const tolv::P<CSheetFormat> sheet = preview->GetSheet(0);
        sheet->m_paperId = GetSelectedPaper()->paperId;
        sheet->m_width = GetLengthCtrl(m_widthCtrl, noBound, largestTyped);
        sheet->m_height = GetLengthCtrl(m_heightCtrl, noBound, largestTyped);
        sheet->m_orientation = SelectedOrientation();
    }
    // Shows sheet 0 with a caption in the wizard's own view, with no overlay, no marked item and
    // no blinking.
    m_wizard->UpdatePreview(nullptr, 0, -1, true, nullptr, false);
}

// Going back is allowed with any input. Going forward, a bad name does not end the check: the size
// is still tested, so the user may get two messages, and the focus then ends on the paper list.
bool CFormatEditorSheetPanel::CanLeave(CProject*, int from, int to) {
    if (to <= from) return true;
    IPrompts* prompts = GetPrompts();
    const wxString information = TranslateToWx("jek.CStandAloneWizard.Information", "Information");
    bool result = true;
    const wxString name = m_nameCtrl->GetValue();
    if (name.empty()) {
        prompts->ShowMessage(this,
                             TranslateToWx("jek.CFormatEditorWizard.NameNeeded",
                                           "Please enter the name of the format before you "
                                           "continue."),
                             information, wxOK | wxCENTRE);
        m_nameCtrl->SetFocus();
        result = false;
    } else if (name.length() > CFormatsManager::MaxTextLength) {
        // A formats file holding a longer name would not be read again.
        prompts->ShowMessage(
            this,
            SubstKey(TranslateToWx("jek.CFormatEditorWizard.NameTooLong",
                                   "The name of the format is longer than %LIMIT% characters. "
                                   "Please shorten it before you continue."),
                     wxS("LIMIT"), wxString::Format(wxS("%zu"), CFormatsManager::MaxTextLength)),
            information, wxOK | wxCENTRE);
        m_nameCtrl->SetFocus();
        result = false;
    }
    const double width = GetLengthCtrl(m_widthCtrl, noBound, largestTyped);
    const double height = GetLengthCtrl(m_heightCtrl, noBound, largestTyped);
    // Both limits are inclusive: 50 and 999 pass, 49.9 is refused.
    if (width < smallestSheet || width > largestSheet || height < smallestSheet ||
        height > largestSheet) {
        prompts->ShowMessage(
            this, TranslateToWx("jek.CFormatEditorWizard.InvalidPaper", "The sheet size is not valid."),
            information, wxOK | wxCENTRE);
        m_paperCombo->SetFocus();
        return false;
    }
    return result;
}

// Stores the page in the edited format. The sheet count is set first, so that the loop below also
// reaches a sheet just added; with two sheets both get the same paper, orientation and size.
void CFormatEditorSheetPanel::LeaveWithData(CWizardDialog*) {
    const tolv::P<CDocumentFormat> format = m_wizard->GetFormat();
    format->SetSheetCount(m_onePage->GetValue() ? 1 : 2);
    if (m_mediaCombo->GetSelection() != wxNOT_FOUND) {
        format->m_mediaType = static_cast<MediaType>(m_mediaCombo->GetSelection());
    }
    const CPaperClientData* paper = GetSelectedPaper();
    // For a known paper the entry's whole millimetres are used, which avoids reading back a number
    // that was formatted for display.
    const double width = paper->paperId != 0 ? paper->width
                                             : GetLengthCtrl(m_widthCtrl, noBound, largestTyped);
    const double height = paper->paperId != 0
                              ? paper->height
                              : GetLengthCtrl(m_heightCtrl, noBound, largestTyped);
    for (std::int32_t i = 0; i < format->GetSheetCount(); ++i) {
        const tolv::P<CSheetFormat> sheet = format->GetSheet(i);
        sheet->m_paperId = paper->paperId;
        sheet->m_orientation = SelectedOrientation();
        sheet->m_width = width;
        sheet->m_height = height;
    }
    format->m_name = m_nameCtrl->GetValue();
    // An existing id is kept, so editing a format does not change its identity.
    if (format->m_id.empty()) format->m_id = m_wizard->GetManager()->NewFormatId();
    // Must come last: the page list is built from the sheet count set above, and the preview copy
    // is taken from the finished format.
    m_wizard->RebuildPages();
}

}  // namespace jek
