// A bitmap drawn through its kept surface gives the pixels the toolkit's DrawBitmap gives on the
// effect contexts the views paint with, for opaque, translucent and masked pictures, the second
// time as the first; the mask mode's silhouettes and plain contexts still go the toolkit's way.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <string>

#include "model/EffectDC.h"
#include "model/SurfaceBitmap.h"

namespace jek {
namespace {

constexpr int side = 64;

// A pattern under the picture, so that translucent pixels show what they are blended with.
void Background(wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int y = 0; y < side; y += 8) {
        for (int x = 0; x < side; x += 8) {
            dc.SetBrush(wxBrush(((x + y) / 8) % 2 ? wxColour(30, 200, 90) : wxColour(240, 20, 60)));
            dc.DrawRectangle(x, y, 8, 8);
        }
    }
}

wxImage Gradient(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.SetRGB(x, y, (x * 255) / width, (y * 255) / height, (x * y) % 256);
        }
    }
    return image;
}

wxBitmap Opaque() {
    return wxBitmap(Gradient(21, 17));
}

// Every alpha value from 0 to 255 across the picture.
wxBitmap Translucent() {
    wxImage image = Gradient(32, 8);
    image.InitAlpha();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) image.SetAlpha(x, y, static_cast<unsigned char>(y * 32 + x));
    }
    return wxBitmap(image);
}

// Black pixels are left out.
wxBitmap Masked() {
    wxImage image = Gradient(19, 23);
    for (int y = 0; y < 23; y += 3) {
        for (int x = 0; x < 19; ++x) image.SetRGB(x, y, 0, 0, 0);
    }
    image.SetMaskColour(0, 0, 0);
    return wxBitmap(image);
}

enum class Target { EffectContext, GreyMode, MaskMode, MemoryContext };

// The picture drawn twice onto the background (at two places) on the kind of context, by the
// toolkit (kept false) or through the kept surface.
wxImage Drawn(const CSurfaceBitmap& picture, Target target, bool kept) {
    wxBitmap bitmap(side, side, 24);
    const auto draw = [&](wxDC& dc) {
        for (const wxPoint at : {wxPoint(3, 5), wxPoint(30, 28)}) {
            if (kept) {
                picture.Draw(dc, at.x, at.y);
            } else {
                dc.DrawBitmap(picture, at.x, at.y, true);
            }
        }
    };
    if (target == Target::MemoryContext) {
        wxMemoryDC dc(bitmap);
        Background(dc);
        draw(dc);
    } else {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(bitmap);
        Background(dc);
        dc.SetGreyMode(target == Target::GreyMode);
        dc.SetMaskMode(target == Target::MaskMode);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

// The first differing pixel, or an empty text.
std::string Difference(const wxImage& a, const wxImage& b) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y)) {
                return "at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

TEST(SurfaceBitmap, DrawsTheToolkitsPixelsOnEveryContextKind) {
    const struct {
        const char* name;
        std::function<wxBitmap()> make;
    } pictures[] = {{"opaque", Opaque}, {"translucent", Translucent}, {"masked", Masked}};
    const struct {
        const char* name;
        Target target;
        bool keepsSurface;
    } targets[] = {{"effect context", Target::EffectContext, true},
                   {"grey mode", Target::GreyMode, true},
                   {"mask mode", Target::MaskMode, false},
                   {"plain memory context", Target::MemoryContext, false}};
    for (const auto& picture : pictures) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(picture.name) + " on " + target.name);
            const CSurfaceBitmap bitmap(picture.make());
            const wxImage expected = Drawn(bitmap, target.target, false);
            const wxImage kept = Drawn(bitmap, target.target, true);
            EXPECT_EQ(Difference(kept, expected), "");
            EXPECT_EQ(bitmap.HasSurface(), target.keepsSurface);
            // Drawn again from the surface made above.
            EXPECT_EQ(Difference(Drawn(bitmap, target.target, true), expected), "");
        }
    }
}

}  // namespace
}  // namespace jek
