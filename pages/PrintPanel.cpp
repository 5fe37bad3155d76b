/*
 * Composes a printout from the project, shows its sheets side by side in a preview and prints the
 * sheet the user picks. CanEnter makes the printout that the menu, the preview and the buttons
 * read, Enter brings the cut mark setting, and CreatePageMenu draws the first preview. Buttons,
 * menu entries and preview hotspots all lead to PrintSheet with a sheet index. That index also
 * ties the printout's sheets to the entries of m_sheetDocuments and m_sheetButtons, so their order
 * must stay the same. Swapping a place or ticking the cut marks rebuilds the preview from the same
 * printout.
 */
#include "pages/PrintPanel.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "dialogs/DialogResources.h"
#include "model/GraphicArrow.h"
#include "model/GraphicButtonDocument.h"
#include "model/GraphicControls.h"
#include "model/GraphicDocumentMask.h"
#include "model/GraphicHotspot.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "printout/SheetLayout.h"
#include "project/Project.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Space between two sheets of the preview, in millimetres.
constexpr double sheetGap = 10;
// The swap arrow stops this far before the empty place's centre, in millimetres.
constexpr double arrowGap = 10;
// The print buttons' pixel positions and widths stay inside what a window can take; a huge sheet
// would map outside int.
constexpr double pixelLimit = 30000;
// Print button style: a push button with its picture right of the label.
constexpr long sheetButtonStyle = 0x202;
// The layers of the preview above the designs.
constexpr int clickableLayerZ = 100;
// From this many rows of tables on, the page's entry shows its status: a thousand rows take about
// a second to lay out.
constexpr std::int64_t LongPrintoutRows = 1000;

// Ends the hourglass however the rebuild ends.
class CBusyCursorScope {
public:
    // Begin and end calls are counted by wxWidgets and have to pair up. A copy of this object
    // would end the cursor once too often, which is why copying is deleted.
    CBusyCursorScope() { wxBeginBusyCursor(); }
    ~CBusyCursorScope() { wxEndBusyCursor(); }
    CBusyCursorScope(const CBusyCursorScope&) = delete;
    CBusyCursorScope& operator=(const CBusyCursorScope&) = delete;
};

// NaN would pass through the clamp, and converting it to int is undefined, so values that are not
// finite become 0 first. The cast drops the fraction: 12.9 gives 12, while 45000 is held at 30000.
int ToPixel(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -pixelLimit, pixelLimit));
}

// A place 20 from the left and 120 wide has its centre at 20 + 60 = 80.
CDoublePoint PlaceCentre(const CSheetItemFormat& placement) {
    return {placement.m_leftDistance + placement.m_width / 2,
            placement.m_topDistance + placement.m_height / 2};
}

// A translation's text in which every "%s" stands for the value, as plain text.
wxString FillPlaceholder(const wxString& text, const wxString& value) {
    wxString result = text;
    result.Replace(wxS("%s"), value);
    return result;
}

// Whether the sheet's command id exists: only the first sheets have one.
bool HasPrintSheetId(int index) {
    // The last id belongs to the range, hence the inclusive comparison. An id beyond it would be
    // outside the range bound to OnPrintMenu and tested in OnPreviewActivate.
    return index >= 0 && index <= CPrintPanel::LastPrintSheetId - CPrintPanel::FirstPrintSheetId;
}

}  // namespace

CPrintPanel::CPrintPanel(wxWindow* parent) {
    Bind(wxEVT_BUTTON, &CPrintPanel::OnSheetButton, this, SheetButtonId);
    Bind(wxEVT_MENU, &CPrintPanel::OnSheetButton, this, SheetButtonId);
    Bind(wxEVT_MENU, &CPrintPanel::OnPrintMenu, this, FirstPrintSheetId, LastPrintSheetId);
    Bind(wxEVT_CHECKBOX, &CPrintPanel::OnCutMarks, this, CutMarksId);
    LoadResourcePanel(this, parent, wxS("PrintPanel"));
    auto* previewPanel = FindControl<wxWindow>(this, "PrintPreviewPanel");
    m_preview = new CPrintPreview(previewPanel);
    // The preview takes no keys: as a Tab stop of its own it showed nothing, and Tab never
    // reached the sheets' print buttons on it.
    m_preview->SetCanFocus(false);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_preview, 1, wxEXPAND, 0);
    previewPanel->SetSizer(sizer);
    m_preview->GetActivateHub()->AddHandler(HubHandler(&CPrintPanel::OnPreviewActivate), this);
    m_preview->GetNotifyHub()->AddHandler(HubHandler(&CPrintPanel::OnPreviewSize), this);
    m_preview->SetMargins(4, PreviewTopMargin, 4, 4);
    m_preview->Refresh();
}

CPrintPanel::~CPrintPanel() {
    // The preview's hubs call this page: the windows go while it still stands.
    DestroyChildren();
}

void CPrintPanel::SetFocus() {
    // The list can hold more buttons than there are sheets, the surplus ones being hidden, so the
    // first button really on screen gets the focus. With none visible the base class decides.
    for (CCustomButton* button : m_sheetButtons) {
        if (button->IsShownOnScreen()) {
            button->SetFocus();
            return;
        }
    }
    CWizardPage::SetFocus();
}

bool CPrintPanel::CanEnter(CProject* project, int /*from*/, int /*to*/) {
    // A long printout takes a while to compose, lay out and paint: the user is shown why before
    // the work starts, until the page has painted (CreatePageMenu).
    m_preparing.reset();
    if (HasLongTables(*project)) {
        m_preparing = std::make_unique<CStatusDisplay>(
            nullptr,
            TranslateToWx("jek.CPrintPanel.PreparingPreview", "Preparing the print preview"),
            wxS("24x24_Open.png"), false);
    }
    // The printout is stored whatever the answer is. When the page is refused it holds no sheets,
    // and the loops over it elsewhere simply do nothing.
    m_printout = CPrintoutGenerator::NewInstance()->GenerateFromProject(*project);
    if (m_printout->GetSheetCount() > 0) return true;
    // The status window goes before the message opens; otherwise it would still announce a preview
    // that is not coming.
    m_preparing.reset();
    GetPrompts()->ShowMessage(
        nullptr,
        TranslateToWx("jek.CPrintPanel.NothingToPrint",
                      "There is nothing to print. Please create a design first."),
        TranslateToWx("jek.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE);
    return false;
}

void CPrintPanel::Enter(CProject* project) {
    // This only keeps the flag, as the check box is made later. CreatePageMenu reads it from here,
    // so Enter has to come first.
    m_cutMarks = project->m_printCutmarks;
}

void CPrintPanel::Leave(CProject* project) {
    // The queued call that normally closes the status window may not have run yet when the page is
    // left. Resetting twice does no harm.
    m_preparing.reset();
    project->m_printCutmarks = IsCutMarksTicked();
    project->m_printColoured = true;
}

bool CPrintPanel::IsCutMarksTicked() const {
    // Without the box (its tool bar gone) the flag the project gave stays.
    return m_cutMarksBox ? m_cutMarksBox->GetValue() : m_cutMarks;
}

void CPrintPanel::CreateMenus(wxMenuBar* menuBar) {
    auto* menu = new wxMenu;
    const int count = m_printout ? m_printout->GetSheetCount() : 0;
    // Sheets past the last id get no menu entry. They can still be printed with their buttons,
    // which share one id and are told apart by their position in the list.
    for (int i = 0; i < count && HasPrintSheetId(i); ++i) {
        const tolv::P<CPrintoutSheet> sheet = m_printout->GetSheet(i);
        const wxBitmap* icon = nullptr;
        if (sheet->GetItemCount() > 0) {
            // The first place on the sheet gives the icon, whether or not it is filled. A sheet
            // without places keeps the null icon.
            icon = SkinItemTypeIcon(sheet->GetItem(0)->GetItemFormat()->GetType());
        }
        AppendBitmapMenuItem(menu, FirstPrintSheetId + i,
                             SubstKey(TranslateToWx("jek.CPrintPanel.PrintMenu", "Print %ITEMS%"),
                                      wxS("ITEMS"), sheet->GetItemsText()),
                             icon);
    }
    menuBar->Append(menu, TranslateToWx("jek.CStandAloneWizard.Print", "&Print"));
}

void CPrintPanel::CreatePageMenu(wxToolBar* toolBar) {
    auto* box = new wxCheckBox(
        toolBar, CutMarksId, TranslateToWx("jek.CPrintPanel.WithCutmarks", "With Cutmarks"),
        wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    m_cutMarksBox = box;
    toolBar->AddControl(box);
    // While this flag is up OnCutMarks returns at once, so filling in the project's value can
    // neither rebuild the preview nor mark the page as changed.
    m_settingBox = true;
    box->SetValue(m_cutMarks);
    m_settingBox = false;
    // The status of a long printout, shown as the page was asked whether it may be entered, stays
    // until the page has painted, after which the loop comes to what is queued next.
    jek::ProcessPendingEvents();
    try {
        RefreshPreview();
    } catch (...) {
        // A failed rebuild would skip the queued reset below and leave the status window standing,
        // so it is closed here before the error travels on.
        m_preparing.reset();
        throw;
    }
    if (m_preparing) CallAfter([this] { m_preparing.reset(); });
}

// Adds up the table rows of all designs in the used documents, because they are prepared together.
// Two tables of 600 and 400 rows reach the limit of 1000 just as one large table does.
bool CPrintPanel::HasLongTables(const CProject& project) {
    std::int64_t rows = 0;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project.GetDocument(target);
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& item : document->m_items) {
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t k = 0; k < design->GetCount(); ++k) {
                if (const auto* table =
                        dynamic_cast<const CGraphicTable*>(design->GetElement(k).get()))
                    rows += table->GetRowCount();
            }
        }
    }
    return rows >= LongPrintoutRows;
}

wxWindow* CPrintPanel::GetHintLabel() {
    return FindControl<wxWindow>(this, "HintLabel");
}

wxString CPrintPanel::GetHelpTopic() {
    return wxS("jek_print_preview");
}

std::unique_ptr<IPrintJob> CPrintPanel::NewPrintJob() {
    return NewToolkitPrintJob();
}

// The common end of all ways to print. An index without a sheet is ignored, which also covers the
// time before a printout exists.
void CPrintPanel::PrintSheet(int index) {
    if (!m_printout || index < 0 || index >= m_printout->GetSheetCount()) return;
    bool cut = IsCutMarksTicked();
    const tolv::P<CPrintoutSheet> sheet = m_printout->GetSheet(index);
    const tolv::P<CDocumentFormat> format = sheet->GetDocumentFormat();
    if (IsDiscSheet(*sheet)) {
        // Only this print goes without cut marks; the check box keeps its tick for the other
        // sheets. Cancelling the message leaves before a print job is made.
        cut = false;
        wxString message =
            format->m_printerName.empty()
                ? TranslateToWx(
                      "jek.CPrintPanel.MakeSureToChooseRightTray",
                      "This format was created for direct printing on discs.\n\nPlease choose "
                      "the right printer and take care to select the \"paper format\" and tray "
                      "which are needed for direct printing on discs.\nYou will find these "
                      "options in the printer's preferences dialog.")
                : TranslateToWx(
                      "jek.CPrintPanel.MakeSureToChooseRightTrayForPrinter",
                      "This format was created for direct printing on discs with the "
                      "%PRINTERNAME% printer.\n\nPlease choose the right printer and take care "
                      "to select the \"paper format\" and tray which are needed for direct "
                      "printing on discs.\nYou will find these options in the printer's "
                      "preferences dialog.");
        // The text for an unnamed printer has no such key in its English form, so there the
        // replacement finds nothing to change.
        ReplaceKey(message, wxS("PRINTERNAME"), format->m_printerName);
        const int answer = GetPrompts()->ShowMessage(
            FindTopLevelParent(this), message, TranslateToWx("jek.CPrintPanel.Warning", "Warning"),
            wxOK | wxCANCEL | wxICON_EXCLAMATION);
        if (answer != wxID_OK) return;
    }
    const std::unique_ptr<IPrintJob> job = NewPrintJob();
    m_printer->Print(sheet, cut, *job);
}

void CPrintPanel::OnSheetButton(wxCommandEvent& event) {
    // Every sheet button carries the same id, so the id cannot tell which sheet is meant. The
    // position of the sending button in the list is the sheet's index, and an event from any other
    // object is dropped.
    const auto found =
        std::find(m_sheetButtons.begin(), m_sheetButtons.end(), event.GetEventObject());
    if (found == m_sheetButtons.end()) return;
    PrintSheet(static_cast<int>(found - m_sheetButtons.begin()));
}

void CPrintPanel::OnPrintMenu(wxCommandEvent& event) {
    // Reverses the sum made in CreateMenus: the first id stands for sheet 0, the next for sheet 1.
    PrintSheet(event.GetId() - FirstPrintSheetId);
}

void CPrintPanel::OnCutMarks(wxCommandEvent& /*event*/) {
    if (m_settingBox) return;
    RefreshPreview();
    // The tick is written to the project in Leave, so changing it counts as a change.
    SetChanged(true);
}

void CPrintPanel::OnPreviewActivate(CNotifyEvent& event) {
    // The id is the index that RefreshPreview gave the clicked control: a print id for a sheet's
    // hotspot, or SwapId for an empty place.
    const int id = event.GetId();
    if (id >= FirstPrintSheetId && id <= LastPrintSheetId) {
        PrintSheet(id - FirstPrintSheetId);
    } else if (id == SwapId) {
        SwapItems(event);
    }
}

void CPrintPanel::OnPreviewSize(CNotifyEvent& /*event*/) {
    // The buttons are real windows placed in pixels, so they do not follow the drawing when its
    // scale changes with the window and have to be placed again.
    UpdateSheetButtons();
}

// Rebuilds the whole preview. Each sheet is first composed at its own origin, in one document for
// paper, arrows and cut marks and two sets for controls and labels, and is then moved to its place
// in the row by the running offset. The designs go to the preview as masked layers of their own,
// outside those documents, so they take the offset separately. Only when all sheets are joined can
// the buttons be placed, since they depend on the final view.
void CPrintPanel::RefreshPreview() {
    const CBusyCursorScope busy;
    jek::ProcessPendingEvents();
    m_preview->ClearDocument();
    // Only the documents are dropped. The buttons stay in their list and are used again for the
    // new sheets.
    m_sheetDocuments.clear();

    const tolv::P<CGraphicDocument> overallDoc = CGraphicDocument::NewInstance();
    const tolv::P<CGraphicControls> clickableSet = CGraphicControls::NewInstance();
    const tolv::P<CGraphicControls> labelSet = CGraphicControls::NewInstance();
    ttm::CMatrix offset;
    const bool cutMarks = IsCutMarksTicked();

    const int sheetCount = m_printout ? m_printout->GetSheetCount() : 0;
    for (int i = 0; i < sheetCount; ++i) {
        const tolv::P<CPrintoutSheet> sheet = m_printout->GetSheet(i);
        const tolv::P<CDocumentFormat> format = sheet->GetDocumentFormat();
        const tolv::P<CSheetFormat> sheetFormat = sheet->GetSheetFormat();
        const bool disc = IsDiscSheet(*sheet);
        const tolv::P<CGraphicDocument> sheetDoc = CGraphicDocument::NewInstance();
        const tolv::P<CGraphicControls> sheetClickable = CGraphicControls::NewInstance();
        const tolv::P<CGraphicControls> sheetLabels = CGraphicControls::NewInstance();

        if (disc) {
            // A sheet for direct disc printing has no paper to show, so a grey area of the sheet's
            // size stands in for it, with the printer's name when the format has one.
            if (format->GetFirstItemOfType(ItemDisc)) {
                sheetDoc->Add(tolv::newObject<CGraphicRectangle>(
                    wxPen(wxColour(170, 170, 170), 1, wxPENSTYLE_SOLID),
                    wxBrush(wxColour(230, 230, 230), wxBRUSHSTYLE_SOLID), 0.0, 0.0,
                    sheetFormat->m_width, sheetFormat->m_height));
                if (!format->m_printerName.empty()) {
                    const tolv::P<CGraphicHotspot> label = CGraphicHotspot::NewInstance(
                        {0, 0, sheetFormat->m_width, sheetFormat->m_height});
                    label->SetLabelText(format->m_printerName);
                    label->SetIndex(0);
                    sheetLabels->Add(label);
                }
            }
        } else if (sheetFormat) {
            sheetFormat->AddPaperGraphic(*sheetDoc);
        }

        const wxString itemsText = sheet->GetItemsText();
        if (HasPrintSheetId(i)) {
            // The hotspot takes the bounds of the sheet document as they are now, with just the
            // background in it. Created further down, it would also span arrows and cut marks.
            const tolv::P<CGraphicHotspot> hotspot =
                CGraphicHotspot::NewInstance(sheetDoc->GetBoundingBox());
            // Clears this one flag and keeps the others as NewInstance set them.
            hotspot->SetFlags(hotspot->GetFlags() & ~std::int32_t(GraphicCommandButton));
            hotspot->SetIndex(FirstPrintSheetId + i);
            hotspot->SetLabelText(
                SubstKey(TranslateToWx("jek.CPrintPanel.PrintHotSpot", "Print %ITEMS%"),
                         wxS("ITEMS"), itemsText));
            hotspot->SetHint(itemsText);
            sheetClickable->Add(hotspot);
        }
        // The list keeps the same document object that is filled and moved further down, so
        // UpdateSheetButtons later reads its final bounds, not those of this moment.
        AddSheetButton(sheetDoc);

        for (std::int32_t j = 0; j < sheet->GetItemCount(); ++j) {
            const tolv::P<CPrintoutItem> place = sheet->GetItem(j);
            // A swap is offered only for an empty place, and only if the same sheet has a filled
            // item of that type to move there.
            if (place->GetContent()) continue;
            const tolv::P<CSheetItemFormat> placement = place->GetItemFormat();
            const tolv::P<CPrintoutItem> filled = sheet->FindFilledItem(placement->GetType());
            if (!filled) continue;
            const tolv::P<CGraphicDocument> outlineDoc = CGraphicDocument::NewInstance();
            placement->AddPreview(*outlineDoc, 0);
            const wxString itemName = ItemTypeToStr(placement->GetType());
            const tolv::P<CGraphicButtonSwap> swap = CGraphicButtonSwap::NewInstance();
            swap->SetDocument(outlineDoc);
            swap->SetCenter(PlaceCentre(*placement));
            swap->SetLabel(
                TranslateToWx("jek.CPrintPanel.ClicktoPrintHere", "Click to print here!"));
            swap->SetLabelText(
                SubstKey(TranslateToWx("jek.CPrintPanel.SwapToHere", "Move %ITEM% here"),
                         wxS("ITEM"), itemName));
            swap->SetHint(SubstKey(TranslateToWx("jek.CPrintPanel.ClickToPrintHereToolTip",
                                                 "Click to print %ITEM% at this place"),
                                   wxS("ITEM"), itemName));
            swap->SetIndex(SwapId);
            // SwapItems reads the two places back from the control: the filled one first, the
            // empty one second.
            swap->SetFirstDocument(filled);
            swap->SetSecondDocument(place);
            sheetClickable->Add(swap);

            const CDoublePoint from = PlaceCentre(*filled->GetItemFormat());
            const CDoublePoint to = PlaceCentre(*placement);
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            // The added 1 keeps the length above zero, so two places with the same centre cause no
            // division by zero. Over normal distances it hardly matters: from (60, 60) to (60,
            // 190) the length is about 130.004, and the arrow ends at y = 180, 10 before the
            // centre.
            const double length = std::sqrt(dx * dx + dy * dy + 1);
            sheetDoc->Add(CGraphicArrow::NewInstance(
                from, {to.x - arrowGap * dx / length, to.y - arrowGap * dy / length},
                wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID),
                wxBrush(wxColour(200, 200, 200), wxBRUSHSTYLE_SOLID)));
        }

        // What prints: each item masked to its shape at its place, with its cut marks.
        for (const CSheetLayoutItem& placed : LayOutSheet(*sheet, cutMarks && !disc)) {
            const tolv::P<CGraphicDocument> designDoc = CGraphicDocument::NewInstance();
            // The design's texts are shared, not copied: they are laid out for the sheet as the
            // design page laid them out, and a table of thousands of rows costs nothing more.
            designDoc->CopySharingTexts(*placed.item->GetGraphicDocument());
            designDoc->DeselectAll();
            // The design's layer is not part of the sheet document, so the shift to the sheet's
            // place in the row has to be included here, for the mask as well as for the design.
            const ttm::CMatrix design = ttm::CMatrix::Multiply(offset, placed.DesignToSheet());
            placed.mask->TransformAll(design);
            designDoc->TransformAll(design);
            m_preview->AddDocumentLayer(designDoc, placed.mask, placed.slot + 1, false);
            if (placed.cutMarks) {
                // The cut marks are only brought to sheet coordinates. They join the sheet
                // document, which is moved by the offset as a whole below; adding the offset here
                // would shift them twice.
                placed.cutMarks->TransformAll(placed.AreaToSheet());
                sheetDoc->AddAll(*placed.cutMarks);
            }
        }

        sheetDoc->TransformAll(offset);
        sheetClickable->TransformAll(offset);
        sheetLabels->TransformAll(offset);
        // Moves on for the next sheet, after the current one has used the old offset and after its
        // cut marks have joined the document, because they can widen its bounds. With bounds 210
        // and 297 wide, the second sheet is shifted by 220 and the third by 220 + 307 = 527.
        offset = ttm::CMatrix::Multiply(
            ttm::CMatrix::TranslationXY(sheetDoc->GetBoundingBox().width + sheetGap, 0), offset);
        overallDoc->AddAll(*sheetDoc);
        clickableSet->AddControls(*sheetClickable);
        labelSet->AddControls(*sheetLabels);
    }

    m_preview->SetDocument(overallDoc);
    m_preview->SetArrangeControls(labelSet);
    if (clickableSet->GetCount() > 0) m_preview->AddLayer(clickableSet, clickableLayerZ);
    UpdateSheetButtons();
}

void CPrintPanel::AddSheetButton(const tolv::P<CGraphicDocument>& sheetDocument) {
    // Before the new document is added, the list must hold one button more than there are
    // documents. Buttons are not removed: after a preview of three sheets, one with a single sheet
    // creates none and leaves two hidden. New ones start hidden until UpdateSheetButtons has
    // placed them.
    while (m_sheetButtons.size() <= m_sheetDocuments.size()) {
        const wxBitmap* picture = SkinBitmap(wxS("16x16_print.png"));
        auto* button =
            new CCustomButton(m_preview, SheetButtonId,
                              TranslateToWx("jek.CPrintPanel.PrintThisSheet", "Print this sheet!"),
                              picture ? *picture : wxNullBitmap, wxDefaultPosition, wxSize(100, 25),
                              sheetButtonStyle, wxDefaultValidator, wxS("wxCustomButton"));
        button->Hide();
        m_sheetButtons.push_back(button);
    }
    m_sheetDocuments.push_back(sheetDocument);
}

wxString CPrintPanel::SheetButtonLabel(int index) const {
    const tolv::P<CPrintoutSheet> sheet = m_printout->GetSheet(index);
    wxString text = sheet->GetItemsText();
    int fronts = 0;
    int backs = 0;
    for (std::int32_t j = 0; j < sheet->GetItemCount(); ++j) {
        const tolv::P<CItemBase> item = sheet->GetItem(j)->GetContent();
        // An empty place adds to neither count but is still part of the sheet's item count. The
        // comparison below therefore fails as soon as one place is empty or holds another type: a
        // front and a back on two places give 2 = 1 + 1 and the joint name, on three places they
        // do not.
        if (!item || !item->GetFormat()) continue;
        const ItemType type = item->GetFormat()->GetType();
        if (type == ItemJewelCaseFront) ++fronts;
        if (type == ItemJewelCaseBack) ++backs;
    }
    if (fronts + backs > 0 && sheet->GetItemCount() == fronts + backs) {
        text = TranslateToWx("jek.CPrintPanel.PrintJewelCaseFrontBack", "Jewel Case (Front+Back)");
    }
    if (IsDiscSheet(*m_printout->GetSheet(index))) {
        return FillPlaceholder(TranslateToWx("jek.CPrintPanel.PrintOnCD", "Print on CD"), text);
    }
    return FillPlaceholder(TranslateToWx("jek.CPrintPanel.Print", "Print"), text);
}

void CPrintPanel::UpdateSheetButtons() {
    const std::size_t shown = m_sheetDocuments.size();
    // Runs over all buttons, not just those in use, so that the ones left from a longer printout
    // are hidden.
    for (std::size_t i = 0; i < m_sheetButtons.size(); ++i) {
        CCustomButton* button = m_sheetButtons[i];
        if (i < shown) {
            const CDoubleRect box = m_sheetDocuments[i]->GetBoundingBox();
            // The view matrix has to match the present window size and document before the sheet's
            // edges are mapped with it.
            m_preview->UpdateTransform();
            const ttm::CMatrix& view = m_preview->GetViewMatrix();
            const CDoublePoint left = ttm::CMatrix::TransformPoint(view, {box.x, 0});
            const CDoublePoint right = ttm::CMatrix::TransformPoint(view, {box.x + box.width, 0});
            const int x = ToPixel(left.x);
            button->Move(x, SheetButtonTop);
            // The width is the difference of the two rounded edges: 12.6 and 212.3 give x = 12 and
            // a width of 200. Edges that both hit the pixel limit give 0, and a negative width is
            // not passed on.
            button->SetSize(std::max(0, ToPixel(right.x) - x), button->GetSize().GetHeight());
            // CanEnter replaces the printout before the preview is rebuilt, so a size event in
            // between can meet more documents than sheets. Such a button keeps its old label.
            const bool known = m_printout && i < std::size_t(m_printout->GetSheetCount());
            if (known) button->SetLabel(SheetButtonLabel(int(i)));
            const bool disc = known && IsDiscSheet(*m_printout->GetSheet(int(i)));
            // Since buttons are reused, one that served a disc sheet may now stand over a paper
            // sheet, so the picture is chosen anew each time.
            if (const wxBitmap* picture =
                    SkinBitmap(disc ? wxS("16x16_Disc.png") : wxS("16x16_print.png"))) {
                button->SetBitmapLabel(*picture);
            }
        }
        button->Show(i < shown);
    }
}

void CPrintPanel::SwapItems(CNotifyEvent& event) {
    // The event carries an untyped pointer, so this cast relies on the sender having stored a
    // CGraphicControl. The checked casts after it reject another kind of control, or places that
    // are not printout items, before anything is exchanged.
    auto* control = static_cast<CGraphicControl*>(event.GetPointer());
    auto* swap = dynamic_cast<CGraphicButtonSwap*>(control);
    if (!swap) throw tolv::CCastError(typeid(CGraphicButtonSwap), control);
    auto* first = dynamic_cast<CPrintoutItem*>(swap->GetFirstDocument().get());
    auto* second = dynamic_cast<CPrintoutItem*>(swap->GetSecondDocument().get());
    if (!first || !second) throw tolv::CCastError(typeid(CPrintoutItem), swap);
    // Holds the content while the first place is overwritten; without it the item would be lost
    // from the printout.
    const tolv::P<CItemBase> moved = first->GetContent();
    first->SetContent(second->GetContent());
    second->SetContent(moved);
    // The rebuild makes new controls, so the swap control is not used after this point. The
    // emptied place now gets the swap button, which lets the user move the item back.
    RefreshPreview();
    m_preview->Refresh(true);
}

}  // namespace jek
