/*
 * Supplies the defaults of a control: the hint and index as stored, a hit test on the bounding
 * rectangle, and a drag request that does nothing.
 */
#include "model/GraphicControl.h"

namespace jek {

CGraphicControl::CGraphicControl() = default;

CGraphicControl::~CGraphicControl() = default;

wxString CGraphicControl::GetHint() const {
    return m_hint;
}

bool CGraphicControl::HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context) {
    // The context's matrix leads to window pixels, so the pixel goes back through the inverse: at
    // a plain scale of 2, pixel (100, 40) tests point (50, 20).
    const ttm::CMatrix toDocument = ttm::CMatrix::Inverse(context.matrix);
    const CDoublePoint p = ttm::CMatrix::TransformPoint(toDocument, {double(x), double(y)});
    return RectContains(GetBoundingRect(), p.x, p.y);
}

std::int32_t CGraphicControl::GetIndex() const {
    return m_index;
}

void CGraphicControl::CreateDragController(const tolv::P<CDragInfos>&, std::int32_t, std::int32_t,
                                           const ttm::CMatrix&, tolv::P<CDragController>&) {}

void CGraphicControl::SetHint(const wxString& hint) {
    m_hint = hint;
}

}  // namespace jek
