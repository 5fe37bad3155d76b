/*
 * Checks 3 by 3 matrices, written row by row, and the stack that multiplies them. Inverses are
 * tested by multiplying back to the identity, within 1e-12, and singular matrices must throw.
 * Products, points, vectors and rectangles are compared with results worked out by hand, which fix
 * the convention that the right factor, or the matrix pushed last, acts on a point first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/Matrix.h"
#include "model/MatrixStack.h"

namespace ttm {
namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

// Takes (x, y) to (cx - sy, sx + cy), so 90 degrees takes (4, 2) to (-2, 4) up to rounding.
CMatrix Rotation(int degrees) {
    const double c = std::cos(degrees * radiansPerDegree);
    const double s = std::sin(degrees * radiansPerDegree);
    return CMatrix(c, -s, 0, s, c, 0, 0, 0, 1);
}

void ExpectIdentity(const CMatrix& m, const char* what, int degrees) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(m(i, j), i == j ? 1.0 : 0.0, 1e-12)
                << what << " at " << degrees << " degrees, (" << i << "," << j << ")";
        }
    }
}

void ExpectMatrix(const CMatrix& actual, const CMatrix& expected) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(actual(i, j), expected(i, j), 1e-12) << "(" << i << "," << j << ")";
        }
    }
}

TEST(MatrixTest, InverseTimesMatrixIsTheIdentityAtEveryWholeDegree) {
    // View matrices: a translation of a rotation of a (possibly mirroring) scale.
    for (int degrees = 0; degrees < 360; ++degrees) {
        // The determinant is 2.5 x -0.75 = -1.875 at every angle, so each matrix is invertible.
        // Near 90 and 270 degrees the cosine comes out around 1e-16 instead of 0, which leaves a
        // tiny first pivot that would cost all accuracy if it were divided by.
        const CMatrix m =
            CMatrix::Multiply(CMatrix::TranslationXY(37.5, -12.25),
                              CMatrix::Multiply(Rotation(degrees), CMatrix::Scale(2.5, -0.75)));
        const CMatrix inverse = CMatrix::Inverse(m);
        ExpectIdentity(CMatrix::Multiply(inverse, m), "inverse x matrix", degrees);
        ExpectIdentity(CMatrix::Multiply(m, inverse), "matrix x inverse", degrees);
    }
}

TEST(MatrixTest, MatricesThatExchangeRowsStillInvert) {
    // A pure exchange of the axes has a zero first pivot; it is its own inverse.
    const CMatrix swap(0, 1, 0, 1, 0, 0, 0, 0, 1);
    ExpectMatrix(CMatrix::Inverse(swap), swap);
    const CMatrix general(0, 2, 3, 1, 0, 4, 0, 0, 1);
    ExpectIdentity(CMatrix::Multiply(CMatrix::Inverse(general), general), "general", 0);
    // Only the last row has a first element other than zero, so the first and last rows must
    // change places.
    const CMatrix full(0, 0, 1, 0, 2, 0, 3, 0, 0);
    ExpectIdentity(CMatrix::Multiply(full, CMatrix::Inverse(full)), "full", 0);
}

TEST(MatrixTest, SingularMatricesRaise) {
    // A zero column, a zero row, a second row twice the first (elimination leaves 4 - 2 x 2 = 0)
    // and all zeros: the missing pivot turns up at different steps.
    const CMatrix singular[] = {
        CMatrix::Scale(0, 1),
        CMatrix::Scale(1, 0),
        CMatrix(1, 2, 0, 2, 4, 0, 0, 0, 1),
        CMatrix(1, 2, 3, 4, 5, 6, 0, 0, 0),
        CMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0),
    };
    for (const CMatrix& m : singular) {
        EXPECT_THROW(CMatrix::Inverse(m), CNotInvertable);
    }
}

TEST(MatrixTest, ProductsApplyTheRightFactorFirst) {
    const CMatrix scale = CMatrix::Scale(2, 3);
    const CMatrix move = CMatrix::TranslationXY(10, 20);
    // Scaled first, (1, 1) becomes (2, 3) and then (12, 23); moved first, it becomes (11, 21) and
    // then (22, 63). Small whole numbers are exact, so equality is asked for.
    const jek::CDoublePoint p = CMatrix::TransformPoint(CMatrix::Multiply(move, scale), {1, 1});
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 23);
    const jek::CDoublePoint q = CMatrix::TransformPoint(CMatrix::Multiply(scale, move), {1, 1});
    EXPECT_EQ(q.x, 22);
    EXPECT_EQ(q.y, 63);
    const jek::CDoublePoint t = CMatrix::TransformPoint(CMatrix::Translation({-1, 4}), {1, 1});
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.y, 5);

    const CMatrix projective(1, 2, 3, 4, 5, 6, 7, 8, 9);
    // The third component is returned as it is, without dividing by it: 7 - 8 + 18 = 17.
    const CVector v = CMatrix::TransformVector(projective, {1, -1, 2});
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 11);
    EXPECT_EQ(v.z, 17);
}

TEST(MatrixTest, TransformedRectanglesAreNotNormalised) {
    // The corners (1, 2) and (4, 6) map to (-1, 2) and (-4, 6), so the width is -4 - -1 = -3.
    const jek::CDoubleRect mirrored = CMatrix::TransformRect(CMatrix::Scale(-1, 1), {1, 2, 3, 4});
    EXPECT_EQ(mirrored.x, -1);
    EXPECT_EQ(mirrored.y, 2);
    EXPECT_EQ(mirrored.width, -3);
    EXPECT_EQ(mirrored.height, 4);
    // A quarter turn spans the two mapped corners, one side negative.
    const jek::CDoubleRect turned = CMatrix::TransformRect(Rotation(90), {0, 0, 4, 2});
    EXPECT_NEAR(turned.x, 0, 1e-12);
    EXPECT_NEAR(turned.y, 0, 1e-12);
    EXPECT_NEAR(turned.width, -2, 1e-12);
    EXPECT_NEAR(turned.height, 4, 1e-12);
}

TEST(MatrixTest, TheStackComposesInnermostLast) {
    jek::CMatrixStack stack;
    const CMatrix a = CMatrix::TranslationXY(5, 7);
    const CMatrix b = CMatrix::Scale(2, -1);
    stack.Push(a);
    stack.Push(b);
    EXPECT_EQ(stack.GetDepth(), 2u);
    // The scale acts first: (3, 4) becomes (6, -4), then (11, 3).
    const jek::CDoublePoint p = CMatrix::TransformPoint(stack.GetCurrent(), {3, 4});
    const jek::CDoublePoint expected =
        CMatrix::TransformPoint(a, CMatrix::TransformPoint(b, {3, 4}));
    EXPECT_EQ(p.x, expected.x);
    EXPECT_EQ(p.y, expected.y);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 3);

    stack.Reset();
    EXPECT_EQ(stack.GetDepth(), 0u);
    // An empty stack still has a current matrix, equal to a default one.
    ExpectMatrix(stack.GetCurrent(), CMatrix());
}

}  // namespace
}  // namespace ttm
