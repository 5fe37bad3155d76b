// The shapes as they come out in pixels: the paper sheet with its border and shadow, pen widths
// given in millimetres, the arrow head whose size does not follow the zoom, the dimension line's
// ticks, and lines, arrows and dimension lines that draw where they did after being saved and
// read back or copied.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <functional>
#include <string>

#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDimension.h"
#include "model/GraphicDocument.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"
#include "tests/model/GraphicXmlSupport.h"
#include "tests/model/PaintedImage.h"

namespace jek {
namespace {

// The element painted on white at the scale (pixels per millimetre).
wxImage Paint(CGraphicElement& element, double scale, int width = 200, int height = 160) {
    return testing::PaintOnWhite(element, scale, width, height);
}

int Grey(const wxImage& image, int x, int y) {
    return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
}

bool Dark(const wxImage& image, int x, int y) {
    return Grey(image, x, y) < 128;
}

// The smallest rectangle holding every dark pixel.
wxRect DarkBox(const wxImage& image) {
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!Dark(image, x, y)) continue;
            box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    }
    return box;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// Dark pixels in the column.
int DarkInColumn(const wxImage& image, int x) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) count += Dark(image, x, y);
    return count;
}

// A sheet of 20 x 10 mm at (10, 10), four pixels to the millimetre: the pixel rectangle is
// (40, 40, 81, 41), drawn with a grey border, and the shadow runs one pixel outside it.
TEST(GraphicShapesPaintGuiTest, PaperHasItsFillBorderAndShadow) {
    const auto paper = CGraphicPaper::Create();
    paper->SetSize({20, 10});
    paper->SetCenter({20, 15});
    const wxImage image = Paint(*paper, 4);
    struct Probe {
        int x, y, grey;
        const char* what;
    };
    const Probe probes[] = {
        {80, 60, 240, "fill"},
        {40, 60, 100, "left border"},
        {80, 40, 100, "top border"},
        {120, 60, 100, "right border"},
        {80, 80, 100, "bottom border"},
        {80, 81, 0, "bottom shadow"},
        {121, 60, 0, "right shadow"},
        {41, 81, 255, "before the bottom shadow"},
        {121, 40, 255, "above the right shadow"},
        {30, 30, 255, "outside"},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_NEAR(Grey(image, probe.x, probe.y), probe.grey, 2);
    }
}

// A horizontal line's thickness in pixels: the width in millimetres turned into pixels at the
// device's 96 dots per inch, or the pen's own width when it is 0.
TEST(GraphicShapesPaintGuiTest, LineWidthsInMillimetres) {
    struct Case {
        double millimetres;
        int penWidth;
        int pixels;
    };
    const Case cases[] = {{0.5, 1, 2}, {0, 3, 3}, {0, 1, 1}, {1, 1, 4}, {0.00001, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.millimetres);
        const auto line = tolv::newObject<CGraphicLine>(wxPen(*wxBLACK, c.penWidth), 5.0, 10.0,
                                                        45.0, 10.0, c.millimetres);
        const wxImage image = Paint(*line, 4);
        EXPECT_EQ(DarkInColumn(image, 100), c.pixels);
    }
}

// The head of an arrow pointing right is 8 pixels long and 10 pixels wide at every zoom.
TEST(GraphicShapesPaintGuiTest, ArrowHeadKeepsItsPixelSizeAtEveryZoom) {
    for (const double scale : {1.0, 4.0}) {
        SCOPED_TRACE(scale);
        const auto arrow =
            tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 5.0, 20.0, 45.0, 20.0);
        const wxImage image = Paint(*arrow, scale);
        const wxRect box = DarkBox(image);
        const int tip = static_cast<int>(45 * scale);
        EXPECT_NEAR(box.GetRight(), tip, 1);
        EXPECT_NEAR(box.GetHeight(), 10, 1);
        // The head is where the columns are more than the shaft's one pixel high.
        int headStart = tip;
        while (headStart > 0 && DarkInColumn(image, headStart - 1) > 2) --headStart;
        EXPECT_NEAR(tip - headStart, 8, 1);
    }
}

TEST(GraphicShapesPaintGuiTest, AZeroLengthArrowDrawsOnlyAtItsPoint) {
    const auto arrow =
        tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 10.0, 10.0, 10.0, 10.0);
    const wxRect box = DarkBox(Paint(*arrow, 4));
    EXPECT_LE(box.GetWidth(), 2);
    EXPECT_LE(box.GetHeight(), 2);
}

// Ticks reach 3 mm to either side: across a horizontal line vertically, across a vertical line
// horizontally.
TEST(GraphicShapesPaintGuiTest, DimensionTicksCrossTheLine) {
    const auto horizontal = CGraphicDimension::NewInstance();
    horizontal->SetPoints(10, 20, 40, 20);
    const wxImage across = Paint(*horizontal, 2);
    for (const int x : {20, 80}) {
        EXPECT_TRUE(Dark(across, x, 35));
        EXPECT_TRUE(Dark(across, x, 45));
    }
    EXPECT_FALSE(Dark(across, 50, 35));
    EXPECT_EQ(DarkBox(across), wxRect(20, 34, 61, 13));

    const auto vertical = CGraphicDimension::NewInstance();
    vertical->SetPoints(20, 10, 20, 40);
    const wxImage along = Paint(*vertical, 2);
    for (const int y : {20, 80}) {
        EXPECT_TRUE(Dark(along, 35, y));
        EXPECT_TRUE(Dark(along, 45, y));
    }
    EXPECT_FALSE(Dark(along, 35, 50));
    EXPECT_EQ(DarkBox(along), wxRect(34, 20, 13, 61));
}

// Rectangles and circles ignore the rotation; the circle's diameter is the mapped width.
TEST(GraphicShapesPaintGuiTest, RectangleAndCircleDrawAxisParallel) {
    const auto rectangle =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxBLACK_BRUSH, 10.0, 10.0, 20.0, 10.0);
    rectangle->SetRotation(45);
    EXPECT_EQ(DarkBox(Paint(*rectangle, 2)), wxRect(20, 20, 41, 21));

    const auto circle =
        tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxBLACK_BRUSH, CDoublePoint{20, 20}, 10.0);
    const wxImage image = Paint(*circle, 4);
    EXPECT_TRUE(Dark(image, 80, 80));
    EXPECT_TRUE(Dark(image, 61, 80));
    EXPECT_FALSE(Dark(image, 62, 62));
    const wxRect box = DarkBox(image);
    EXPECT_NEAR(box.GetWidth(), 40, 1);
    EXPECT_NEAR(box.GetHeight(), 40, 1);
}

// Segments drawn leftwards and upwards too: their end points survive saving and reading back,
// and copying, so they draw exactly where they did.
TEST(GraphicShapesPaintGuiTest, SegmentsDrawWhereTheyDidAfterReloadAndCopy) {
    const std::function<tolv::P<CGraphicSegment>()> makers[] = {
        [] { return tolv::newObject<CGraphicLine>(*wxBLACK_PEN, 40.0, 30.0, 5.0, 8.0); },
        [] {
            return tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, 40.0, 30.0, 5.0,
                                                  8.0);
        },
        [] {
            const auto dimension = CGraphicDimension::NewInstance();
            dimension->SetPoints(5, 30, 40, 30);
            return tolv::P<CGraphicSegment>(dimension);
        },
    };
    for (const auto& make : makers) {
        const tolv::P<CGraphicSegment> original = make();
        SCOPED_TRACE(original->GetType());
        const wxImage expected = Paint(*original, 4);
        ASSERT_FALSE(DarkBox(expected).IsEmpty());

        const auto saved = CGraphicDocument::NewInstance();
        saved->Add(original);
        const auto loaded = CGraphicDocument::NewInstance();
        testing::ReadContainerXml(*loaded, testing::ContainerXml(*saved));
        ASSERT_EQ(loaded->GetCount(), 1);
        EXPECT_TRUE(SamePixels(Paint(*loaded->GetElement(0), 4), expected)) << "reloaded";

        const tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(original->GetType());
        copy->CopyFrom(*original);
        EXPECT_TRUE(SamePixels(Paint(*copy, 4), expected)) << "copied";
    }
}

}  // namespace
}  // namespace jek
