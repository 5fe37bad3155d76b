// The circular text: a square size, the first character at the top (or where the rotation puts
// it), and long texts that wind inwards ring by ring.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <string>

#include "model/GraphicTextCircle.h"
#include "tests/model/PaintedImage.h"
#include "wxutil/SkinServices.h"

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
        testing::SetPlainText(buffer, text, 14, *wxBLACK);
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

// The angles (degrees clockwise from 12 o'clock, counted from start in the direction given) that
// the ink within the distances from the centre covers.
struct CArc {
    double first = 360, last = -360;
    int count = 0;
};

CArc Arc(const wxImage& image, double centre, double inner, double outer, double start,
         int direction) {
    CArc arc;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double u = x + 0.5 - centre, v = y + 0.5 - centre;
            const double d = std::hypot(u, v);
            if (d < inner || d > outer || !Inked(image, x, y)) continue;
            double angle = direction * (std::atan2(u, -v) * 180 / M_PI - start);
            angle = std::remainder(angle, 360.0);
            arc.first = std::min(arc.first, angle);
            arc.last = std::max(arc.last, angle);
            ++arc.count;
        }
    }
    return arc;
}

TEST(GraphicTextCircle, MirrorsMoveTheStartAndTurnTheRunAround) {
    // Mirror-y turns the picture left to right: the text starts where the unmirrored one does,
    // mirrored, and runs counter-clockwise. Mirror-x turns it upside down.
    const struct {
        double rotation;
        bool mirrorX, mirrorY;
        double start;   // clock angle of the first character's corner
        int direction;  // 1 clockwise, -1 counter-clockwise
    } cases[] = {
        {0, false, false, 0, 1},    {0, false, true, 0, -1},   {90, false, false, 90, 1},
        {90, false, true, -90, -1}, {0, true, false, 180, -1}, {90, true, false, 90, -1},
    };
    // The device rectangle of the 80 mm circle: its centre is the middle of its whole pixels.
    const double left = std::floor(side * 0.5 - 40 * pixelsPerMm);
    const double centre = left + (std::floor(80 * pixelsPerMm) + 1) * 0.5;
    const double radius = std::floor(80 * pixelsPerMm) / 2;
    tolv::P<CGraphicTextCircle> circle = Circle(wxS("FFFFFFF"), 80);
    wxImage plain;
    for (const auto& c : cases) {
        const std::string name = std::to_string(int(c.rotation)) + (c.mirrorX ? " mirror-x" : "") +
                                 (c.mirrorY ? " mirror-y" : "");
        circle->SetRotation(c.rotation);
        circle->SetFlag(FlagMirrorX, c.mirrorX);
        circle->SetFlag(FlagMirrorY, c.mirrorY);
        const wxImage image = Paint(*circle);
        if (c.rotation == 0 && !c.mirrorX && !c.mirrorY) plain = image;
        const CArc arc = Arc(image, centre, radius - 40, radius + 4, c.start, c.direction);
        ASSERT_GT(arc.count, 100) << name;
        // The first character's corner is at the start; seven letters cover some 30 degrees
        // onwards from it, none behind it.
        EXPECT_GT(arc.first, -3) << name;
        EXPECT_LT(arc.first, 4) << name;
        EXPECT_GT(arc.last, 20) << name;
        EXPECT_LT(arc.last, 60) << name;
    }
    // Mirrored left to right, the glyphs are the unmirrored ones' mirror images (an F is not
    // its own).
    circle->SetRotation(0);
    circle->SetFlag(FlagMirrorX, 0);
    circle->SetFlag(FlagMirrorY, 1);
    const wxImage mirrored = Paint(*circle);
    const int flip = int(2 * centre) - 1;
    // Each inked pixel has ink at its mirror image, give or take a pixel of hinting.
    auto matched = [&](const wxImage& from, const wxImage& to) {
        int inked = 0, found = 0;
        for (int y = 1; y < side - 1; ++y) {
            for (int x = 0; x < side; ++x) {
                if (!Inked(from, x, y)) continue;
                ++inked;
                const int fx = flip - x;
                bool near = false;
                for (int v = y - 1; v <= y + 1 && !near; ++v)
                    for (int u = fx - 1; u <= fx + 1 && !near; ++u)
                        near = u >= 0 && u < side && Inked(to, u, v);
                found += near;
            }
        }
        return inked > 100 && found * 100 > inked * 95;
    };
    EXPECT_TRUE(matched(plain, mirrored));
    EXPECT_TRUE(matched(mirrored, plain));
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
