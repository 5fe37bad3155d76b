// A bitmap that is drawn again and again, at one size, onto the effect contexts the views paint
// their back buffers with: their graphics context turns a bitmap into a Cairo surface on every
// draw, pixel by pixel, so the surface is made at the first draw and kept with the bitmap. The
// pixels are the toolkit's own DrawBitmap's: the same conversion, made once, and the same drawing
// call.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/graphics.h>

namespace jek {

class CSurfaceBitmap : public wxBitmap {
public:
    CSurfaceBitmap() = default;
    explicit CSurfaceBitmap(const wxBitmap& bitmap) : wxBitmap(bitmap) {}
    explicit CSurfaceBitmap(const wxImage& image) : wxBitmap(image) {}

    // As dc.DrawBitmap(*this, x, y, true): through the kept surface on an effect context (the
    // views' back buffers); other contexts, and the mask mode, whose effects rewrite bitmaps, get
    // the bitmap itself.
    void Draw(wxDC& dc, int x, int y) const;
    // Whether the surface has been made (for tests).
    bool HasSurface() const { return !m_surface.IsNull(); }

private:
    // Made by the renderer of the first graphics context drawn onto; bitmaps stay unchanged
    // once made, so it never goes stale.
    mutable wxGraphicsBitmap m_surface;
};

}  // namespace jek
