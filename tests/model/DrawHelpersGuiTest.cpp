/*
 * Runs the drawing helpers on real fonts and bitmaps and reads the results back as attributes,
 * alpha levels and pixel colours. The mask test uses two pictures of different size in both roles,
 * and the text test searches horizontal bands of the bitmap for exact colours.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "model/OutlinedText.h"
#include "wxutil/FontAndMask.h"

namespace jek {
namespace {

TEST(FontAndMaskTest, CopyFontKeepsTheAttributesAndIsIndependent) {
    wxFont font(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true,
                wxS("Liberation Sans"));
    wxFont copy = CopyFont(font);
    EXPECT_EQ(copy.GetPointSize(), 11);
    EXPECT_EQ(copy.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(copy.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(copy.GetUnderlined());
    EXPECT_EQ(copy.GetFaceName(), font.GetFaceName());
    // Done after the comparisons: resizing the copy must leave the source at 11 points, which
    // fails if both share changeable font data.
    copy.SetPointSize(7);
    EXPECT_EQ(font.GetPointSize(), 11);
}

TEST(FontAndMaskTest, AlphaIsTheMasksRedLevelUpToTheLimit) {
    wxImage picture(3, 1);
    picture.SetRGB(0, 0, 10, 20, 30);
    picture.SetRGB(1, 0, 40, 50, 60);
    picture.SetRGB(2, 0, 70, 80, 90);
    wxImage mask(4, 2);  // larger than the picture: only its top left part counts
    // Red is 0 while green and blue are full, so the expected alpha of 0 shows that only red
    // counts.
    mask.SetRGB(0, 0, 0, 255, 255);
    mask.SetRGB(1, 0, 100, 0, 0);
    mask.SetRGB(2, 0, 255, 0, 0);
    const wxBitmap pictureBitmap(picture);
    const wxBitmap maskBitmap(mask);

    const wxImage result = ApplyAlphaMask(pictureBitmap, maskBitmap, 200).ConvertToImage();
    ASSERT_TRUE(result.HasAlpha());
    ASSERT_EQ(result.GetWidth(), 3);
    // With the limit 200, levels 0, 100 and 255 become 0, 100 and 200. The middle value tells
    // capping from scaling, which would turn 100 into about 78.
    EXPECT_EQ(result.GetAlpha(0, 0), 0);
    EXPECT_EQ(result.GetAlpha(1, 0), 100);
    EXPECT_EQ(result.GetAlpha(2, 0), 200);
    EXPECT_EQ(result.GetRed(1, 0), 40);
    EXPECT_EQ(result.GetBlue(2, 0), 90);
    // The inputs stay as they were.
    EXPECT_FALSE(pictureBitmap.ConvertToImage().HasAlpha());

    // Where a mask smaller than the picture has no pixel, the picture is transparent.
    const wxImage partly = ApplyAlphaMask(maskBitmap, pictureBitmap, 255).ConvertToImage();
    ASSERT_EQ(partly.GetWidth(), 4);
    // Red 40 of the smaller picture, now the mask, becomes alpha 40. Column 3 and row 1 lie
    // outside its 3 by 1 pixels, hence 0.
    EXPECT_EQ(partly.GetAlpha(1, 0), 40);
    EXPECT_EQ(partly.GetAlpha(3, 0), 0);
    EXPECT_EQ(partly.GetAlpha(0, 1), 0);
}

TEST(OutlinedTextTest, DrawsTheOutlineNineTimesThenTheTextLineByLine) {
    wxBitmap bitmap(200, 100, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    const wxColour red(255, 0, 0);
    const wxColour green(0, 255, 0);
    DrawOutlinedText(dc, wxS("I\n\nI"), 20, 10, red, green);
    EXPECT_EQ(dc.GetTextForeground(), red);
    // Releases the bitmap, since it may be selected into only one memory context at a time and is
    // selected again below for measuring.
    dc.SelectObject(wxNullBitmap);

    // Two lines, the second straight under the first (the empty line takes no space); each
    // stroke is text colour in its middle and outline colour beside it.
    wxCoord width = 0;
    wxCoord height = 0;
    {
        wxMemoryDC measure(bitmap);
        // Must equal the font drawn with above, as the measured height sets the bands checked
        // below.
        measure.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        measure.GetTextExtent(wxS("I"), &width, &height);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Counts exact matches in rows top up to but not including bottom. Blended edge pixels match
    // neither colour, so the checks ask only for more than zero.
    auto countColour = [&](int top, int bottom, const wxColour& colour) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                    image.GetBlue(x, y) == colour.Blue()) {
                    ++count;
                }
            }
        }
        return count;
    };
    EXPECT_GT(countColour(0, 10 + height, red), 0);
    EXPECT_GT(countColour(0, 10 + height, green), 0);
    // With a height of 20, this band is rows 30 to 49. If the empty line took up space, the second
    // text would start at row 50 and its red would be missing here.
    EXPECT_GT(countColour(10 + height, 10 + 2 * height, red), 0);
    EXPECT_GT(countColour(10 + height, 10 + 2 * height, green), 0);
    // The 2 extra rows leave room for the outline reaching below the last line.
    EXPECT_EQ(countColour(10 + 2 * height + 2, image.GetHeight(), red), 0);
    EXPECT_EQ(countColour(10 + 2 * height + 2, image.GetHeight(), green), 0);
}

}  // namespace
}  // namespace jek
