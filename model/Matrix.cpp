#include "model/Matrix.h"

#include <cmath>
#include <utility>

namespace ttm {

CMatrix::CMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                 double m21, double m22)
    : m_values{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

CMatrix CMatrix::Scale(double sx, double sy) {
    return CMatrix(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

CMatrix CMatrix::Translation(const jek::CDoublePoint& offset) {
    return TranslationXY(offset.x, offset.y);
}

CMatrix CMatrix::TranslationXY(double dx, double dy) {
    return CMatrix(1, 0, dx, 0, 1, dy, 0, 0, 1);
}

jek::CDoublePoint CMatrix::TransformPoint(const CMatrix& m, const jek::CDoublePoint& p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2)};
}

CVector CMatrix::TransformVector(const CMatrix& m, const CVector& v) {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

jek::CDoubleRect CMatrix::TransformRect(const CMatrix& m, const jek::CDoubleRect& r) {
    const jek::CDoublePoint p1 = TransformPoint(m, {r.x, r.y});
    const jek::CDoublePoint p2 = TransformPoint(m, {r.x + r.width, r.y + r.height});
    return {p1.x, p1.y, p2.x - p1.x, p2.y - p1.y};
}

CMatrix CMatrix::Multiply(const CMatrix& a, const CMatrix& b) {
    CMatrix product;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            product(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
        }
    }
    return product;
}

// Gauss-Jordan elimination with partial pivoting: each column's pivot is the entry of largest
// magnitude at or below the diagonal, so a matrix that exchanges the axes inverts like any
// other, and small pivots do not blow up the rounding. Only an exact zero pivot, which no row
// exchange can avoid, means the matrix is singular.
CMatrix CMatrix::Inverse(const CMatrix& matrix) {
    CMatrix a = matrix;
    CMatrix inverse;
    for (int r = 0; r < 3; ++r) {
        int pivotRow = r;
        for (int k = r + 1; k < 3; ++k) {
            if (std::fabs(a(k, r)) > std::fabs(a(pivotRow, r))) pivotRow = k;
        }
        if (a(pivotRow, r) == 0.0) throw CNotInvertable();
        if (pivotRow != r) {
            std::swap(a.m_values[r], a.m_values[pivotRow]);
            std::swap(inverse.m_values[r], inverse.m_values[pivotRow]);
        }
        const double pivot = a(r, r);
        for (int j = 0; j < 3; ++j) {
            a(r, j) /= pivot;
            inverse(r, j) /= pivot;
        }
        for (int k = 0; k < 3; ++k) {
            if (k == r) continue;
            const double f = a(k, r);
            for (int j = 0; j < 3; ++j) {
                a(k, j) -= f * a(r, j);
                inverse(k, j) -= f * inverse(r, j);
            }
        }
    }
    return inverse;
}

}  // namespace ttm
