/*
 * Edits the measures of one item on one sheet. Setup names the item and must come before the page
 * is entered, as the indices it stores lead to the item in both the edited and the preview format.
 * Each change of text or focus reads the fields into the preview item, redraws the sheet with a
 * blue line for the focused measure and zooms the detail view to that line. CanLeave checks the
 * entered values and asks about overlaps with earlier items, and LeaveWithData then writes the
 * fields into the edited item. Collision shapes pass through m_markers, which lasts for one
 * preview.
 */
#include "dialogs/FormatEditorMeasuresPanel.h"

#include <wx/msgdlg.h>

#include "controls/LengthCtrl.h"
#include "dialogs/DialogResources.h"
#include "dialogs/FormatEditorWizard.h"
#include "dialogs/MeasureChecks.h"
#include "model/GraphicDimension.h"
#include "model/GraphicDocument.h"
#include "model/Matrix.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The same two limits are used to read each field; whether a measure suits the item and its sheet
// is for CheckMeasures to say in CanLeave.
constexpr double noBound = -1;
constexpr double largestTyped = 9999;

// The resource names of the controls that make up one field.
struct SFieldNames {
    const char* field;
    // Null where the page does not look the label up.
    const char* label;
    const char* unit;
};

// Must keep the order of Field: the constructor stores the controls by index, and the rest of the
// page finds them by Field value.
const SFieldNames fieldNames[CFormatEditorMeasuresPanel::FieldCount] = {
    {"OuterDiameterTextCtrl", "OuterDiameterLabel1", "OuterDiameterExtLabel"},
    {"InnerDiameterTextCtrl", "InnerDiameterLabel1", "InnerDiameterExtLabel"},
    {"TopDistance1TextCtrl", nullptr, "TopDistance1ExtLabel"},
    {"LeftDistance1TextCtrl", nullptr, "LeftDistance1ExtLabel"},
    {"WidthTextCtrl", "WidthLabel", "WidthExtLabel"},
    {"HeightTextCtrl", "HeightLabel", "HeightExtLabel"},
    {"WidthFoldTextCtrl", "WidthFoldLabel", "WidthFoldExtLabel"},
    {"BackgroundOverlapTextCtrl", nullptr, "BackgroundOverlapExtLabel"},
};

// Blue marks the measure being edited; collisions are drawn in red.
wxPen BluePen() {
    return wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID);
}

// Adds one dimension line between two points, which the callers give in sheet coordinates.
void AddDimension(CGraphicDocument& document, double x1, double y1, double x2, double y2) {
    const tolv::P<CGraphicDimension> line = CGraphicDimension::NewInstance();
    line->SetPoints(x1, y1, x2, y2);
    line->SetPen(BluePen());
    document.Add(line);
}

// The item's bounding shape with its overlap, at its place on the sheet.
tolv::P<CGraphicDocument> PlacedBounds(const CSheetItemFormat& item) {
    tolv::P<CGraphicDocument> shape = CGraphicDocument::NewInstance();
    CUpdateScope update(*shape);
    item.AddBoundingRect(*shape);
    // The shape is made at the item's own origin. Moving it by the item's distances, say 10 across
    // and 20 down, puts shapes of different items into the same coordinates, without which testing
    // them for overlap would mean nothing.
    shape->TransformAll(ttm::CMatrix::TranslationXY(item.m_leftDistance, item.m_topDistance));
    return shape;
}

}  // namespace

// The marker document is made once and lives as long as the page; it is filled and cleared, not
// replaced.
CFormatEditorMeasuresPanel::CFormatEditorMeasuresPanel(CFormatEditorWizard* wizard)
    : m_wizard(wizard), m_markers(CGraphicDocument::NewInstance()) {
    LoadResourcePanel(this, wizard, wxS("FormatEditorMeasuresPanel"));
    for (std::size_t i = 0; i < FieldCount; ++i) {
        m_fields[i] = FindControl<wxTextCtrl>(this, fieldNames[i].field);
        m_units[i] = FindControl<wxStaticText>(this, fieldNames[i].unit);
        // Stays null for top, left and overlap, so a label pointer has to be tested before use.
        if (fieldNames[i].label) m_labels[i] = FindControl<wxStaticText>(this, fieldNames[i].label);
        m_fields[i]->Bind(wxEVT_TEXT, &CFormatEditorMeasuresPanel::OnTextChanged, this);
    }
    m_header = FindControl<wxStaticText>(this, "HeaderLabel");
    m_hint = FindControl<wxStaticText>(this, "HintLabel");
    m_detailView = FindControl<CView>(this, "DetailView");
    m_detailView->SetMessageMode(1);
    // The field's description band below the zoomed measure, not over it.
    m_detailView->SetOverlayMode(false);
    m_detailView->Refresh();
    // Child focus events travel up from the fields, so one handler on the page hears of each move
    // between them.
    Bind(wxEVT_CHILD_FOCUS, &CFormatEditorMeasuresPanel::OnChildFocus, this);
}

// The text serves both the hint label and the band of the detail view. It is empty when no field
// has the focus, which clears both.
wxString CFormatEditorMeasuresPanel::Description(Field field) {
    switch (field) {
        case FieldOuterDiameter:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.OuterDiameter",
                                 "The outer diameter is the distance between the outer left and "
                                 "right edges of the disc");
        case FieldInnerDiameter:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.InnerDiameter",
                                 "The inner diameter is the size of the hole in the middle of of "
                                 "the printable area.");
        case FieldTop:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.FromTop",
                                 "The distance from the top edge of the sheet to the beginning of "
                                 "the item");
        case FieldLeft:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.FromLeft",
                                 "The distance from the left edge of the sheet to the beginning "
                                 "of the item");
        case FieldWidth:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.Width", "The width of the item");
        case FieldHeight:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.Height", "The height of the item");
        case FieldWidthFold:
            return TranslateToWx("jek.CFormatEditorMeasuresPanel.WidthFold",
                                 "The width of the item's fold");
        case FieldOverlap:
            return TranslateToWx(
                "jek.CFormatEditorMeasuresPanel.BackgroundOverlap",
                "The item will be increased by this size to print over the edges. This ensures "
                "that the whole printable area is filled even if the printer does not print "
                "accurately.");
        case FieldNone:
        case FieldCount:
            break;
    }
    return wxString();
}

// Of the format only the folded flag is read here; the measures come later, in EnterWithData.
void CFormatEditorMeasuresPanel::Setup(int sheet, ItemType kind, const CSheetItemFormat& format,
                                       int item, bool metBefore) {
    m_sheet = sheet;
    m_item = item;
    m_kind = kind;
    m_metBefore = metBefore;
    wxString header = TranslateToWx("CFormatEditorMeasuresPanel.DefineMeasures",
                                    "Define the measures for %ITEMTYPE% #%ITEMIMDEX% on sheet "
                                    "#%SHEETINDEX%");
    // Keys are matched by spelling, so ITEMIMDEX has to read the same here as in the text and its
    // translations.
    ReplaceKey(header, wxS("ITEMTYPE"), ItemTypeToStr(kind));
    // The number follows metBefore and not the item index: an item at index 1 is still "#1" when
    // metBefore is false.
    ReplaceKeyInt(header, wxS("ITEMIMDEX"), metBefore ? 2 : 1);
    ReplaceKeyInt(header, wxS("SHEETINDEX"), sheet + 1);
    m_header->SetLabel(header);

    const bool disc = kind == ItemDisc;
    bool fold = false;
    // These three kinds show the fold width in any case, the next three only when the item is
    // folded, and a disc not at all.
    if (kind == ItemDVDCase || kind == ItemJewelCaseBack || kind == ItemBluRayCase) fold = true;
    if (kind == ItemBooklet || kind == ItemSlimCase || kind == ItemJewelCaseFront) {
        fold = format.m_folded;
    }
    // A field is shown or hidden together with its unit and label. Top, left and overlap are not
    // passed here and stay as loaded.
    const auto show = [this](Field field, bool shown) {
        const auto i = static_cast<std::size_t>(field);
        m_fields[i]->Show(shown);
        m_units[i]->Show(shown);
        if (m_labels[i]) m_labels[i]->Show(shown);
    };
    // The outer diameter and the width exclude each other. StoreValues and RefreshPage tell a disc
    // by the outer diameter being shown, so this rule must hold.
    show(FieldOuterDiameter, disc);
    show(FieldInnerDiameter, disc);
    show(FieldWidth, !disc);
    show(FieldHeight, !disc);
    show(FieldWidthFold, fold);
    Layout();
}

// Asks for the field's own state, which does not depend on the page being visible, so the answer
// also holds before the page appears.
bool CFormatEditorMeasuresPanel::IsFoldShown() const {
    return GetField(FieldWidthFold)->IsShown();
}

// Looked up at each call, so no pointer goes stale when the items page builds its list again. The
// indices are not checked: Setup must have named an item that exists.
tolv::P<CSheetItemFormat> CFormatEditorMeasuresPanel::EditedItem() const {
    return m_wizard->GetFormat()->GetSheet(m_sheet)->GetItem(m_item);
}

// Uses the same indices as EditedItem, so the preview format must hold the same sheets and items
// in the same order.
tolv::P<CSheetItemFormat> CFormatEditorMeasuresPanel::PreviewItem() const {
    return m_wizard->GetPreviewFormat()->GetSheet(m_sheet)->GetItem(m_item);
}

void CFormatEditorMeasuresPanel::EnterWithData(CWizardDialog*) {
    // Setting a text raises a text event; without the flag each one would store a half-filled page
    // into the preview item.
    m_filling = true;
    const tolv::P<CSheetItemFormat> item = EditedItem();
    // The item's width goes into both the outer diameter and the width field, and StoreValues
    // reads back whichever is shown.
    const auto set = [this](double value, Field field) {
        const auto i = static_cast<std::size_t>(field);
        SetLengthCtrl(value, m_fields[i], m_units[i]);
    };
    set(item->m_innerDiameter, FieldInnerDiameter);
    set(item->m_width, FieldOuterDiameter);
    set(item->m_width, FieldWidth);
    set(item->m_backgroundOverlap, FieldOverlap);
    set(item->m_height, FieldHeight);
    set(item->m_widthFold, FieldWidthFold);
    set(item->m_topDistance, FieldTop);
    set(item->m_leftDistance, FieldLeft);
    m_filling = false;
    // One preview for all the fields together, with no measure marked as yet.
    PreviewMeasures(FieldNone);
}

// Puts the focus on the outer diameter for a disc and on the top distance otherwise, then updates
// the hint, which depends on the focus.
void CFormatEditorMeasuresPanel::RefreshPage() {
    if (GetField(FieldOuterDiameter)->IsShown()) {
        GetField(FieldOuterDiameter)->SetFocus();
    } else {
        GetField(FieldTop)->SetFocus();
    }
    UpdateHint();
}

// Focus on another control, or on none, gives FieldNone, for which no marker is drawn and the
// description is empty.
CFormatEditorMeasuresPanel::Field CFormatEditorMeasuresPanel::GetFocusedField() const {
    const wxWindow* focus = wxWindow::FindFocus();
    for (std::size_t i = 0; i < FieldCount; ++i) {
        if (focus && focus == m_fields[i]) return static_cast<Field>(i);
    }
    return FieldNone;
}

void CFormatEditorMeasuresPanel::UpdateHint() {
    // Wrap puts line breaks into the label itself, so the whole text is set again before it is
    // wrapped to the present width.
    m_hint->SetLabel(Description(GetFocusedField()));
    m_hint->Wrap(m_hint->GetParent()->GetClientSize().x);
}

void CFormatEditorMeasuresPanel::OnTextChanged(wxCommandEvent&) {
    if (!m_filling) PreviewMeasures(GetFocusedField());
}

void CFormatEditorMeasuresPanel::OnChildFocus(wxChildFocusEvent& event) {
    // Skipped so that the toolkit's own handling of the focus change still runs.
    event.Skip();
    UpdateHint();
    PreviewMeasures(GetFocusedField());
}

// The one place where the fields are read. Preview, check and final store all use it, on different
// items, so they see the same values.
void CFormatEditorMeasuresPanel::StoreValues(CSheetItemFormat& item) const {
    const auto get = [this](Field field) {
        return GetLengthCtrl(GetField(field), noBound, largestTyped);
    };
    item.m_innerDiameter = get(FieldInnerDiameter);
    if (GetField(FieldOuterDiameter)->IsShown()) {
        item.m_width = get(FieldOuterDiameter);
        // A disc is as high as it is wide: a diameter of 120 sets both to 120.
        item.m_height = item.m_width;
    } else {
        item.m_width = get(FieldWidth);
        item.m_height = get(FieldHeight);
    }
    // A hidden fold field may still hold an old number, so it counts as 0. If the item is folded
    // again later, the items page finds no fold width and takes the item's width for it.
    item.m_widthFold = IsFoldShown() ? get(FieldWidthFold) : 0;
    item.m_backgroundOverlap = get(FieldOverlap);
    item.m_topDistance = get(FieldTop);
    item.m_leftDistance = get(FieldLeft);
}

void CFormatEditorMeasuresPanel::LeaveWithData(CWizardDialog*) {
    // The edited item changes only here on this page; CanLeave works on a copy.
    StoreValues(*EditedItem());
}

// Takes its numbers from the preview item, so the fields must have been stored there first, as
// PreviewMeasures does. An item at 10, 20 that is 100 wide and 50 high has its right edge at 110,
// its bottom at 70 and its centre at 60, 45.
void CFormatEditorMeasuresPanel::AddMeasureMarker(CGraphicDocument& document, Field field) const {
    const tolv::P<CSheetItemFormat> item = PreviewItem();
    const double l = item->m_leftDistance;
    const double t = item->m_topDistance;
    const double w = item->m_width;
    const double h = item->m_height;
    const double r = l + w;
    const double b = t + h;
    const double cx = l + w / 2;
    const double cy = t + h / 2;
    const double d = item->m_innerDiameter;
    switch (field) {
        case FieldOuterDiameter:
            AddDimension(document, l, cy, r, cy);
            break;
        case FieldInnerDiameter:
            // Centred on the disc: with the centre at 70 and a hole of 40 the line runs from 50 to
            // 90.
            AddDimension(document, cx - d / 2, cy, cx + d / 2, cy);
            break;
        case FieldTop:
            // Runs from the sheet's top edge, at 0, down to the item's.
            AddDimension(document, cx, 0, cx, t);
            break;
        case FieldLeft:
            AddDimension(document, 0, cy, l, cy);
            break;
        case FieldWidth:
            // Drawn 5 below the item, so that the line does not lie on its edge; the height stands
            // 5 to the right in the same way.
            AddDimension(document, l, b + 5, r, b + 5);
            break;
        case FieldHeight:
            AddDimension(document, r + 5, t, r + 5, b);
            break;
        case FieldWidthFold:
            // HasFold gives a number of folds, not just yes or no, and each fold gets its own
            // line.
            for (int k = 0; k < item->HasFold(); ++k) {
                const CDoubleRect fold = item->GetFoldRect(k);
                // The fold's rectangle is relative to the item, so the left distance is added.
                AddDimension(document, l + fold.x, b + 5, l + fold.x + fold.width, b + 5);
            }
            break;
        case FieldOverlap:
            // Without a positive overlap there is nothing to outline, and the marker stays empty.
            if (item->m_backgroundOverlap > 0 && !IsZeroLength(item->m_backgroundOverlap)) {
                const tolv::P<CGraphicDocument> bounds = PlacedBounds(*item);
                bounds->SetShapesPen(BluePen());
                document.AddAll(*bounds);
            }
            break;
        case FieldNone:
        case FieldCount:
            break;
    }
}

// Draws the sheet preview and then the zoomed detail, both with the focused measure marked.
// CanLeave calls it too, to show a collision before asking about it.
void CFormatEditorMeasuresPanel::PreviewMeasures(Field focused) {
    // Comes first, as the markers below are worked out from the preview item.
    StoreValues(*PreviewItem());
    const tolv::P<CGraphicDocument> overlay = CGraphicDocument::NewInstance();
    {
        CUpdateScope update(*overlay);
        // Empty except when CanLeave has just found a collision.
        overlay->AddAll(*m_markers);
        AddMeasureMarker(*overlay, focused);
    }
    m_wizard->UpdatePreview(overlay.get(), m_sheet, m_item, true, nullptr,
                            m_markers->GetCount() > 0);

    const tolv::P<CGraphicDocument> detail = CGraphicDocument::NewInstance();
    {
        CUpdateScope update(*detail);
        AddMeasureMarker(*detail, focused);
    }
    // The detail view gets the measure alone, without the collision shapes.
    m_wizard->UpdatePreview(detail.get(), m_sheet, m_item, false, m_detailView, true);
    // With no marker there is no box to zoom to, so the visible area stays as it was.
    if (detail->GetCount() > 0) {
        const CDoubleRect box = detail->GetBoundingBox();
        // Leaves 10 on each side: a line from 50 to 90 shows the range from 40 to 100.
        m_detailView->SetVisibleArea(box.x - 10, box.y - 10, box.width + 20, box.height + 20);
    }
    m_detailView->SetHintLine(true);
    m_detailView->Refresh();
    m_detailView->SetHintText(Description(focused));
    // The collision shapes are shown once; the next change of text or focus draws without them.
    m_markers->Clear();
}

bool CFormatEditorMeasuresPanel::CanLeave(CProject*, int from, int to) {
    m_markers->Clear();
    CUpdateScope markersUpdate(*m_markers);
    // Going back needs no valid measures.
    if (to <= from) return true;

    const tolv::P<CSheetFormat> sheet = m_wizard->GetFormat()->GetSheet(m_sheet);
    const tolv::P<CSheetItemFormat> stored = sheet->GetItem(m_item);
    // A scratch item takes the entered values, so a refusal leaves the edited item untouched. The
    // stored measures are copied first and the fields then written over them.
    const tolv::P<CSheetItemFormat> entered = CSheetItemFormat::NewInstance(m_kind);
    entered->CopyMeasuresFrom(*stored);
    StoreValues(*entered);

    SEnteredMeasures values;
    values.type = m_kind;
    values.width = entered->m_width;
    values.height = entered->m_height;
    values.innerDiameter = entered->m_innerDiameter;
    values.widthFold = entered->m_widthFold;
    values.overlap = entered->m_backgroundOverlap;
    values.left = entered->m_leftDistance;
    values.top = entered->m_topDistance;
    // The number of folds comes from the stored item, while the fold width is the one just
    // entered.
    values.folds = stored->HasFold();
    const std::vector<wxString> messages =
        CheckMeasures(values, {sheet->m_width, sheet->m_height, sheet->m_orientation});
    IPrompts* prompts = GetPrompts();
    // All complaints are shown in one message, and the user stays on the page until the check
    // passes.
    if (!messages.empty()) {
        prompts->ShowMessage(this, MeasureErrorsText(messages),
                             TranslateToWx("jek.CStandAloneWizard.Information", "Information"),
                             wxOK | wxCENTRE);
        return false;
    }
    // The first item has no earlier one to collide with.
    if (m_item == 0) return true;

    const tolv::P<CGraphicDocument> own = PlacedBounds(*entered);
    // Only earlier items are compared, so a pair is asked about on the later item's page. Item 2
    // is tested against 0 and 1 and can bring up two questions.
    for (int m = 0; m < m_item; ++m) {
        const tolv::P<CGraphicDocument> earlier = PlacedBounds(*sheet->GetItem(m));
        if (!own->Intersects(*earlier)) continue;
        m_markers->AddAll(*own);
        m_markers->AddAll(*earlier);
        m_markers->SetShapesPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_SOLID));
        // Comes before the question, so that the user sees both items in red while answering. It
        // also clears the markers, so a second collision starts from an empty document.
        PreviewMeasures(GetFocusedField());
        // No is the default button, so Enter alone does not accept the overlap.
        const int answer = prompts->ShowMessage(
            wxGetTopLevelParent(this),
            TranslateToWx("jek.CFormatEditorMeasuresPanel.Collision.Text",
                          "There is an overlap between these items. Continue anyway?"),
            TranslateToWx("jek.CFormatEditorMeasuresPanel.Collision.Title", "Collision"),
            wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        // The first No keeps the user on the page.
        if (answer != wxID_YES) return false;
    }
    // Reached when nothing overlaps or each question was answered with Yes.
    return true;
}

}  // namespace jek
