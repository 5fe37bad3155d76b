/*
 * Runs the format editor on two formats: m_format, into which the pages store their values, and
 * m_preview, a scratch copy they may change while the user types. Edit takes the format, builds
 * the page list and runs the dialog; the list follows the format's sheets and items, so it has to
 * be rebuilt when these change. Items and measures pages are kept in pools and used again.
 * UpdatePreview draws the scratch copy, and a page change resets that copy from m_format.
 */
#include "dialogs/FormatEditorWizard.h"

#include <array>

#include "dialogs/FormatEditorFinishedPanel.h"
#include "dialogs/FormatEditorItemsPanel.h"
#include "dialogs/FormatEditorMeasuresPanel.h"
#include "dialogs/FormatEditorSheetPanel.h"
#include "model/GraphicDocument.h"
#include "model/Matrix.h"
#include "wxutil/WxString.h"

namespace jek {

// Replaces the first %d alone and returns a text without one unchanged. The text is not used as a
// format string, so a translation with other percent signs does no harm. "Preview for sheet #%d"
// with 2 gives "Preview for sheet #2".
wxString WithNumber(const wxString& text, int number) {
    wxString result = text;
    const size_t at = result.find(wxS("%d"));
    if (at != wxString::npos) result.replace(at, 2, wxString::Format(wxS("%d"), number));
    return result;
}

// Both formats exist from the start, as UpdatePreview uses m_preview without a null check; Edit
// later puts the caller's format in place of m_format. CreateControls comes after the members
// because it passes m_target to the sheet page.
CFormatEditorWizard::CFormatEditorWizard(IWizardHost* mainWizard, TargetType target,
                                         CFormatsManager* manager, wxWindow* parent)
    : CWizardDialog(TranslateToWx("jek.CFormatEditorWizard.Title", "Paper Format Editor"),
                    wxDefaultSize, mainWizard, wxS("wizard dialogBox"), parent),
      m_target(target),
      m_manager(manager),
      m_format(CDocumentFormat::Create()),
      m_preview(CDocumentFormat::Create()) {
    CreateControls();
}

CFormatEditorWizard::~CFormatEditorWizard() = default;

void CFormatEditorWizard::CreateControls() {
    CWizardDialog::CreateControls();
    m_sheetPage = new CFormatEditorSheetPanel(this, m_target);
    m_sheetPage->Hide();
    m_sheetPage->SetId(SheetPageId);
    m_finishedPage = new CFormatEditorFinishedPanel(this);
    m_finishedPage->Hide();
    m_finishedPage->SetId(FinishedPageId);
}

// UpdatePreview falls back to the view made here, so this must have run before a preview is drawn
// without an explicit view.
void CFormatEditorWizard::AddSideWindow(wxSizer* row) {
    m_view = new CView(this, wxID_ANY, wxSize(170, 270));
    m_view->SetMinSize(wxSize(170, 270));
    m_view->SetMessageMode(1);
    // The caption above the drawing, not across the sheet's outline.
    m_view->SetOverlayMode(false);
    m_view->Refresh();
    row->Add(m_view, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Layout();
}

// Drops whatever the page just left wrote into the preview copy without storing it in the format.
void CFormatEditorWizard::OnPageChanged(int) {
    m_preview->CopyFrom(*m_format);
}

// Holds the caller's format itself, not a copy, so values the pages store on leaving reach the
// caller's object while the dialog is still running.
bool CFormatEditorWizard::Edit(const tolv::P<CDocumentFormat>& format, bool isNew) {
    m_format = format;
    m_preview->CopyFrom(*m_format);
    m_sheetPage->SetNew(isNew);
    RebuildPages();
    return Run();
}

// Lists the sheet page, then for each sheet its items page and one measures page per item, and
// last the finished page. Two sheets with 2 and 1 items give 1 + (1 + 2) + (1 + 1) + 1 = 7 pages.
void CFormatEditorWizard::RebuildPages() {
    // The pages before the current one keep their places, so the page change under way goes on.
    m_pages.clear();
    const auto append = [this](CWizardPage* page) {
        page->Hide();
        page->SetOwner(this);
        m_pages.push_back(page);
    };
    append(m_sheetPage);
    // Declared outside the sheet loop, so a kind found on the first sheet counts as met on the
    // second one too.
    std::array<bool, CFormatEditorItemsPanel::KindCount> met{};
    // Runs on across the sheets, so no measures page is handed out twice in one pass.
    std::size_t measures = 0;
    for (std::int32_t k = 0; k < m_format->GetSheetCount(); ++k) {
        const auto sheetIndex = static_cast<std::size_t>(k);
        // The pool index is the sheet index. Sheets are visited in ascending order, so a page that
        // is missing is appended at exactly its own place. Pages beyond a reduced sheet count stay
        // in the pool for later.
        CFormatEditorItemsPanel* items =
            sheetIndex < m_itemsPool.size() ? m_itemsPool[sheetIndex] : AddItemsPage(k);
        append(items);
        const tolv::P<CSheetFormat> sheet = m_format->GetSheet(k);
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
            CFormatEditorMeasuresPanel* page =
                measures < m_measuresPool.size() ? m_measuresPool[measures] : AddMeasuresPage();
            ++measures;
            const tolv::P<CSheetItemFormat> item = sheet->GetItem(i);
            const auto kind = static_cast<std::size_t>(item->GetType());
            // Binds the pooled page anew, as it may have served another item before. The kind is
            // marked as met afterwards, or its first item would already count as a repeat.
            page->Setup(k, item->GetType(), *item, i, met[kind]);
            met[kind] = true;
            append(page);
        }
    }
    append(m_finishedPage);
    // The next page enters before the page change resets the preview copy, and may read its
    // items from it: they must be there.
    m_preview->CopyFrom(*m_format);
}

// Appends to the pool, so it must be called with the sheet equal to the pool's size. The header's
// %d is replaced once, for good, which fits because the page stays with this sheet.
CFormatEditorItemsPanel* CFormatEditorWizard::AddItemsPage(int sheet) {
    auto* page = new CFormatEditorItemsPanel(this, m_target, sheet);
    page->Hide();
    // The items pages share one id, by which UpdatePreview recognises them.
    page->SetId(ItemsPageId);
    page->GetHeader()->SetLabel(WithNumber(page->GetHeader()->GetLabel(), sheet + 1));
    m_itemsPool.push_back(page);
    return page;
}

// The new page belongs to no particular item until RebuildPages calls Setup on it.
CFormatEditorMeasuresPanel* CFormatEditorWizard::AddMeasuresPage() {
    auto* page = new CFormatEditorMeasuresPanel(this);
    page->Hide();
    page->SetId(MeasuresPageId);
    m_measuresPool.push_back(page);
    return page;
}

// With sheet and item both negative the whole format is drawn; with a valid sheet, that sheet
// alone, its item `item` framed in red. Other combinations, such as a sheet past the end, leave
// the drawing empty and lead to the "no preview" caption.
void CFormatEditorWizard::UpdatePreview(const CGraphicDocument* overlay, int sheet, int item,
                                        bool caption, CView* view, bool blink) {
    if (!view) view = m_view;
    const tolv::P<CGraphicDocument> drawing = CGraphicDocument::NewInstance();
    const tolv::P<CGraphicDocument> front = CGraphicDocument::NewInstance();
    {
        CUpdateScope drawingUpdate(*drawing);
        CUpdateScope frontUpdate(*front);
        if (overlay) front->AddAll(*overlay);
        if (m_preview->GetSheetCount() > 0) {
            if (sheet < 0 && item < 0) {
                m_preview->AddPreview(*drawing);
            } else if (sheet >= 0 && sheet < m_preview->GetSheetCount()) {
                const tolv::P<CSheetFormat> paper = m_preview->GetSheet(sheet);
                paper->AddPaperGraphic(*drawing);
                // Taken while the drawing holds just the paper, so an item reaching past the edge
                // does not enlarge the box.
                drawing->SetContentBox(drawing->GetBoundingBox());
                const CWizardPage* page =
                    m_current >= 0 && m_current < static_cast<int>(m_pages.size())
                        ? m_pages[static_cast<std::size_t>(m_current)]
                        : nullptr;
                // On these pages the items are left out. With no valid current page they are
                // drawn.
                const bool paperOnly =
                    page && (page->GetId() == SheetPageId || page->GetId() == ItemsPageId);
                if (!paperOnly) {
                    for (std::int32_t j = 0; j < paper->GetItemCount(); ++j) {
                        const tolv::P<CSheetItemFormat> placed = paper->GetItem(j);
                        const tolv::P<CGraphicDocument> shapes = CGraphicDocument::NewInstance();
                        {
                            CUpdateScope shapesUpdate(*shapes);
                            placed->AddPreview(*shapes, 0);
                            if (j == item) {
                                const tolv::P<CGraphicDocument> frame =
                                    CGraphicDocument::NewInstance();
                                // The frame is added before the shift below, so it moves together
                                // with its item. With a left distance of 20 and a top distance of
                                // 30 both move by (20, 30).
                                placed->AddBoundingRect(*frame);
                                frame->SetShapesPen(wxPen(wxColour(255, 0, 0), 1, wxPENSTYLE_DOT));
                                shapes->AddAll(*frame);
                            }
                            shapes->TransformAll(ttm::CMatrix::TranslationXY(
                                placed->m_leftDistance, placed->m_topDistance));
                        }
                        drawing->AddAll(*shapes);
                    }
                }
            }
        }
    }
    view->ClearDocument();
    view->SetDocument(drawing);
    // Blinking needs something in both layers.
    const bool blinking = blink && drawing->GetCount() > 0 && front->GetCount() > 0;
    view->SetBlinking(blinking);
    view->Refresh();
    // The overlay is shown only over a drawing; without one it is dropped.
    if (drawing->GetCount() > 0) {
        if (front->GetCount() > 0) {
            view->AddDocumentLayer(front, tolv::P<CGraphicDocumentMask>(), 1, blinking);
            view->SetBlinking(blink);
        }
        if (caption) {
            view->SetMessage(
                sheet >= 0
                    ? WithNumber(TranslateToWx("jek.CFormatEditorWizard.SheetNo",
                                               "Preview for sheet #%d"),
                                 sheet + 1)
                    : TranslateToWx("jek.CFormatEditorWizard.PreviewFormat", "Preview for format"));
            view->Refresh();
        }
    } else if (caption) {
        view->SetMessage(TranslateToWx("jek.CFormatEditorWizard.NoPreviewAvailable",
                                       "<No preview available>"));
        view->Refresh();
    }
}

}  // namespace jek
