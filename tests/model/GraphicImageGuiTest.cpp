// The image element: renderings kept per view and flag, quarter turns, grey and mirrors, the
// transparency under the mouse, its hint and frames, and pictures kept in packages, including a
// picture whose header claims far too many pixels.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/platform/LogManager.h"
#include "model/EffectDC.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "tests/TemporaryFolder.h"
#include "tests/model/CapturedLog.h"
#include "tests/model/EncodedPicture.h"
#include "tests/model/ImageRoundTrip.h"
#include "tests/model/TestSupport.h"
#include "wxutil/SkinServices.h"

namespace jek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Encoded;

// Pure channel values, because the helpers below compare colours exactly.
const wxColour red(255, 0, 0);
const wxColour blue(0, 0, 255);

// Two pixels: red on the left, blue on the right.
wxBitmap RedBlue() {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 0, 0, 255);
    return wxBitmap(image);
}

// Reads the colour only and ignores alpha. Each call converts the whole bitmap, which suits the
// tiny renderings it is used on.
wxColour At(const wxBitmap& bitmap, int x, int y) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The view serves only as a key for kept renderings: tests pass addresses of plain ints or of a
// context. The device rectangle is the visible window, which limits how much of a strongly
// enlarged picture is rendered.
CDrawContext Context(wxDC* dc, double pixelsPerMm, void* view, int mode = 0) {
    CDrawContext context;
    context.dc = dc;
    context.matrix = ttm::CMatrix::Scale(pixelsPerMm, pixelsPerMm);
    context.deviceRect = {0, 0, 400, 300};
    context.view = view;
    context.mode = mode;
    return context;
}

wxImage Paint(CGraphicImage& image, int mode) {
    wxBitmap bitmap(200, 200, 24);
    {
        // The inner block ends the DC before the bitmap is converted; while a bitmap is still
        // selected into a memory DC, its pixels are not reliably readable. At 4 pixels per
        // millimetre the 200 pixels show 50 mm.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        image.Paint(Context(&dc, 4, nullptr, mode));
    }
    return bitmap.ConvertToImage();
}

// Looks for an exact match, so it finds flat areas and frames but not a colour that was blended at
// an edge.
bool HasColour(const wxImage& image, const wxColour& colour) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                return true;
        }
    }
    return false;
}

TEST(GraphicImage, RenderingsAreKeptPerViewAndFlagUntilSomethingChangesThem) {
    tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(RedBlue(), 0, 0, 20, 10);
    wxBitmap target(200, 200, 24);
    wxMemoryDC dc(target);
    // Only the two addresses matter, as keys for two views; the values are never read.
    int views[2];
    image->Paint(Context(&dc, 4, &views[0]));
    const wxBitmap* first = image->GetCachedRendering(&views[0], false);
    ASSERT_TRUE(first);
    // The rendering is the size times the scale plus one pixel: 20 mm x 4 + 1 = 81, and 20 x 2 + 1
    // = 41 at the lower scale below.
    EXPECT_EQ(first->GetWidth(), 81);
    image->Paint(Context(&dc, 4, &views[0]));
    EXPECT_EQ(image->GetCachedRendering(&views[0], false), first);  // not rendered again
    // Another scale for the same view replaces its rendering and adds none, so the count stays at
    // one. The pointer is fetched anew because the earlier one belonged to the replaced rendering.
    image->Paint(Context(&dc, 2, &views[0]));
    ASSERT_TRUE(image->GetCachedRendering(&views[0], false));
    EXPECT_EQ(image->GetCachedRendering(&views[0], false)->GetWidth(), 41);
    EXPECT_EQ(image->GetRenderCacheCount(), 1u);
    image->Paint(Context(&dc, 2, &views[1]));
    EXPECT_EQ(image->GetRenderCacheCount(), 2u);
    CDrawContext printout = Context(&dc, 2, &views[1]);
    // The flag is part of the key as well: same view and same scale, but a third rendering.
    printout.flag = 1;
    image->Paint(printout);
    EXPECT_EQ(image->GetRenderCacheCount(), 3u);

    const std::function<void(CGraphicImage&)> changes[] = {
        [](CGraphicImage& i) { i.SetRotation(90); },
        [](CGraphicImage& i) { i.SetFlag(FlagMirrorX, 1); },
        [](CGraphicImage& i) { i.SetColoured(false); },
        [](CGraphicImage& i) { i.SetBitmap(RedBlue()); },
        [](CGraphicImage& i) { i.ClearContent(); },
    };
    for (const auto& change : changes) {
        // The changes add up on one element, and the last one empties it. Setting the picture
        // again gives every round something to paint and drops all earlier renderings, so the
        // count of one below is this round's paint.
        image->SetBitmap(RedBlue());
        image->Paint(Context(&dc, 4, &views[0]));
        ASSERT_EQ(image->GetRenderCacheCount(), 1u);
        change(*image);
        EXPECT_EQ(image->GetRenderCacheCount(), 0u);
    }
}

TEST(GraphicImage, QuarterTurnsGreyAndMirrors) {
    struct Case {
        double rotation;
        bool mirrorX, mirrorY, grey;
        // Where the red pixel ends up in a 2 x 2 rendering: at (0, 0) or at (1, 1).
        wxColour topLeft, bottomRight;
    };
    const wxColour grey(76, 76, 76);  // 0.299 x 255
    // 0.114 x 255 is 29.07, the weight of blue in the same grey formula.
    const wxColour greyBlue(29, 29, 29);
    // Unturned, red fills the left column of the 2 x 2 rendering. FlagMirrorX swaps top and
    // bottom, so it changes nothing here, while FlagMirrorY swaps left and right. A rotation of 45
    // is not a quarter turn and renders as no turn. A turn by 90 gives the same two corners as
    // none, hence the separate check after the loop.
    const Case cases[] = {
        {0, false, false, false, red, blue},   {90, false, false, false, red, blue},
        {-90, false, false, false, blue, red}, {180, false, false, false, blue, red},
        {45, false, false, false, red, blue},  {0, false, true, false, blue, red},
        {0, true, false, false, red, blue},    {0, false, false, true, grey, greyBlue},
    };
    for (const Case& c : cases) {
        tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(RedBlue(), 0, 0, 20, 10);
        image->SetRotation(c.rotation);
        image->SetFlag(FlagMirrorX, c.mirrorX);
        image->SetFlag(FlagMirrorY, c.mirrorY);
        image->SetColoured(!c.grey);
        const wxBitmap& rendering = image->Render(nullptr, false, 2, 2);
        EXPECT_EQ(At(rendering, 0, 0), c.topLeft) << c.rotation << c.mirrorY << c.grey;
        EXPECT_EQ(At(rendering, 1, 1), c.bottomRight) << c.rotation << c.mirrorY << c.grey;
    }
    // A quarter turn puts red above blue: the top-right pixel tells it from no turn.
    tolv::P<CGraphicImage> turned = tolv::newObject<CGraphicImage>(RedBlue(), 0, 0, 20, 10);
    // At 90 red fills the top row, so the top-right pixel is red where an unturned picture has
    // blue. At -90 red lies in the bottom row and the same pixel is blue.
    turned->SetRotation(90);
    EXPECT_EQ(At(turned->Render(nullptr, false, 2, 2), 1, 0), red);
    turned->SetRotation(-90);
    EXPECT_EQ(At(turned->Render(nullptr, false, 2, 2), 1, 0), blue);
    // Mirrored top to bottom: with a turned picture, red goes down.
    turned->SetRotation(90);
    turned->SetFlag(FlagMirrorX, 1);
    EXPECT_EQ(At(turned->Render(nullptr, false, 2, 2), 0, 1), red);
}

TEST(GraphicImage, ScaledPicturesBlendAcrossEdges) {
    // Black and white halves, scaled up ten times and down to two thirds: the edge gets greys
    // between the sides (bilinear), rising from black to white without a step back.
    wxImage halves(4, 4);
    halves.SetRGB(wxRect(0, 0, 2, 4), 0, 0, 0);
    halves.SetRGB(wxRect(2, 0, 2, 4), 255, 255, 255);
    // The 4 x 4 source is stretched evenly ten times in the first case; in the second it grows 7.5
    // times in width but only twice in height, so the two directions must scale independently.
    for (const wxSize size : {wxSize(40, 40), wxSize(30, 8)}) {
        tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(wxBitmap(halves), 0, 0, 4, 4);
        const wxImage rendering = image->Render(nullptr, false, size.x, size.y).ConvertToImage();
        const int row = size.y / 2;
        int between = 0;
        for (int x = 0; x < size.x; ++x) {
            const int level = rendering.GetRed(x, row);
            // Levels within 20 of either end do not count as blended, so rounding near black or
            // white cannot make up the required greys.
            if (level > 20 && level < 235) ++between;
            if (x > 0) EXPECT_GE(level, rendering.GetRed(x - 1, row)) << size.x << " " << x;
        }
        // Asks for at least 4 greys at width 40 and 3 at width 30. Picking the nearest source
        // pixel would give none, as the source has only black and white.
        EXPECT_GE(between, size.x / 10) << size.x;
        EXPECT_EQ(rendering.GetRed(0, row), 0);
        EXPECT_EQ(rendering.GetRed(size.x - 1, row), 255);
    }
    // Transparent pixels lend no colour: a red pixel beside a transparent green one blends only
    // in alpha.
    wxImage edge(2, 1);
    edge.SetRGB(0, 0, 255, 0, 0);
    edge.SetRGB(1, 0, 0, 255, 0);
    edge.InitAlpha();
    edge.SetAlpha(0, 0, 255);
    edge.SetAlpha(1, 0, 0);
    tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(wxBitmap(edge), 0, 0, 2, 1);
    const wxImage blended = image->Render(nullptr, false, 8, 1).ConvertToImage();
    ASSERT_TRUE(blended.HasAlpha());
    bool partial = false;
    for (int x = 0; x < 8; ++x) {
        // A fully transparent pixel has no colour left once it is premultiplied, so there is
        // nothing to compare.
        if (blended.GetAlpha(x, 0) == 0) continue;
        // The bitmap keeps premultiplied pixels: a level or two may round away.
        EXPECT_GE(blended.GetRed(x, 0), 250) << x;
        EXPECT_LE(blended.GetGreen(x, 0), 5) << x;
        partial = partial || blended.GetAlpha(x, 0) < 255;
    }
    // Without this a hard edge would pass too, since the loop would then see only opaque red
    // pixels and skipped ones.
    EXPECT_TRUE(partial);
}

TEST(GraphicImage, TransparentWhereTheRenderedAlphaIsBelowOneHundred) {
    // Eight columns, alpha 99 and 100 by turns, drawn one pixel each at 4 pixels per millimetre
    // from x = -1 mm: half of them lie left of x = 0.
    wxImage stripes(8, 4);
    stripes.SetRGB(wxRect(0, 0, 8, 4), 10, 200, 10);
    stripes.InitAlpha();
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 4; ++y) stripes.SetAlpha(x, y, x % 2 == 0 ? 99 : 100);
    }
    // A hair under 2 mm, because the rendering gets one pixel more than the whole pixels covered.
    // Exactly 2 mm at 4 pixels per millimetre would give 9 columns; 7.999996 is cut to 7 and gives
    // 8, one for each stripe.
    const double side = 2 - 1e-6;
    tolv::P<CGraphicImage> image =
        tolv::newObject<CGraphicImage>(wxBitmap(stripes), -1, 0, side, side / 2);
    wxBitmap target(10, 10, 24);
    wxMemoryDC dc(target);
    // Nothing is painted beforehand: IsTransparentAt makes the rendering that it needs from this
    // context.
    const CDrawContext context = Context(&dc, 4, nullptr);
    for (int column = 0; column < 8; ++column) {
        for (double within : {0.1, 0.5, 0.9}) {
            // Tries points near both borders and in the middle of each column. Column 3 at 0.5 is
            // x = -0.125 mm, or -0.5 pixels: rounding towards zero would take it for column 4, and
            // the alternating alphas make such a slip visible.
            const double x = -1 + (column + within) / 4;
            EXPECT_EQ(image->IsTransparentAt(x, 0.3, context), column % 2 == 0)
                << column << " " << within;
        }
    }
    // Beside the rectangle a picture with alpha counts as transparent: it ends at -1 on the left
    // and just under 1 on the right.
    EXPECT_TRUE(image->IsTransparentAt(-1.1, 0.3, context));
    EXPECT_TRUE(image->IsTransparentAt(1.01, 0.3, context));

    // A JPEG has no alpha: opaque everywhere, even beside its rectangle.
    wxMemoryOutputStream out;
    ASSERT_TRUE(stripes.SaveFile(out, wxBITMAP_TYPE_JPEG));
    wxMemoryInputStream in(out);
    const wxImage jpeg(in, wxBITMAP_TYPE_JPEG);
    image->SetBitmap(wxBitmap(jpeg));
    for (double x : {-1.1, -0.9, 0.1, 0.6, 1.5})
        EXPECT_FALSE(image->IsTransparentAt(x, 0.3, context));
    // An element without a picture is not transparent either, so it can still be hit.
    EXPECT_FALSE(CGraphicImage::NewInstance()->IsTransparentAt(0, 0, context));
}

TEST(GraphicImage, HintsNameThePictureInTheCurrentUnit) {
    tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    EXPECT_EQ(image->GetHint(), wxS("Double click to load an image"));
    image->SetBitmap(RedBlue());
    image->SetName(wxS("cover"));
    image->SetSize({20, 10});
    // The hint gives the centre, (15, 25), and not the top-left corner, which is (5, 20).
    image->SetCenter({15, 25});
    const struct {
        std::int32_t unit;
        const char* hint;
    } cases[] = {
        {0, "cover bounds: 15.00 mm,25.00 mm (20.00 mm x 10.00 mm)"},
        {1, "cover bounds: 1.5 cm,2.5 cm (2.0 cm x 1.0 cm)"},
        {2, "cover bounds: 0.591 \",0.984 \" (0.787 \" x 0.394 \")"},
    };
    for (const auto& c : cases) {
        // The hint is put together when it is asked for, so the unit has to be in force during the
        // call.
        testing::ScopedUnitSetting unit(c.unit);
        EXPECT_EQ(image->GetHint().utf8_string(), c.hint) << c.unit;
    }
    image->SetHint(wxS("own"));
    EXPECT_EQ(image->GetHint(), wxS("own"));
    // With its own hint emptied and the editable flag cleared, the element gives no text at all,
    // not even its bounds.
    image->SetHint(wxS(""));
    image->SetFlags(image->GetFlags() & ~GraphicEditable);
    EXPECT_EQ(image->GetHint(), wxS(""));
}

TEST(GraphicImage, FramesAndPlaceholderOnlyInTheEditingViews) {
    tolv::P<CGraphicImage> empty = CGraphicImage::NewInstance();
    empty->SetSize({20, 20});
    empty->SetCenter({20, 20});
    // An empty element shows its placeholder colour in modes 1 and 2 only; in the other three it
    // leaves no trace of it.
    for (int mode : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(HasColour(Paint(*empty, mode), SkinColour(6)), mode == 1 || mode == 2) << mode;
    }
    tolv::P<CGraphicImage> theme = tolv::newObject<CGraphicImage>(RedBlue(), 10, 10, 20, 20);
    theme->SetFlags(theme->GetFlags() | GraphicHovered);
    EXPECT_TRUE(HasColour(Paint(*theme, 1), SkinColour(7)));
    // The tag takes away the hover frame but not the picture: the hovered flag is still set, and
    // red is still drawn.
    theme->SetTag(wxS("theme"));
    EXPECT_FALSE(HasColour(Paint(*theme, 1), SkinColour(7)));
    EXPECT_TRUE(HasColour(Paint(*theme, 1), red));
}

// A picture of distinct pixels with an alpha ramp, so that any wrongly sampled pixel shows.
wxImage Pattern(int width, int height) {
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 37 and 53 are odd, so red differs in every column and green in every row for up to
            // 256 of them. A sample that is off by one pixel therefore changes the colour.
            image.SetRGB(x, y, (x * 37) % 256, (y * 53) % 256, (x * y) % 256);
            image.SetAlpha(x, y, (x * 7 + y * 13) % 256);
        }
    }
    return image;
}

TEST(GraphicImage, AtHugeZoomOnlyTheVisiblePartIsRenderedAndItMatchesTheWhole) {
    struct Case {
        double rotation;
        bool mirrorX, mirrorY, coloured;
    };
    const Case cases[] = {{0, false, false, true},
                          {90, true, false, true},
                          {-90, false, true, false},
                          {180, true, true, true},
                          {45, false, false, true}};
    // 4 pixels per millimetre at 5x: a 30 x 20 mm picture covers 601 x 401 pixels, more than
    // four times the 120 x 90 window that shows a part of it.
    const double scale = 4 * 5;
    // The window lies off the picture's centre (15, 10) mm, up and left of it.
    const double shiftX = 15 * scale - 100.5;
    const double shiftY = 10 * scale - 70.25;
    for (const Case& c : cases) {
        tolv::P<CGraphicImage> image =
            tolv::newObject<CGraphicImage>(wxBitmap(Pattern(37, 23)), 0, 0, 30, 20);
        image->SetRotation(c.rotation);
        image->SetFlag(FlagMirrorX, c.mirrorX);
        image->SetFlag(FlagMirrorY, c.mirrorY);
        image->SetColoured(c.coloured);
        wxBitmap target(120, 90, 24);
        wxMemoryDC dc(target);
        CDrawContext context = Context(&dc, scale, nullptr);
        // The scale is applied first and the shift after it, so the shift is in pixels. The other
        // order would multiply it by 20.
        context.matrix =
            ttm::CMatrix::Multiply(ttm::CMatrix::TranslationXY(-shiftX, -shiftY), context.matrix);
        context.deviceRect = {0, 0, 120, 90};
        image->Paint(context);
        const wxBitmap* part = image->GetCachedRendering(nullptr, false);
        ASSERT_TRUE(part) << c.rotation;
        // At most the window plus one pixel each way, against 601 x 401 for the whole picture.
        EXPECT_LE(part->GetWidth(), 121);
        EXPECT_LE(part->GetHeight(), 91);

        // The whole rendering, made apart, shows the same pixels there.
        CDrawContext whole = context;
        // An empty device rectangle sets no window to cut to, so the whole picture is rendered.
        // The view of its own keeps that rendering from replacing the part kept for the null view;
        // part is read again below and must still be valid then.
        whole.deviceRect = {};
        whole.view = &whole;
        ASSERT_TRUE(image->IsTransparentAt(-1, -1, whole));  // renders the whole for that view
        const wxBitmap* full = image->GetCachedRendering(&whole, false);
        ASSERT_TRUE(full);
        const wxImage fullImage = full->ConvertToImage();
        const wxImage partImage = part->ConvertToImage();
        // The part starts where the box enters the window.
        const CDoubleRect mapped =
            ttm::CMatrix::TransformRect(context.matrix, image->GetBoundingRect());
        const int left = int(std::floor(mapped.x));
        const int top = int(std::floor(mapped.y));
        // Finds the part's first pixel within the whole rendering. Unturned, the box maps to x =
        // -199.5, whose floor is -200, so column 0 of the part is column 200 of the whole; in y,
        // -129.75 gives row 130.
        const int partX = std::max(0, -left);
        const int partY = std::max(0, -top);
        int differing = 0;
        for (int y = 0; y < partImage.GetHeight(); ++y) {
            for (int x = 0; x < partImage.GetWidth(); ++x) {
                const int fx = x + partX;
                const int fy = y + partY;
                if (partImage.GetRed(x, y) != fullImage.GetRed(fx, fy) ||
                    partImage.GetBlue(x, y) != fullImage.GetBlue(fx, fy) ||
                    partImage.GetAlpha(x, y) != fullImage.GetAlpha(fx, fy))
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << c.rotation;

        // Hit tests while zoomed in answer as the whole rendering does.
        for (int i = 0; i < 24; ++i) {
            // Spreads the points over the 120 x 90 window and takes them back to millimetres: for
            // i = 1, (199.5 + 13 + 0.3) / 20 = 10.64. The added fractions keep the points off
            // pixel borders, where rounding could decide the answer.
            const double x = (shiftX + (i * 13) % 120 + 0.3) / scale;
            const double y = (shiftY + (i * 7) % 90 + 0.6) / scale;
            EXPECT_EQ(image->IsTransparentAt(x, y, context), image->IsTransparentAt(x, y, whole))
                << c.rotation << " " << i;
        }
    }
}

// Draws the element for a view on the effect context the views paint their back buffers with,
// over white.
wxImage PaintForView(CGraphicImage& image, const void* view, double pixelsPerMm) {
    wxBitmap bitmap(200, 200, 24);
    {
        // The block ends the DC before the pixels are read, as in Paint. The cast below only fits
        // the context's pointer type; the view is a key and is not written through.
        TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        image.Paint(Context(&dc, pixelsPerMm, const_cast<void*>(view)));
    }
    return bitmap.ConvertToImage();
}

// The sizes are compared first, so that the data of b is not read past its end. Three bytes a
// pixel are compared; alpha lies in a separate array and is left out.
bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

TEST(GraphicImage, RepaintsDrawTheKeptSurfaceUntilTheRenderingChanges) {
    // The first entry changes nothing and is the baseline: a plain repaint must also look like a
    // newly made element.
    const std::function<void(CGraphicImage&)> changes[] = {
        [](CGraphicImage&) {},
        [](CGraphicImage& i) { i.SetRotation(90); },
        [](CGraphicImage& i) { i.SetFlag(FlagMirrorX, 1); },
        [](CGraphicImage& i) { i.SetColoured(false); },
        [](CGraphicImage& i) { i.SetBitmap(wxBitmap(Pattern(23, 37))); },
        [](CGraphicImage& i) {
            i.SetSize({25, 25});
        },
    };
    int view = 0;
    for (std::size_t c = 0; c < std::size(changes); ++c) {
        SCOPED_TRACE(c);
        tolv::P<CGraphicImage> image =
            tolv::newObject<CGraphicImage>(wxBitmap(Pattern(37, 23)), 0, 0, 30, 20);
        const wxImage first = PaintForView(*image, &view, 4);
        const CSurfaceBitmap* rendering = image->GetCachedRendering(&view, false);
        ASSERT_TRUE(rendering);
        EXPECT_TRUE(rendering->HasSurface());
        EXPECT_TRUE(SamePixels(PaintForView(*image, &view, 4), first));
        // The same pixels could come from a second rendering; the same address shows that the
        // first was kept.
        EXPECT_EQ(image->GetCachedRendering(&view, false), rendering);

        // After the change the picture shows as an element made that way shows it at once.
        changes[c](*image);
        tolv::P<CGraphicImage> fresh =
            tolv::newObject<CGraphicImage>(wxBitmap(Pattern(37, 23)), 0, 0, 30, 20);
        // The fresh element is changed before its first paint, so it has no earlier rendering or
        // surface to show. Any difference from it means that the painted element still draws
        // something from before its change.
        changes[c](*fresh);
        int freshView = 0;
        EXPECT_TRUE(
            SamePixels(PaintForView(*image, &view, 4), PaintForView(*fresh, &freshView, 4)));
        // And at another zoom.
        EXPECT_TRUE(
            SamePixels(PaintForView(*image, &view, 3), PaintForView(*fresh, &freshView, 3)));
    }
}

using jek::testing::CapturedLog;

using jek::testing::RoundTrip;

TEST(GraphicImage, PackagesKeepAlphaAndTheLoadedBytes) {
    testsupport::TemporaryFolder folder;
    wxImage picture(6, 4);
    picture.SetRGB(wxRect(0, 0, 6, 4), 40, 90, 140);
    picture.InitAlpha();
    for (int x = 0; x < 6; ++x) {
        // Alpha rises by 40 a column, from 0 to 200, so column 3 has the 120 that is checked after
        // the round trip.
        for (int y = 0; y < 4; ++y) picture.SetAlpha(x, y, x * 40);
    }
    tolv::P<CGraphicImage> png = tolv::newObject<CGraphicImage>(wxBitmap(picture), 0, 0, 6, 4);
    tolv::P<CGraphicImage> readPng = RoundTrip(*png, folder.path("png.zip"));
    ASSERT_FALSE(readPng->IsEmpty());
    const wxImage back = readPng->GetBitmap()->ConvertToImage();
    ASSERT_TRUE(back.HasAlpha());
    EXPECT_EQ(back.GetAlpha(3, 2), 120);
    EXPECT_EQ(back.GetRed(3, 2), 40);

    // A JPEG read from a package is saved with the very bytes it came with, twice over.
    picture.ClearAlpha();
    const Bytes jpeg = Encoded(picture, wxBITMAP_TYPE_JPEG);
    tolv::P<CGraphicImage> original = CGraphicImage::NewInstance();
    // The bitmap and the bytes show different pictures on purpose. Encoding the pixels at saving
    // could not give these bytes, so finding them in the package proves that they were passed
    // through.
    original->SetBitmap(RedBlue(), jpeg);
    std::vector<Bytes> entries;
    tolv::P<CGraphicImage> once = RoundTrip(*original, folder.path("jpeg1.zip"), &entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], jpeg);
    EXPECT_EQ(once->GetEncoded(), jpeg);
    tolv::P<CGraphicImage> copy = CGraphicImage::NewInstance();
    // The second save runs from a copy, so CopyFrom has to carry the encoded bytes along with the
    // picture.
    copy->CopyFrom(*once);
    entries.clear();
    tolv::P<CGraphicImage> twice = RoundTrip(*copy, folder.path("jpeg2.zip"), &entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], jpeg);
    // A bare bitmap drops the bytes.
    twice->SetBitmap(RedBlue());
    EXPECT_TRUE(twice->GetEncoded().empty());

    // Nothing to store: no entry, and an empty image back.
    entries.clear();
    EXPECT_TRUE(
        RoundTrip(*CGraphicImage::NewInstance(), folder.path("none.zip"), &entries)->IsEmpty());
    EXPECT_TRUE(entries.empty());
}

// Declared ahead because Chunk uses it before its definition.
std::uint32_t Crc(const Bytes& bytes, std::size_t from, std::size_t count);

// Highest byte first, as PNG stores its numbers: 20000 becomes 00 00 4E 20.
void Append32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
}

// A PNG chunk with its length and checksum.
void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Append32(png, std::uint32_t(data.size()));
    // Taken after the length and before the type, because a PNG checksum covers the type and the
    // data but not the length field.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Append32(png, Crc(png, start, png.size() - start));
}

std::uint32_t Crc(const Bytes& bytes, std::size_t from, std::size_t count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + count; ++i) {
        crc ^= bytes[i];
        // Computes CRC-32 one bit at a time. 0 - (crc & 1) is all ones when the low bit is set and
        // zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// This is the highest memory use so far, in kilobytes on Linux. It never falls, so even a large
// buffer that was freed at once shows up in a later reading.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(GraphicImage, APictureClaimingTooManyPixelsIsNeverDecoded) {
    testsupport::TemporaryFolder folder;
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    // Claims 20000 x 20000, or 400 million pixels: about 1.2 GB at three bytes each, although the
    // data chunk holds only eight bytes. The chunks carry correct checksums, so the picture cannot
    // be turned down for a damaged header.
    Append32(header, 20000);
    Append32(header, 20000);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    Chunk(png, "IEND", {});
    const std::string path = folder.path("huge.zip");
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        ASSERT_TRUE(zip.PutNextEntry(wxS("image0.png")));
        zip.Write(png.data(), png.size());
        ASSERT_TRUE(zip.Close());
    }
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("attachment-bitmap"));
    child->AddAttribute(wxS("name"), wxS("image0.png"));
    // The node takes ownership of the child and deletes it with itself, so there is no delete
    // here.
    node.AddChild(child);

    // Read after the package is built, so that only the loading counts towards the growth.
    const long before = PeakKilobytes();
    CapturedLog log;
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    image->FromXml(&node, &zip, catalogue.get());
    EXPECT_TRUE(image->IsEmpty());
    ASSERT_EQ(log.capture->entries.size(), 1u);
    EXPECT_NE(log.capture->entries[0].message.find("image0.png"), std::string::npos);
    // The limit is 200 MB, far below what decoding the claimed size would take and with room for
    // ordinary allocations.
    EXPECT_LT(PeakKilobytes() - before, 200 * 1024);
}

}  // namespace
}  // namespace jek

namespace jek {
namespace {

TEST(GraphicImage, MissingOrUnreadableAttachmentsLeaveElementsEmptyWithOneLogLine) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.path("package.zip");
    {
        wxFileOutputStream file(path);
        wxZipOutputStream zip(file, -1, wxConvUTF8);
        ASSERT_TRUE(zip.PutNextEntry(wxS("image0.png")));
        zip.Write("not a picture", 13);
        ASSERT_TRUE(zip.PutNextEntry(wxS("notes.txt")));
        zip.Write("text", 4);
        ASSERT_TRUE(zip.Close());
    }
    const struct {
        GraphicType type;
        const char* child;
        const char* entry;
    } cases[] = {
        {GraphicTypeImage, "attachment-bitmap", "image9.png"},
        {GraphicTypeImage, "attachment-bitmap", "image0.png"},
        {GraphicTypeImage, "attachment-bitmap", "notes.txt"},
        {GraphicTypeText, "attachment-richtextbuffer", "text4.xml"},
    };
    for (const auto& c : cases) {
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, wxString::FromUTF8(c.child));
        child->AddAttribute(wxS("name"), wxString::FromUTF8(c.entry));
        node.AddChild(child);
        // A new log for each case, so that the single entry expected below belongs to this load
        // alone.
        CapturedLog log;
        // The package is opened afresh as well, since reading moves a zip stream forward and the
        // next case needs it from the start.
        wxFileInputStream file(path);
        wxZipInputStream zip(file, wxConvUTF8);
        const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
        const tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(c.type);
        element->FromXml(&node, &zip, catalogue.get());
        EXPECT_TRUE(element->IsEmpty()) << c.entry;
        ASSERT_EQ(log.capture->entries.size(), 1u) << c.entry;
        // The one line has to name the entry, so that a reader of the log can tell which
        // attachment failed.
        EXPECT_NE(log.capture->entries[0].message.find(c.entry), std::string::npos);
    }
}

}  // namespace
}  // namespace jek
