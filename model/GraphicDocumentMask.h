// A container whose visible elements describe where a page may show: drawn at device size, what
// they paint white is shown and everything else hidden. The drawing is kept as an alpha surface
// until an element changes or the view moves or changes size, and the page is laid over the
// target through it with Cairo's mask operator (no conversion of bitmaps to images and back, which
// cost half of a printout's time at 300 dpi).
#pragma once

#include <wx/bitmap.h>

#include <functional>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/GraphicContainer.h"

namespace jek {

class CGraphicDocumentMask : public CGraphicContainer {
public:
    CGraphicDocumentMask();

    // An empty one.
    static tolv::P<CGraphicDocumentMask> NewInstance();

    // Drops the kept bitmap; the bounding box goes stale as in any container.
    void OnGraphicChanged(CGraphicBase* graphic) override;

    // The alpha surface (CAIRO_FORMAT_A8) of the device rectangle's size in the pixels of the
    // context's target (twice as many each way on a target at content scale 2): opaque where the
    // elements paint pure white, clear elsewhere. Made again when the size changes or the mapped
    // bounding box moves by 0.1 pixel or more; the mask keeps it until the next rebuild or
    // change. Null for a device rectangle without a whole pixel.
    cairo_surface_t* GetMaskSurface(const CDrawContext& context);
    // A bitmap of the mask surface's size (at the target's content scale) for the masked drawing,
    // kept with the surface; null
    // while there is no surface.
    wxBitmap* GetDrawingBuffer() { return m_mask ? m_buffer.get() : nullptr; }

protected:
    ~CGraphicDocumentMask() override;

private:
    struct SSurfaceRelease {
        void operator()(cairo_surface_t* surface) const;
    };
    std::unique_ptr<cairo_surface_t, SSurfaceRelease> m_mask;
    // The shapes are drawn into it; afterwards the masked drawing reuses it, so that a printed
    // sheet needs one page-sized bitmap.
    std::unique_ptr<wxBitmap> m_buffer;
    // The mapped bounding box, in device pixels, when the surface was made.
    CDoubleRect m_cachedRect;
};

// The image surface a bitmap draws into (the toolkit keeps its bitmaps as Cairo surfaces), with
// the drawing so far flushed; null when it is no RGB24 or ARGB32 image surface. The caller
// releases it.
cairo_surface_t* BitmapImageSurface(const wxBitmap& bitmap);

// Paints the container on the context's device context, limited to the mask's shown area; a
// null or empty mask limits nothing. The device context must be one whose pixels can be read
// and that draws through Cairo (a memory device context, as the views' back buffers are); on
// another nothing is painted.
void PaintMasked(CGraphicDocumentMask* mask, const CDrawContext& context,
                 CGraphicContainer& container);

// What PaintMasked leaves on a target holding a ground, made in the mask's drawing buffer instead
// of a target: the buffer is cleared black, as a fresh bitmap is, the ground laid on it through
// the device context given to layGround, the container painted over it, and the mask laid over
// the ground in place. The ground should be white but for a few pixels; others are kept aside
// one by one. The context's device context is not used. Null when the mask has no surface for
// the context's device rectangle (an empty mask included) or the toolkit keeps the buffer
// otherwise than as an RGB24 image surface.
wxBitmap* PaintMaskedOverGround(CGraphicDocumentMask& mask, const CDrawContext& context,
                                CGraphicContainer& container,
                                const std::function<void(wxDC&)>& layGround);

}  // namespace jek
