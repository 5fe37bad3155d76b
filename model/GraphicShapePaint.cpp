/*
 * Turns a shape's centre and size, or its end points, into device coordinates for the painters.
 * ShapePixelRect builds on ShapeDeviceRect and adds the snapping to pixels.
 */
#include "model/GraphicShapePaint.h"

#include "model/GraphicBase.h"

namespace jek {

CDoubleRect ShapeDeviceRect(const CGraphicBase& shape, const CDrawContext& context) {
    const CDoublePoint center = shape.GetCenter();
    const CDoubleSize size = shape.GetSize();
    // Centre 50 and width 20 put the left edge at 40; a negative size puts the corner on the far
    // side.
    const CDoubleRect rect{center.x - size.width * 0.5, center.y - size.height * 0.5, size.width,
                           size.height};
    return ttm::CMatrix::TransformRect(context.matrix, rect);
}

wxRect ShapePixelRect(const CGraphicBase& shape, const CDrawContext& context) {
    const CDoubleRect r = PixelRect(ShapeDeviceRect(shape, context));
    return wxRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                  static_cast<int>(r.height));
}

CDeviceSegment MapSegment(const CEndPoints& points, const ttm::CMatrix& matrix) {
    return {ttm::CMatrix::TransformPoint(matrix, {points.x1, points.y1}),
            ttm::CMatrix::TransformPoint(matrix, {points.x2, points.y2})};
}

// Both 0.7 and -0.7 land on pixel 0.
wxPoint Truncate(const CDoublePoint& point) {
    return wxPoint(static_cast<int>(point.x), static_cast<int>(point.y));
}

}  // namespace jek
