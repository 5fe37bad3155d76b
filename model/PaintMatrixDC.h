// Painters for elements that draw their own lines (a table's grid, a text's overflow marker): each
// line is given in the element's own coordinates and drawn after mapping its ends through a
// matrix, so the element need not compute rotated and mirrored coordinates itself.
#pragma once

#include <wx/dc.h>

#include "foundation/core/Object.h"
#include "model/Geometry.h"
#include "model/Matrix.h"

namespace jek {

class CGraphicBase;

// Short-lived: built on the stack for one paint call. The device context must outlive it; the
// caller sets the pen before drawing.
class CPaintMatrixDC : public tolv::CObject {
public:
    CPaintMatrixDC(wxDC& dc, const ttm::CMatrix& matrix);
    ~CPaintMatrixDC() override = default;

    // One line with the context's current pen between the mapped ends, each coordinate rounded
    // down. A line with an end that maps to no finite point is not drawn.
    void DrawLine(double x1, double y1, double x2, double y2);

    const ttm::CMatrix& GetMatrix() const { return m_matrix; }

private:
    ttm::CMatrix m_matrix;
    wxDC& m_dc;
};

// A painter whose lines, given around rectangle B, come out rotated and mirrored like the element
// and centred on rectangle A, under the parent matrix. The mirror is applied after the rotation,
// as the element's texts and images draw, so lines and text stay together at every angle.
class CPaintToDC : public CPaintMatrixDC {
public:
    CPaintToDC(wxDC& dc, const CGraphicBase& element, const ttm::CMatrix& parent,
               const CDoubleRect& a, const CDoubleRect& b);

    // parent x T(centre of A) x mirror x rotation x T(-centre of B).
    static ttm::CMatrix BuildMatrix(const CGraphicBase& element, const ttm::CMatrix& parent,
                                    const CDoubleRect& a, const CDoubleRect& b);
};

}  // namespace jek
