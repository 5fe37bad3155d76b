// What the shapes' painters share: the element's unrotated rectangle on the device, snapped to
// whole pixels or not, and end points mapped to the device. Shapes draw axis-parallel or between
// their end points; none of them turns or mirrors with the element.
#pragma once

#include <wx/gdicmn.h>

#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/GraphicShape.h"
#include "model/Matrix.h"

namespace jek {

class CGraphicBase;

// The rectangle (centre - size / 2, size) mapped by the context's matrix.
CDoubleRect ShapeDeviceRect(const CGraphicBase& shape, const CDrawContext& context);
// The same snapped to pixels: corner rounded down, sides rounded down plus one.
wxRect ShapePixelRect(const CGraphicBase& shape, const CDrawContext& context);

struct CDeviceSegment {
    CDoublePoint start;
    CDoublePoint end;
};

CDeviceSegment MapSegment(const CEndPoints& points, const ttm::CMatrix& matrix);

// Each coordinate truncated toward zero.
wxPoint Truncate(const CDoublePoint& point);

}  // namespace jek
