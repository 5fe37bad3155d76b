/*
 * Checks the graphic shapes as plain objects: each test builds shapes, changes them and reads the
 * result through getters, with nothing painted. Most of the checks turn on how a segment's two end
 * points relate to the centre and signed size that other shapes are described by. That relation is
 * followed through construction, SetPoints, transforms, copying and an XML round trip.
 * ExpectPoints is the shared comparison for end points, and the red pen and blue brush mark values
 * that must have been handed over.
 */
#include <gtest/gtest.h>
#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/xml/xml.h>

#include <cstdint>

#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDimension.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"

namespace jek {
namespace {

// Pen and brush differ from the black defaults, so finding them on a shape shows that they were
// passed on and not merely left at their initial value.
const wxPen redPen(wxColour(255, 0, 0), 3);
const wxBrush blueBrush(wxColour(0, 0, 255));

// Compares with a tolerance because end points may come out of a matrix or be worked out again
// from centre and size, where rounding can creep in. The checks do not stop the test, so one call
// reports every coordinate that is off.
void ExpectPoints(const CEndPoints& p, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(p.x1, x1, 1e-9);
    EXPECT_NEAR(p.y1, y1, 1e-9);
    EXPECT_NEAR(p.x2, x2, 1e-9);
    EXPECT_NEAR(p.y2, y2, 1e-9);
}

TEST(GraphicShapesTest, DefaultsAreBlackAtTheOriginAndNotForTheMouse) {
    const auto line = CGraphicLine::NewInstance();
    const auto circle = CGraphicCircle::NewInstance();
    const auto rectangle = CGraphicRectangle::NewInstance();
    const auto arrow = CGraphicArrow::NewInstance();
    const auto dimension = CGraphicDimension::NewInstance();
    const auto paper = CGraphicPaper::Create();
    // The raw pointers are only borrowed; the smart pointers above keep the shapes alive through
    // the loop. The paper is not in this list and has its own checks below.
    for (const CGraphicShape* shape : std::initializer_list<const CGraphicShape*>{
             line.get(), circle.get(), rectangle.get(), arrow.get(), dimension.get()}) {
        EXPECT_EQ(shape->GetPen(), *wxBLACK_PEN);
        EXPECT_EQ(shape->GetFlags(), 0);
    }
    EXPECT_EQ(paper->GetFlags(), 0);
    EXPECT_EQ(paper->GetType(), GraphicTypePaper);
    EXPECT_EQ(rectangle->GetBrush(), *wxBLACK_BRUSH);
    EXPECT_EQ(circle->GetBrush(), *wxBLACK_BRUSH);
    EXPECT_EQ(arrow->GetBrush(), *wxBLACK_BRUSH);
    EXPECT_EQ(line->GetPenWidthMm(), 0);
    EXPECT_EQ(circle->GetPenWidthMm(), 0);
    ExpectPoints(line->GetPoints(), 0, 0, 0, 0);
    ExpectPoints(dimension->GetPoints(), 0, 0, 0, 0);
}

TEST(GraphicShapesTest, ConstructorsPlaceTheShapes) {
    // The numbers are a corner followed by width and height, so the centre is 10 + 30/2 = 25 and
    // 20 + 40/2 = 40. The overload taking a point and a size must agree.
    const auto r1 = tolv::newObject<CGraphicRectangle>(redPen, blueBrush, 10.0, 20.0, 30.0, 40.0);
    EXPECT_EQ(r1->GetCenter().x, 25);
    EXPECT_EQ(r1->GetCenter().y, 40);
    EXPECT_EQ(r1->GetSize().width, 30);
    EXPECT_EQ(r1->GetPen(), redPen);
    EXPECT_EQ(r1->GetBrush(), blueBrush);
    const auto r2 = tolv::newObject<CGraphicRectangle>(redPen, blueBrush, CDoublePoint{10, 20},
                                                       CDoubleSize{30, 40});
    EXPECT_EQ(r2->GetCenter().x, 25);
    EXPECT_EQ(r2->GetCenter().y, 40);

    // The single 10 is the diameter and fills both width and height, while the given point is the
    // centre, not a corner as for rectangles.
    const auto circle =
        tolv::newObject<CGraphicCircle>(redPen, blueBrush, CDoublePoint{3, 4}, 10.0, 0.5);
    EXPECT_EQ(circle->GetSize().width, 10);
    EXPECT_EQ(circle->GetSize().height, 10);
    EXPECT_EQ(circle->GetCenter().x, 3);
    EXPECT_EQ(circle->GetPenWidthMm(), 0.5);

    // Here the four numbers are two end points, not a corner and a size.
    const auto line = tolv::newObject<CGraphicLine>(redPen, 1.0, 2.0, 5.0, 8.0, 0.25);
    ExpectPoints(line->GetPoints(), 1, 2, 5, 8);
    EXPECT_EQ(line->GetPenWidthMm(), 0.25);
    EXPECT_EQ(line->GetPen(), redPen);
    const auto arrow = tolv::newObject<CGraphicArrow>(redPen, blueBrush, 1.0, 2.0, 5.0, 8.0);
    ExpectPoints(arrow->GetPoints(), 1, 2, 5, 8);
    EXPECT_EQ(arrow->GetBrush(), blueBrush);
}

TEST(GraphicShapesTest, EndPointsGiveCentreAndSignedSize) {
    struct Case {
        tolv::P<CGraphicSegment> shape;
        double width;
    };
    // The size is end minus start, so its sign holds the direction: 0 - 10 = -10. A dimension line
    // adds 1 to that difference, giving -9.
    const Case cases[] = {{CGraphicLine::NewInstance(), -10},
                          {CGraphicArrow::NewInstance(), -10},
                          {CGraphicDimension::NewInstance(), -9}};
    for (const Case& c : cases) {
        c.shape->SetPoints(10, 10, 0, 0);
        EXPECT_EQ(c.shape->GetCenter().x, 5);
        EXPECT_EQ(c.shape->GetCenter().y, 5);
        EXPECT_EQ(c.shape->GetSize().width, c.width);
        // Height is checked against the width because both coordinates run from 10 to 0.
        EXPECT_EQ(c.shape->GetSize().height, c.width);
        ExpectPoints(c.shape->GetPoints(), 10, 10, 0, 0);
    }
}

TEST(GraphicShapesTest, SegmentsTransformTheirEndPointsOthersTheirBox) {
    // A quarter turn about the origin: (x, y) to (-y, x).
    const ttm::CMatrix quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
    for (const tolv::P<CGraphicSegment>& shape :
         {tolv::P<CGraphicSegment>(CGraphicLine::NewInstance()),
          tolv::P<CGraphicSegment>(CGraphicArrow::NewInstance()),
          tolv::P<CGraphicSegment>(CGraphicDimension::NewInstance())}) {
        shape->SetPoints(10, 0, 20, 0);
        shape->Transform(quarter);
        ExpectPoints(shape->GetPoints(), 0, 10, 0, 20);
        // The turn is fully absorbed by the end points; a rotation kept as well would count it
        // twice.
        EXPECT_EQ(shape->GetRotation(), 0);
        EXPECT_NEAR(shape->GetCenter().y, 15, 1e-9);
    }
    // Corner (4, -1) with size 2 x 2 puts the centre at (5, 0), which mirroring moves to x = -5.
    // The width stays positive, unlike a segment's signed size.
    const auto rectangle =
        tolv::newObject<CGraphicRectangle>(redPen, blueBrush, 4.0, -1.0, 2.0, 2.0);
    rectangle->Transform(ttm::CMatrix::Scale(-1, 1));
    EXPECT_EQ(rectangle->GetCenter().x, -5);
    EXPECT_EQ(rectangle->GetSize().width, 2);
}

TEST(GraphicShapesTest, CopiesTakeWhatTheirKindCopies) {
    // Each target below starts with default values, so whatever matches the source must have come
    // through CopyFrom.
    const auto line = tolv::newObject<CGraphicLine>(redPen, 1.0, 2.0, 3.0, 4.0, 0.5);
    const auto lineCopy = CGraphicLine::NewInstance();
    lineCopy->CopyFrom(*line);
    EXPECT_EQ(lineCopy->GetPen(), redPen);
    ExpectPoints(lineCopy->GetPoints(), 1, 2, 3, 4);
    EXPECT_EQ(lineCopy->GetPenWidthMm(), 0.5);

    const auto circle =
        tolv::newObject<CGraphicCircle>(redPen, blueBrush, CDoublePoint{3, 4}, 10.0, 0.5);
    const auto circleCopy = CGraphicCircle::NewInstance();
    circleCopy->CopyFrom(*circle);
    EXPECT_EQ(circleCopy->GetPen(), redPen);
    EXPECT_EQ(circleCopy->GetBrush(), blueBrush);
    EXPECT_EQ(circleCopy->GetPenWidthMm(), 0.5);
    EXPECT_EQ(circleCopy->GetSize().width, 10);

    const auto rectangle =
        tolv::newObject<CGraphicRectangle>(redPen, blueBrush, 0.0, 0.0, 1.0, 1.0);
    const auto rectangleCopy = CGraphicRectangle::NewInstance();
    rectangleCopy->CopyFrom(*rectangle);
    EXPECT_EQ(rectangleCopy->GetPen(), redPen);
    EXPECT_EQ(rectangleCopy->GetBrush(), blueBrush);

    // Arrows and dimension lines come over where their source was, with its pen and brush.
    const auto arrow = tolv::newObject<CGraphicArrow>(redPen, blueBrush, 1.0, 2.0, 3.0, 4.0);
    const auto arrowCopy = CGraphicArrow::NewInstance();
    arrowCopy->CopyFrom(*arrow);
    EXPECT_EQ(arrowCopy->GetPen(), redPen);
    EXPECT_EQ(arrowCopy->GetBrush(), blueBrush);
    ExpectPoints(arrowCopy->GetPoints(), 1, 2, 3, 4);
    const auto dimension = CGraphicDimension::NewInstance();
    dimension->SetPen(redPen);
    dimension->SetPoints(0, 10, 20, 10);
    const auto dimensionCopy = CGraphicDimension::NewInstance();
    dimensionCopy->CopyFrom(*dimension);
    EXPECT_EQ(dimensionCopy->GetPen(), redPen);
    ExpectPoints(dimensionCopy->GetPoints(), 0, 10, 20, 10);
    // The width is 20 - 0 + 1 = 21, the dimension line's extra 1 included.
    EXPECT_EQ(dimensionCopy->GetSize().width, 21);

    // A line copied from an arrow takes only the common data.
    const auto lineFromArrow = CGraphicLine::NewInstance();
    lineFromArrow->CopyFrom(*arrow);
    EXPECT_EQ(lineFromArrow->GetPen(), *wxBLACK_PEN);
    ExpectPoints(lineFromArrow->GetPoints(), 0, 0, 0, 0);
    // The centre belongs to the common data: (1 + 3) / 2 = 2, although the end points above stay
    // at zero.
    EXPECT_EQ(lineFromArrow->GetCenter().x, 2);

    // From another kind only the common data comes over.
    const auto fromLine = CGraphicRectangle::NewInstance();
    fromLine->CopyFrom(*line);
    EXPECT_EQ(fromLine->GetPen(), *wxBLACK_PEN);
    EXPECT_EQ(fromLine->GetCenter().x, 2);
}

TEST(GraphicShapesTest, SegmentsReadBackTakeTheirEndPointsFromCentreAndSize) {
    struct Case {
        tolv::P<CGraphicSegment> written;
        tolv::P<CGraphicSegment> read;
    };
    const Case cases[] = {
        {CGraphicLine::NewInstance(), CGraphicLine::NewInstance()},
        {CGraphicArrow::NewInstance(), CGraphicArrow::NewInstance()},
        {CGraphicDimension::NewInstance(), CGraphicDimension::NewInstance()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written->GetType());
        // The segment runs leftwards and downwards, giving centre (20, 26.25) and, for line and
        // arrow, size (-20, 27.5). Half the size to either side of the centre restores the start,
        // 20 + 10 = 30 and 26.25 - 13.75 = 12.5. Losing the sign would swap the ends in x, and a
        // dimension line must also take its extra 1 off again.
        c.written->SetPoints(30, 12.5, 10, 40);
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("shape"));
        c.written->ToXml(&node, nullptr, nullptr);
        c.read->FromXml(&node, nullptr, nullptr);
        ExpectPoints(c.read->GetPoints(), 30, 12.5, 10, 40);
        // Fitting a page then moves the segment where it was, not from the origin.
        c.read->Transform(ttm::CMatrix::TranslationXY(5, -5));
        ExpectPoints(c.read->GetPoints(), 35, 7.5, 15, 35);
    }
}

TEST(GraphicShapesTest, CirclesAreHitInsideTheSlightlySmallerCircle) {
    const auto circle =
        tolv::newObject<CGraphicCircle>(redPen, blueBrush, CDoublePoint{0, 0}, 10.0);
    struct Case {
        double x, y;
        bool hit;
    };
    // The radius is 5, yet (4.9, 0) misses while (0, 4.5) hits, so the limit lies between the two.
    // (4, 3) is inside the bounding box but exactly 5 from the centre, which tells a circle test
    // from a box test.
    const Case cases[] = {{0, 0, true},  {4, 0, true},    {5, 0, false}, {4, 3, false},
                          {-4, 0, true}, {4.9, 0, false}, {0, 4.5, true}};
    for (const Case& c : cases) EXPECT_EQ(circle->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
}

}  // namespace
}  // namespace jek
