// The effects one at a time, on exact pixels of a bitmap context: grey levels, locks, the font
// filter and the white silhouettes of bitmaps in mask mode.

#include <gtest/gtest.h>
#include <wx/image.h>

#include "model/EffectDC.h"

namespace jek {
namespace {

// Puts CEffectBitmapDC through its modes on small in-memory bitmaps and checks what its getters
// report, the pixels it leaves, or both. Where pixels are read back, the context sits in an inner
// block, so it is gone before the bitmap is converted to an image. The mask mode drawing tests
// share one 6 x 4 pattern given different kinds of transparency. A table pairs each variant with a
// function that tells which pixels must turn white, and a parameterized test runs through that
// table.
const wxColour red(255, 0, 0);
// What pure red must become in grey mode. A plain average of the three channels would give 85
// instead.
const wxColour grey76(76, 76, 76);

// Leaves out any alpha of the image, so the result is opaque and can be compared with opaque
// colours. The caller keeps x and y inside the image.
wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(EffectsTest, GreyModeTurnsRedTextPenAndBrushIntoTheSameGrey) {
    wxBitmap bitmap(20, 20, 24);
    {
        CEffectBitmapDC dc(bitmap);
        dc.SetGreyMode(true);
        dc.SetTextForeground(red);
        // Width 3 and the dotted style differ from a pen's defaults, so a grey pen rebuilt from
        // its colour alone would fail the checks below.
        dc.SetPen(wxPen(red, 3, wxPENSTYLE_DOT));
        dc.SetBrush(wxBrush(red, wxBRUSHSTYLE_SOLID));
        EXPECT_EQ(dc.GetTextForeground(), grey76);
        EXPECT_EQ(dc.GetPen().GetColour(), grey76);
        EXPECT_EQ(dc.GetPen().GetWidth(), 3);
        EXPECT_EQ(dc.GetPen().GetStyle(), wxPENSTYLE_DOT);
        EXPECT_EQ(dc.GetBrush().GetColour(), grey76);
        // Without an outline the rectangle is painted by the brush alone, so the pixel read later
        // shows the grey that reached the bitmap.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, 20, 20);
    }
    EXPECT_EQ(PixelAt(bitmap.ConvertToImage(), 10, 10), grey76);
}

TEST(EffectsTest, OutsideTheModesTextColoursBecomeOpaque) {
    wxBitmap bitmap(4, 4, 24);
    CEffectBitmapDC dc(bitmap);
    // Alpha 40 must come back as 255 with the other three channels unchanged.
    dc.SetTextForeground(wxColour(10, 20, 30, 40));
    EXPECT_EQ(dc.GetTextForeground(), wxColour(10, 20, 30, 255));
}

TEST(EffectsTest, LocksHoldThroughMaskModeAndSetters) {
    wxBitmap bitmap(4, 4, 24);
    CEffectBitmapDC dc(bitmap);
    const wxBrush blue(wxColour(0, 0, 255));
    const wxPen green(wxColour(0, 255, 0), 2);
    dc.LockBrush(&blue);
    dc.LockPen(&green);
    dc.SetMaskMode(true);
    EXPECT_TRUE(dc.IsMaskMode());
    // The text colour has no lock here, so it turns white as soon as the mode is switched on,
    // without a new SetTextForeground.
    EXPECT_EQ(dc.GetTextForeground(), *wxWHITE);
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(*wxRED_PEN);
    EXPECT_EQ(dc.CurrentBrush()->GetColour(), wxColour(0, 0, 255));
    EXPECT_EQ(dc.CurrentPen()->GetColour(), wxColour(0, 255, 0));

    // Unlocking keeps the brush until the next SetBrush, which the mask mode then turns white.
    dc.LockBrush(nullptr);
    EXPECT_FALSE(dc.IsBrushLocked());
    EXPECT_EQ(dc.CurrentBrush()->GetColour(), wxColour(0, 0, 255));
    dc.SetBrush(*wxRED_BRUSH);
    EXPECT_EQ(dc.CurrentBrush()->GetColour(), *wxWHITE);

    // Switching the mask mode off restores nothing.
    dc.SetMaskMode(false);
    EXPECT_EQ(dc.GetTextForeground(), *wxWHITE);
    // The setter takes colours as they are again, but only from this call on.
    dc.SetBrush(*wxRED_BRUSH);
    EXPECT_EQ(dc.CurrentBrush()->GetColour(), red);
}

TEST(EffectsTest, TheFontFilterPassesARepeatedFontOnce) {
    wxBitmap bitmap(4, 4, 24);
    CEffectBitmapDC dc(bitmap);
    // Equal fonts made separately: the device keeps the first when the second is filtered out.
    const wxFont first(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont equal(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxFont larger(13, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // IsSameAs compares the shared data behind the objects, not the font description. The test
    // rests on this to tell which of two equal fonts the device holds.
    ASSERT_FALSE(first.IsSameAs(equal));

    dc.SetFont(first);
    dc.SetFont(equal);
    EXPECT_TRUE(dc.GetFont().IsSameAs(equal));  // no filter: every font passes

    dc.SetFontFilter(true);
    dc.SetFont(first);
    EXPECT_TRUE(dc.GetFont().IsSameAs(equal));  // same description as the current one
    dc.SetFont(larger);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 13);
    // The filter compares with the current font only: 12 points against 13 passes, although this
    // font was set before.
    dc.SetFont(first);
    EXPECT_TRUE(dc.GetFont().IsSameAs(first));
    dc.SetFont(equal);
    EXPECT_TRUE(dc.GetFont().IsSameAs(first));
}

// A 6 x 4 picture in three forms; the expected coverage of each pixel in mask mode.
struct CMaskCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A function, not a bitmap: the table is filled before main runs, too early to create bitmaps.
    wxBitmap (*make)();
    // Takes coordinates within the picture, not within the target.
    bool (*covered)(int x, int y);
};

// Green is 200 throughout, so no pixel is white, black or the colour that ColourMask uses as its
// mask.
wxImage Pattern() {
    wxImage image(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) image.SetRGB(x, y, 40 * x, 200, 30 * y);
    }
    return image;
}

wxBitmap AllTransparent() {
    wxImage image = Pattern();
    image.InitAlpha();
    // One alpha byte for each of the 6 x 4 pixels. InitAlpha must come first, as it creates this
    // buffer.
    memset(image.GetAlpha(), 0, 24);
    return wxBitmap(image, 32);
}

wxBitmap Plain() {
    return wxBitmap(Pattern(), 24);
}

// Alpha 0, 1, 127, 128, 254, 255 across each row, and a fully transparent last row.
wxBitmap GradedAlpha() {
    wxImage image = Pattern();
    image.InitAlpha();
    // By the expected coverage, alpha 1 already gives full white: there is no threshold near 128
    // and no blending.
    const unsigned char levels[6] = {0, 1, 127, 128, 254, 255};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) image.SetAlpha(x, y, y == 3 ? 0 : levels[x]);
    }
    return wxBitmap(image, 32);
}

// The mask colour on the diagonal.
wxBitmap ColourMask() {
    wxImage image = Pattern();
    // Covers (0, 0) to (3, 3), so columns 4 and 5 have no masked pixel.
    for (int i = 0; i < 4; ++i) image.SetRGB(i, i, 1, 2, 3);
    image.SetMaskColour(1, 2, 3);
    return wxBitmap(image, 24);
}

const CMaskCase maskCases[] = {
    {"AllTransparent", &AllTransparent, [](int, int) { return false; }},
    {"Plain", &Plain, [](int, int) { return true; }},
    {"GradedAlpha", &GradedAlpha, [](int x, int y) { return x > 0 && y < 3; }},
    {"ColourMask", &ColourMask, [](int x, int y) { return x != y; }},
};

class MaskModeBitmapTest : public testing::TestWithParam<CMaskCase> {};

TEST_P(MaskModeBitmapTest, DrawsTheCoveredPixelsWhite) {
    const CMaskCase& param = GetParam();
    wxBitmap target(10, 8, 24);
    {
        CEffectBitmapDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        // The content of a new bitmap is undefined; black gives the uncovered pixels a known
        // value.
        dc.Clear();
        dc.SetMaskMode(true);
        // At (2, 3) the picture fills columns 2 to 7 and rows 3 to 6, leaving a margin on each
        // side that shows any stray drawing.
        dc.DrawBitmap(param.make(), 2, 3, true);
    }
    const wxImage image = target.ConvertToImage();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 8 && y >= 3 && y < 7;
            // Target pixel (5, 4) is picture pixel (3, 1). Testing inside first keeps out
            // coordinates beyond the picture.
            const bool covered = inside && param.covered(x - 2, y - 3);
            EXPECT_EQ(PixelAt(image, x, y), covered ? *wxWHITE : *wxBLACK)
                << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, MaskModeBitmapTest, testing::ValuesIn(maskCases),
                         [](const testing::TestParamInfo<CMaskCase>& info) {
                             return info.param.name;
                         });

TEST(EffectsTest, AMaskModeSilhouetteTakesALockedPensColourAndLeavesTheWhitePen) {
    wxBitmap target(10, 8, 24);
    const wxPen green(wxColour(0, 255, 0), 1);
    {
        CEffectBitmapDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetMaskMode(true);
        // Mask mode turns this red into white, and that white pen must still be current after the
        // bitmap is drawn.
        dc.SetPen(*wxRED_PEN);
        dc.DrawBitmap(GradedAlpha(), 0, 0, true);
        EXPECT_EQ(dc.CurrentPen()->GetColour(), *wxWHITE);
        dc.LockPen(&green);
        // Rows 4 to 7, directly below the first copy, so the two silhouettes do not overlap.
        dc.DrawBitmap(GradedAlpha(), 0, 4, true);
        EXPECT_EQ(dc.CurrentPen()->GetColour(), wxColour(0, 255, 0));
    }
    const wxImage image = target.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 3, 1), *wxWHITE);
    // The same picture pixel as (3, 1) above, with alpha 128, now in the locked pen's colour.
    EXPECT_EQ(PixelAt(image, 3, 5), wxColour(0, 255, 0));
    EXPECT_EQ(PixelAt(image, 0, 5), *wxBLACK);
}

}  // namespace
}  // namespace jek
