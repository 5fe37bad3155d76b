// 3x3 matrices with which views map documents to windows, painters draw through a transform and
// the editor rotates, mirrors and fits elements. Points are column vectors: (x, y) maps to
// (m00 x + m01 y + m02, m10 x + m11 y + m12).
#pragma once

#include <exception>

#include "model/Geometry.h"

namespace ttm {

// Raised by CMatrix::Inverse for a singular matrix.
class CNotInvertable : public std::exception {};

struct CVector {
    double x = 0;
    double y = 0;
    double z = 0;
};

class CMatrix {
public:
    // The identity.
    CMatrix() = default;
    // The nine numbers row by row.
    CMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
            double m21, double m22);

    double& operator()(int row, int column) { return m_values[row][column]; }
    double operator()(int row, int column) const { return m_values[row][column]; }

    static CMatrix Scale(double sx, double sy);
    static CMatrix Translation(const jek::CDoublePoint& offset);
    static CMatrix TranslationXY(double dx, double dy);
    static jek::CDoublePoint TransformPoint(const CMatrix& matrix, const jek::CDoublePoint& point);
    // The full product with all nine numbers.
    static CVector TransformVector(const CMatrix& matrix, const CVector& vector);
    // The rectangle spanned by the mapped top-left and bottom-right corners, not normalised: a
    // mirroring or a quarter turn gives negative sides. It is not the box of the four mapped
    // corners.
    static jek::CDoubleRect TransformRect(const CMatrix& matrix, const jek::CDoubleRect& rect);
    // a x b: a point mapped by the product is mapped by b first, then by a.
    static CMatrix Multiply(const CMatrix& a, const CMatrix& b);
    // Throws CNotInvertable when the matrix is singular.
    static CMatrix Inverse(const CMatrix& matrix);

private:
    double m_values[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

}  // namespace ttm
