/*
 * Draws a straight line whose pen width may be given in millimetres. The constructors hand the end
 * points to the segment base, which derives centre and size from them; painting maps the same
 * points through the context's matrix and cuts them to whole pixels.
 */
#include "model/GraphicLine.h"

#include <wx/dc.h>

#include "model/DrawHelpers.h"
#include "model/GraphicShapePaint.h"
#include "model/TypedFind.h"

namespace jek {

// Zero growth makes the size exactly the extent between the points: from (10, 5) to (30, 5) it is
// 20 by 0.
CGraphicLine::CGraphicLine() : CGraphicSegment(0) {}

CGraphicLine::CGraphicLine(const wxPen& pen, double x1, double y1, double x2, double y2)
    : CGraphicLine() {
    SetPoints(x1, y1, x2, y2);
    SetPen(pen);
}

CGraphicLine::CGraphicLine(const wxPen& pen, double x1, double y1, double x2, double y2,
                           double penWidthMm)
    : CGraphicLine(pen, x1, y1, x2, y2) {
    m_penWidthMm = penWidthMm;
}

CGraphicLine::~CGraphicLine() = default;

void CGraphicLine::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    const CDeviceSegment segment = MapSegment(GetPoints(), context.matrix);
    context.dc->SetPen(ScalePenWidth(m_penWidthMm, GetPen(), context));
    context.dc->DrawLine(Truncate(segment.start), Truncate(segment.end));
}

void CGraphicLine::CopyFrom(const CGraphicBase& source) {
    CGraphicSegment::CopyFrom(source);
    // Another kind of source gives only what the base class takes; the width here stays.
    if (const auto* other = queryObject<CGraphicLine>(&source, true)) {
        m_penWidthMm = other->m_penWidthMm;
    }
}

GraphicType CGraphicLine::GetType() const {
    return GraphicTypeLine;
}

tolv::P<CGraphicLine> CGraphicLine::NewInstance() {
    return tolv::newObject<CGraphicLine>();
}

}  // namespace jek
