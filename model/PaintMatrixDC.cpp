/*
 * Draws straight lines through a 3 x 3 matrix onto a device context. CPaintToDC builds its matrix
 * once, from an element's flags and rotation and two rectangles, and DrawLine then maps both ends
 * through it.
 */
#include "model/PaintMatrixDC.h"

#include <cmath>

#include "model/GraphicBase.h"
#include "model/PixelMath.h"

namespace jek {
namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

ttm::CMatrix Rotation(double degrees) {
    const double radians = degrees * radiansPerDegree;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return ttm::CMatrix(c, -s, 0, s, c, 0, 0, 0, 1);
}

CDoublePoint Centre(const CDoubleRect& r) {
    return CDoublePoint{r.x + r.width * 0.5, r.y + r.height * 0.5};
}

}  // namespace

CPaintMatrixDC::CPaintMatrixDC(wxDC& dc, const ttm::CMatrix& matrix) : m_matrix(matrix), m_dc(dc) {}

void CPaintMatrixDC::DrawLine(double x1, double y1, double x2, double y2) {
    const CDoublePoint from = ttm::CMatrix::TransformPoint(m_matrix, CDoublePoint{x1, y1});
    const CDoublePoint to = ttm::CMatrix::TransformPoint(m_matrix, CDoublePoint{x2, y2});
    int px1, py1, px2, py2;
    // The checks stop at the first refusal, leaving later pixel values unset, so nothing may be
    // drawn then.
    if (!FloorToPixel(from.x, px1) || !FloorToPixel(from.y, py1) || !FloorToPixel(to.x, px2) ||
        !FloorToPixel(to.y, py2)) {
        return;
    }
    m_dc.DrawLine(px1, py1, px2, py2);
}

// BuildMatrix is static, so it can run before the base exists.
CPaintToDC::CPaintToDC(wxDC& dc, const CGraphicBase& element, const ttm::CMatrix& parent,
                       const CDoubleRect& a, const CDoubleRect& b)
    : CPaintMatrixDC(dc, BuildMatrix(element, parent, a, b)) {}

// Only the rectangles' centres count, so differing sizes stretch nothing. With B 100 x 50 at (0,
// 0) and A the same size at (200, 100), point (50, 25) reaches (250, 125) before the parent
// applies.
ttm::CMatrix CPaintToDC::BuildMatrix(const CGraphicBase& element, const ttm::CMatrix& parent,
                                     const CDoubleRect& a, const CDoubleRect& b) {
    // Flag "mirror-y" turns the picture left to right (x), "mirror-x" upside down (y).
    const double sx = element.GetFlag(FlagMirrorY) ? -1 : 1;
    const double sy = element.GetFlag(FlagMirrorX) ? -1 : 1;
    const CDoublePoint centreB = Centre(b);
    ttm::CMatrix m = ttm::CMatrix::Multiply(parent, ttm::CMatrix::Translation(Centre(a)));
    m = ttm::CMatrix::Multiply(m, ttm::CMatrix::Scale(sx, sy));
    // Swapped with a single mirror, this would turn the lines the opposite way.
    m = ttm::CMatrix::Multiply(m, Rotation(element.GetRotation()));
    return ttm::CMatrix::Multiply(m, ttm::CMatrix::TranslationXY(-centreB.x, -centreB.y));
}

}  // namespace jek
