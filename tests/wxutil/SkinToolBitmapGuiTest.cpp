#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "wxutil/SkinServices.h"

namespace jek {
namespace {

// Without a skin (or without the named picture) a tool still gets a valid picture, and it shows
// nothing: an uncleared bitmap showed as a black square on every tool.
TEST(SkinToolBitmapTest, WithoutTheSkinsPictureAToolGetsAClearOne) {
    ASSERT_EQ(GetSkinServices(), nullptr);
    const wxBitmap bitmap = SkinToolBitmap("16x16_bold.png");
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
    // The tool bar takes a bitmap without alpha as opaque: its uncleared pixels showed black.
    EXPECT_TRUE(bitmap.HasAlpha());
    // Drawn over white, as a tool bar draws it, it leaves the white.
    wxBitmap canvas(16, 16, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(bitmap, 0, 0, true);
    }
    const wxImage image = canvas.ConvertToImage();
    int visible = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            visible += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 ||
                       image.GetBlue(x, y) != 255;
        }
    }
    EXPECT_EQ(visible, 0);
}

}  // namespace
}  // namespace jek
