/*
 * Paints a dimension line by mapping its end points through the context's matrix, drawing the line
 * between them and then a tick centred on each end.
 */
#include "model/GraphicDimension.h"

#include <wx/dc.h>

#include "model/DrawHelpers.h"
#include "model/GraphicShapePaint.h"

namespace jek {

CGraphicDimension::CGraphicDimension() : CGraphicSegment(1) {}

CGraphicDimension::~CGraphicDimension() = default;

void CGraphicDimension::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    const CDeviceSegment segment = MapSegment(GetPoints(), context.matrix);
    wxDC& dc = *context.dc;
    dc.SetPen(ScalePixelPen(GetPen(), context));
    dc.DrawLine(Truncate(segment.start), Truncate(segment.end));
    // The test is exact and on mapped coordinates: the slightest slant gets vertical ticks, while
    // a line of zero length counts as vertical.
    const bool vertical = segment.start.x == segment.end.x;
    // Ticks grow with the zoom: at a scale of 2 on both axes each reaches 6 pixels to either side.
    const double across = 3 * context.matrix(vertical ? 1 : 0, vertical ? 1 : 0);
    for (const CDoublePoint& end : {segment.start, segment.end}) {
        if (vertical)
            dc.DrawLine(Truncate({end.x - across, end.y}), Truncate({end.x + across, end.y}));
        else
            dc.DrawLine(Truncate({end.x, end.y - across}), Truncate({end.x, end.y + across}));
    }
}

GraphicType CGraphicDimension::GetType() const {
    return GraphicTypeDimension;
}

tolv::P<CGraphicDimension> CGraphicDimension::NewInstance() {
    return tolv::newObject<CGraphicDimension>();
}

}  // namespace jek
