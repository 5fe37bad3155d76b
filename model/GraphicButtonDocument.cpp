/*
 * Shows a container's elements as a clickable outline preview centred on the button. SetDocument
 * sizes the button from the container's bounding box, and PreviewMatrix maps document coordinates
 * to the window. Paint draws through that matrix and HitTest goes back through its inverse, so the
 * two must keep sharing it for clicks to land on what is drawn. Both bring the box up to date
 * first, as PreviewMatrix relies on it.
 */
#include "model/GraphicButtonDocument.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

#include "model/EffectDC.h"
#include "model/GraphicElement.h"
#include "model/MatrixStack.h"
#include "wxutil/SkinServices.h"

namespace jek {

namespace {

void UpdateBox(CGraphicContainer& document) {
    if (!document.IsBoundingBoxValid()) document.UpdateBoundingBox();
}

// Locks the pen and brush of an effect device context for as long as it lives, so that the
// previewed elements are drawn as outlines; other device contexts draw them as they are.
class CPreviewLocks {
public:
    CPreviewLocks(wxDC& dc, const wxPen& pen, const wxBrush& brush) : m_effects(AsEffectDC(dc)) {
        if (!m_effects) return;
        // Passed by address: Paint declares pen and brush outside the block of the locks, so both
        // pointers stay valid until the destructor unlocks.
        m_effects->LockBrush(&brush);
        m_effects->LockPen(&pen);
    }
    ~CPreviewLocks() {
        if (!m_effects) return;
        m_effects->LockBrush(nullptr);
        m_effects->LockPen(nullptr);
    }
    // A copy's destructor would take the locks off while the original still needs them.
    CPreviewLocks(const CPreviewLocks&) = delete;
    CPreviewLocks& operator=(const CPreviewLocks&) = delete;

private:
    IEffectDC* m_effects;
};

}  // namespace

CGraphicButtonDocument::CGraphicButtonDocument() {
    SetFlags((GetFlags() & ~GraphicSelectable) | GraphicCommandButton | GraphicContextMenuEntry);
}

CGraphicButtonDocument::~CGraphicButtonDocument() = default;

int CGraphicButtonDocument::GetCursor() const {
    return wxCURSOR_HAND;
}

void CGraphicButtonDocument::SetDocument(const tolv::P<CGraphicContainer>& document) {
    m_document = document;
    // A null document leaves the button with the size it had before.
    if (!m_document) return;
    UpdateBox(*m_document);
    const CDoubleRect box = m_document->GetBoundingBox();
    // Taken once: when the document's box changes later, the button keeps this size until
    // SetDocument is called again.
    SetSize({box.width, box.height});
}

ttm::CMatrix CGraphicButtonDocument::PreviewMatrix(const ttm::CMatrix& view) {
    const CDoubleRect box = m_document ? m_document->GetBoundingBox() : CDoubleRect();
    const CDoublePoint center = GetCenter();
    // The matrix pushed last acts first. With a box at (10, 20) of 100 by 40 and the button's
    // centre at (300, 200), the box's corner goes to (0, 0), then (-50, -20), then (250, 180), and
    // last through the view.
    CMatrixStack stack;
    stack.Push(view);
    stack.Push(ttm::CMatrix::TranslationXY(center.x, center.y));
    stack.Push(ttm::CMatrix::TranslationXY(-box.width * 0.5, -box.height * 0.5));
    stack.Push(ttm::CMatrix::TranslationXY(-box.x, -box.y));
    return stack.GetCurrent();
}

bool CGraphicButtonDocument::HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context) {
    if (!m_document) return false;
    UpdateBox(*m_document);
    const ttm::CMatrix toDocument = ttm::CMatrix::Inverse(PreviewMatrix(context.matrix));
    const CDoublePoint p = ttm::CMatrix::TransformPoint(toDocument, {double(x), double(y)});
    const double px = std::floor(p.x);
    const double py = std::floor(p.y);
    for (std::int32_t i = 0; i < m_document->GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = m_document->GetElement(i);
        // One hit settles the answer, so the order of the elements doesn't matter here.
        if (element && element->HitTest(px, py)) return true;
    }
    return false;
}

void CGraphicButtonDocument::Paint(const CDrawContext& context) {
    if (!m_document || !context.dc) return;
    UpdateBox(*m_document);
    const CDoubleSize size = GetSize();
    const CDoublePoint center = GetCenter();
    const CDoubleRect rect{center.x - size.width * 0.5, center.y - size.height * 0.5, size.width,
                           size.height};
    // The button's width in window pixels, rounded down plus 1: 120.7 gives 121. It is passed on
    // as the width for the label's text.
    const int labelWidth =
        static_cast<int>(std::floor(ttm::CMatrix::TransformRect(context.matrix, rect).width)) + 1;

    // The caller's context is const, so the elements get one of their own whose matrix places them
    // on the button.
    CDrawContext preview(context.dc, context, this);
    preview.matrix = PreviewMatrix(context.matrix);

    const bool hovered = (GetFlags() & GraphicHovered) != 0;
    const wxPen pen(SkinColour(hovered ? 7 : 6), 1, wxPENSTYLE_SOLID);
    const wxBrush& brush = *wxTRANSPARENT_BRUSH;
    wxDC& dc = *context.dc;
    dc.SetBrush(brush);
    dc.SetPen(pen);
    {
        // The locks come off at the end of this block, also when painting throws. Left on, they
        // would impose the outline on whatever is drawn next.
        const CPreviewLocks locks(dc, pen, brush);
        m_document->Paint(preview);
        if (!m_label.empty()) {
            const CDoublePoint at = ttm::CMatrix::TransformPoint(context.matrix, center);
            const wxBitmap* label = SkinStyledText(m_label, hovered ? 2 : 1, labelWidth);
            if (label && label->IsOk()) {
                // The bitmap's half width is a whole-number division: a label 101 wide at x 200.5
                // starts at 150.5, cut to 150.
                dc.DrawBitmap(*label, static_cast<int>(std::trunc(at.x - label->GetWidth() / 2)),
                              static_cast<int>(std::trunc(at.y - label->GetHeight() / 2)), true);
            }
        }
    }
}

CGraphicButtonSwap::CGraphicButtonSwap() = default;

tolv::P<CGraphicButtonSwap> CGraphicButtonSwap::NewInstance() {
    return tolv::newObject<CGraphicButtonSwap>();
}

CGraphicButtonSwap::~CGraphicButtonSwap() {
    // Releases the first object before the second; left to themselves, members go in reverse order
    // of declaration.
    m_first.reset();
    m_second.reset();
}

}  // namespace jek
