// The circular text: a square size, the first character at the top (or where the rotation puts
// it), and long texts that wind inwards ring by ring.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>

#include "model/GraphicTextCircle.h"
#include "model/SkinServices.h"

namespace jek {
namespace {

constexpr int side = 400;
constexpr double pixelsPerMm = 96 / 25.4;

tolv::P<CGraphicTextCircle> Circle(const wxString& text, double diameter) {
    tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
    circle->SetSize({diameter, diameter});
    circle->SetCenter({side * 0.5 / pixelsPerMm, side * 0.5 / pixelsPerMm});
    if (!text.empty()) {
        wxRichTextBuffer buffer;
        wxRichTextAttr style;
        style.SetFontSize(14);
        style.SetFontFaceName(wxS("Liberation Sans"));
        style.SetTextColour(*wxBLACK);
        buffer.SetBasicStyle(style);
        buffer.SetDefaultStyle(style);
        buffer.AddParagraph(text);
        circle->SetRichTextBuffer(buffer);
    }
    return circle;
}

wxImage Paint(CGraphicElement& element, int mode = 0) {
    wxBitmap bitmap(side, side, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        context.matrix = ttm::CMatrix::Scale(pixelsPerMm, pixelsPerMm);
        context.deviceRect = {0, 0, side, side};
        context.mode = mode;
        element.Paint(context);
    }
    return bitmap.ConvertToImage();
}

bool Inked(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
}

// The ink within the distances from the canvas centre, counted per quadrant of the clock:
// 0 top-right, 1 bottom-right, 2 bottom-left, 3 top-left.
struct CRing {
    int quadrant[4] = {0, 0, 0, 0};
    int total = 0;
};

CRing Ring(const wxImage& image, double inner, double outer) {
    CRing ring;
    const double c = side * 0.5;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d < inner || d > outer || !Inked(image, x, y)) continue;
            const int q = y < c ? (x >= c ? 0 : 3) : (x >= c ? 1 : 2);
            ++ring.quadrant[q];
            ++ring.total;
        }
    }
    return ring;
}

TEST(GraphicTextCircle, SizeStaysSquare) {
    const struct {
        CDoubleSize size;
        CDoubleSize expected;
    } cases[] = {
        {{30, 20}, {30, 30}},              // the width changed: it decides
        {{20, 30}, {30, 30}},              // the width did not change: the height decides
        {{40, 40}, {40, 40}},              // square as asked
        {{20, 20.00005}, {20, 20.00005}},  // nearly square is stored unchanged
    };
    for (const auto& c : cases) {
        tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
        circle->SetSize({20, 20});
        circle->SetSize(c.size);
        EXPECT_EQ(circle->GetSize().width, c.expected.width)
            << c.size.width << "x" << c.size.height;
        EXPECT_EQ(circle->GetSize().height, c.expected.height)
            << c.size.width << "x" << c.size.height;
    }
    EXPECT_EQ(CGraphicElement::NewInstance(GraphicTypeTextCircle)->GetType(),
              GraphicTypeTextCircle);
}

TEST(GraphicTextCircle, TheFirstCharacterStandsWhereTheRotationSays) {
    // A short word: its ink lies just inside the ring, clockwise from the start.
    const double radius = std::floor(80 * pixelsPerMm) / 2;
    tolv::P<CGraphicTextCircle> top = Circle(wxS("MMM"), 80);
    const CRing atTop = Ring(Paint(*top), radius - 40, radius + 4);
    ASSERT_GT(atTop.total, 50);
    EXPECT_GT(atTop.quadrant[0], atTop.total * 8 / 10);

    top->SetRotation(90);
    const CRing atRight = Ring(Paint(*top), radius - 40, radius + 4);
    ASSERT_GT(atRight.total, 50);
    EXPECT_GT(atRight.quadrant[1], atRight.total * 8 / 10);
}

TEST(GraphicTextCircle, LongTextsWindInwardsAndStop) {
    wxString text;
    for (int i = 0; i < 40; ++i) text += wxS("WINDING ");
    tolv::P<CGraphicTextCircle> circle = Circle(text, 60);
    const wxImage image = Paint(*circle);
    const double radius = std::floor(60 * pixelsPerMm) / 2;
    // Ink on the outer ring all round, and on rings further in.
    const CRing outer = Ring(image, radius - 22, radius + 4);
    for (int q = 0; q < 4; ++q) EXPECT_GT(outer.quadrant[q], 20) << q;
    EXPECT_GT(Ring(image, radius - 60, radius - 30).total, 50);
    // Nothing outside the outer ring.
    EXPECT_EQ(Ring(image, radius + 6, side).total, 0);
}

TEST(GraphicTextCircle, EmptyCircleShowsItsFrameInEditingViewsOnly) {
    tolv::P<CGraphicTextCircle> circle = Circle(wxS(""), 40);
    const wxColour frame = SkinColour(6);
    auto framed = [&](int mode) {
        const wxImage image = Paint(*circle, mode);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (image.GetRed(x, y) == frame.Red() && image.GetGreen(x, y) == frame.Green() &&
                    image.GetBlue(x, y) == frame.Blue())
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(framed(1));
    EXPECT_TRUE(framed(2));
    EXPECT_FALSE(framed(0));
    EXPECT_FALSE(framed(4));
}

}  // namespace
}  // namespace jek
