/*
 * Paints a red document through a mask onto a grey bitmap and checks, pixel by pixel, where the
 * document shows. The fixture's drawing context carries the scale, the device rectangle and, only
 * while a paint runs, the target DC. Some tests judge the finished image, others read the cairo
 * mask surface directly or count entries in the shared paint log to tell a rebuilt surface from a
 * kept one. The last tests hold painting over a ground in a buffer against painting straight onto
 * that same ground.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cairo.h>

#include <cstdlib>
#include <functional>

#include "model/GraphicDocumentMask.h"
#include "tests/editor/TestGraphics.h"

namespace jek {
namespace {

using testing::CEllipseElement;
using testing::CFillElement;
using testing::Make;
using testing::PaintLog;

// The two colours differ in all three channels, and neither is white or black, so an exact
// comparison tells target from document and both from the mask's own shapes.
const wxColour grey(100, 100, 100);
const wxColour red(255, 0, 0);

class DocumentMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared between tests, so entries left by an earlier one would spoil the
        // counts here.
        PaintLog().clear();
        document = CGraphicDocument::NewInstance();
        // Tag 1 keeps the document's own paints out of MaskPaints, which counts tag 9.
        document->Add(Make<CFillElement>(0, 0, 100, 100, red, 1));
        mask = CGraphicDocumentMask::NewInstance();
        // Scaled by 2, the 100 x 100 units of the document cover the 200 x 200 pixels exactly:
        // unit 50 lands on pixel 100.
        context.matrix = ttm::CMatrix::Scale(2, 2);
        context.deviceRect = {0, 0, 200, 200};
    }

    // The document painted through the mask over a grey target.
    wxImage PaintThroughMask() {
        wxBitmap target(200, 200);
        {
            // The inner block ends the DC's life before the conversion, so the bitmap is no longer
            // selected into it when its pixels are read.
            wxMemoryDC dc(target);
            dc.SetBackground(wxBrush(grey));
            dc.Clear();
            context.dc = &dc;
            PaintMasked(mask.get(), context, *document);
            // The context outlives this local DC and must not keep a pointer to it.
            context.dc = nullptr;
        }
        return target.ConvertToImage();
    }

    static bool Is(const wxImage& image, int x, int y, const wxColour& colour) {
        return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
               image.GetBlue(x, y) == colour.Blue();
    }

    int MaskPaints() const {
        int count = 0;
        // Each comparison adds 1 or 0, so two tagged shapes drawn in one rebuild count as 2.
        for (int tag : PaintLog()) count += tag == 9;
        return count;
    }

    tolv::P<CGraphicDocument> document;
    tolv::P<CGraphicDocumentMask> mask;
    CDrawContext context;
};

TEST_F(DocumentMaskTest, AnEmptyMaskPaintsTheDocumentWhole) {
    const wxImage image = PaintThroughMask();
    EXPECT_TRUE(Is(image, 2, 2, red));
    EXPECT_TRUE(Is(image, 197, 197, red));
}

TEST_F(DocumentMaskTest, AWhiteCircleShowsTheDocumentOnlyInsideABlackOnePunchesAHole) {
    mask->Add(Make<CEllipseElement>(0, 0, 100, 100, *wxWHITE));
    const wxImage circle = PaintThroughMask();
    EXPECT_TRUE(Is(circle, 100, 100, red));
    // The circle has its centre at pixel (100, 100) and a radius of 100, so this point, 96 away,
    // is inside; (4, 4) is about 136 away and outside.
    EXPECT_TRUE(Is(circle, 100, 4, red));
    // The corners lie outside the circle: the target shows there.
    EXPECT_TRUE(Is(circle, 4, 4, grey));
    EXPECT_TRUE(Is(circle, 195, 195, grey));
    // Every pixel is one or the other: the hard edge leaves no blend.
    for (int x = 0; x < 200; ++x) {
        // Row 30 lies 70 above the centre, so it crosses the edge near x = 29 and x = 171, where a
        // soft edge would leave mixed colours.
        EXPECT_TRUE(Is(circle, x, 30, red) || Is(circle, x, 30, grey)) << x;
    }

    // Units 40 to 60 become pixels 80 to 120, a hole of radius 20. It is added after the white
    // circle so that it covers it; (100, 60), 40 from the centre, stays red.
    auto hole = Make<CEllipseElement>(40, 40, 20, 20, *wxBLACK);
    hole->colour = *wxBLACK;
    mask->Add(hole);
    const wxImage punched = PaintThroughMask();
    EXPECT_TRUE(Is(punched, 100, 100, grey));
    EXPECT_TRUE(Is(punched, 100, 60, red));
    EXPECT_TRUE(Is(punched, 4, 4, grey));
}

TEST_F(DocumentMaskTest, TheSurfaceIsOpaqueExactlyWhereTheShapesArePureWhite) {
    mask->Add(Make<CFillElement>(0, 0, 50, 100, *wxWHITE));
    auto hole = Make<CEllipseElement>(10, 10, 20, 20, *wxBLACK);
    hole->colour = *wxBLACK;
    mask->Add(hole);
    cairo_surface_t* surface = mask->GetMaskSurface(context);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_A8);
    ASSERT_EQ(cairo_image_surface_get_height(surface), 200);
    // Cairo asks for a flush before a surface's pixels are read directly, so that pending drawing
    // has reached memory.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so a row's start is found by the stride and not by the width.
    const int stride = cairo_image_surface_get_stride(surface);
    struct Probe {
        int x, y;
        // The white fill ends at pixel 100 and the hole spans 20 to 60, so (40, 40) is the hole's
        // centre and (101, 5) lies just past the fill.
        unsigned char alpha;
    };
    // The left half is shown but for the hole; the right half is hidden.
    for (const Probe probe : {Probe{5, 5, 255}, Probe{95, 195, 255}, Probe{40, 40, 0},
                              Probe{101, 5, 0}, Probe{199, 199, 0}}) {
        EXPECT_EQ(data[probe.y * stride + probe.x], probe.alpha) << probe.x << "," << probe.y;
    }
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const unsigned char alpha = data[y * stride + x];
            // An assertion that stops at the first bad byte, since a failure could otherwise
            // repeat for up to 40,000 pixels.
            ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
        }
    }
}

TEST_F(DocumentMaskTest, OnlyPureWhiteShows) {
    auto light = Make<CEllipseElement>(0, 0, 100, 100, *wxWHITE);
    // One channel a single step below 255 is enough to hide the document, even at the circle's
    // centre.
    light->colour = wxColour(254, 255, 255);
    mask->Add(light);
    const wxImage image = PaintThroughMask();
    EXPECT_TRUE(Is(image, 100, 100, grey));
}

// Records how the mask's shapes are drawn.
class CAntialiasProbe : public CFillElement {
public:
    using CFillElement::CFillElement;
    void Paint(const CDrawContext& context) override {
        wxGraphicsContext* gc = context.dc->GetGraphicsContext();
        seen = gc ? int(gc->GetAntialiasMode()) : -1;
    }
    // Stays at -2 if the shape is never painted and becomes -1 if it is painted without a graphics
    // context, so neither case passes for a real mode.
    int seen = -2;
};

TEST_F(DocumentMaskTest, MaskShapesAreDrawnWithoutAntialiasing) {
    auto probe = Make<CAntialiasProbe>(0, 0, 100, 100, *wxWHITE);
    mask->Add(probe);
    mask->GetMaskSurface(context);
    EXPECT_EQ(probe->seen, int(wxANTIALIAS_NONE));
}

TEST_F(DocumentMaskTest, TheBitmapIsKeptUntilAResizeAMoveOrAChange) {
    mask->Add(Make<CFillElement>(10, 10, 50, 50, *wxWHITE, 9));
    ASSERT_NE(mask->GetMaskSurface(context), nullptr);
    EXPECT_EQ(MaskPaints(), 1);
    EXPECT_EQ(cairo_image_surface_get_width(mask->GetMaskSurface(context)), 200);
    // The second request for the surface left the count at 1, so it was served from the kept one.
    EXPECT_EQ(MaskPaints(), 1);

    // A scroll by less than 0.1 pixel reuses it.
    context.matrix(0, 2) = 0.05;
    mask->GetMaskSurface(context);
    EXPECT_EQ(MaskPaints(), 1);
    // A whole pixel rebuilds it.
    context.matrix(0, 2) = 1;
    mask->GetMaskSurface(context);
    EXPECT_EQ(MaskPaints(), 2);
    // Another window size.
    context.deviceRect = {0, 0, 300, 200};
    EXPECT_EQ(cairo_image_surface_get_width(mask->GetMaskSurface(context)), 300);
    EXPECT_EQ(MaskPaints(), 3);
    // Adding an element drops it; its box counts at once.
    mask->Add(Make<CFillElement>(0, 0, 100, 100, *wxWHITE, 9));
    mask->GetMaskSurface(context);
    // One rebuild now draws both tagged shapes: 3 + 2 = 5.
    EXPECT_EQ(MaskPaints(), 5);
    // The first shape alone is 50 wide; joined with the new one, from 0 to 100, the box grows to
    // 100.
    EXPECT_DOUBLE_EQ(mask->GetBoundingBox().width, 100);
}

TEST_F(DocumentMaskTest, ADeviceRectangleWithoutAWholePixelPaintsNothing) {
    mask->Add(Make<CEllipseElement>(0, 0, 100, 100, *wxWHITE));
    // An empty rectangle, a width below one pixel and a negative height.
    for (const CDoubleRect rect :
         {CDoubleRect{0, 0, 0, 0}, CDoubleRect{0, 0, 0.5, 200}, CDoubleRect{0, 0, 200, -3}}) {
        context.deviceRect = rect;
        EXPECT_EQ(mask->GetMaskSurface(context), nullptr);
        // Cleared on each round so that the check below sees only this paint; the document's fill
        // must not run either.
        PaintLog().clear();
        const wxImage image = PaintThroughMask();
        EXPECT_TRUE(PaintLog().empty());
        EXPECT_TRUE(Is(image, 100, 100, grey));
    }
}

TEST_F(DocumentMaskTest, OverAGroundTheBufferGetsWhatPaintingOntoThatGroundLeaves) {
    // A circle with a hole shows a design with soft edges that runs across the mask's edge.
    mask->Add(Make<CEllipseElement>(0, 0, 100, 100, *wxWHITE));
    auto hole = Make<CEllipseElement>(40, 40, 20, 20, *wxBLACK);
    hole->colour = *wxBLACK;
    mask->Add(hole);
    // In pixels the design spans x from 20 to 210, so it passes both the circle's edge and the
    // target's right border.
    auto design = Make<CEllipseElement>(10, 20, 95, 60, *wxWHITE);
    design->colour = wxColour(30, 90, 200);
    document = CGraphicDocument::NewInstance();
    document->Add(design);
    const auto whiteRectangle = [](wxDC& dc) {
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 200, 200);
    };
    struct Case {
        const char* name;
        std::function<void(wxDC&)> ground;
    };
    const Case cases[] = {
        // As the printout lays it: the pen leaves the outermost corners short of white.
        {"a white rectangle drawn with a white pen", whiteRectangle},
        // Many pixels not white, where the mask shows and where it hides.
        {"white with a grey band and a left edge left black",
         [&](wxDC& dc) {
             whiteRectangle(dc);
             dc.SetPen(*wxTRANSPARENT_PEN);
             dc.SetBrush(wxBrush(grey));
             dc.DrawRectangle(0, 90, 200, 25);
             dc.SetBrush(*wxBLACK_BRUSH);
             dc.DrawRectangle(0, 0, 3, 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxBitmap* buffer = PaintMaskedOverGround(*mask, context, *document, c.ground);
        ASSERT_NE(buffer, nullptr);
        // A copy of the buffer's pixels, taken before the second painting starts.
        const wxImage made = buffer->ConvertToImage();
        // A fresh bitmap holding the ground, painted on through the mask.
        wxBitmap target(200, 200);
        {
            wxMemoryDC dc(target);
            c.ground(dc);
            context.dc = &dc;
            PaintMasked(mask.get(), context, *document);
            context.dc = nullptr;
        }
        const wxImage expected = target.ConvertToImage();
        ASSERT_EQ(made.GetSize(), expected.GetSize());
        int blended = 0;
        int differing = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const wxColour pixel(expected.GetRed(x, y), expected.GetGreen(x, y),
                                     expected.GetBlue(x, y));
                // Counts pixels that match none of the flat colours, which proves that the
                // comparison really covers soft edges.
                blended += pixel != *wxWHITE && pixel != grey && pixel != *wxBLACK &&
                           pixel != design->colour;
                differing += !Is(made, x, y, pixel);
            }
        }
        // The design's soft edges show through the mask.
        EXPECT_GT(blended, 20);
        // Both ways must agree exactly, with no tolerance for rounding in the blended pixels.
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(DocumentMaskTest, OverAGroundNothingIsMadeWithoutAMaskSurface) {
    const auto ground = [](wxDC&) {};
    // With an empty mask PaintMasked shows the whole document, but here the result is null, so a
    // caller has to handle that case itself.
    EXPECT_EQ(PaintMaskedOverGround(*mask, context, *document, ground), nullptr) << "empty mask";
    mask->Add(Make<CEllipseElement>(0, 0, 100, 100, *wxWHITE));
    context.deviceRect = {0, 0, 0.5, 200};
    EXPECT_EQ(PaintMaskedOverGround(*mask, context, *document, ground), nullptr);
}

}  // namespace
}  // namespace jek
