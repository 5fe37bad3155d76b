#include "model/GraphicDocumentMask.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cairo.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/EffectDC.h"
#include "model/Matrix.h"

namespace jek {

CGraphicDocumentMask::CGraphicDocumentMask() = default;

CGraphicDocumentMask::~CGraphicDocumentMask() = default;

tolv::P<CGraphicDocumentMask> CGraphicDocumentMask::NewInstance() {
    return tolv::newObject<CGraphicDocumentMask>();
}

void CGraphicDocumentMask::SSurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

void CGraphicDocumentMask::OnGraphicChanged(CGraphicBase* graphic) {
    // The box must go stale too: the kept surface is compared against it.
    CGraphicContainer::OnGraphicChanged(graphic);
    m_mask.reset();
}

namespace {

// The image surface a bitmap draws into (the toolkit keeps its bitmaps as Cairo surfaces), with
// the drawing so far flushed; null when it is no image surface. The caller releases it.
cairo_surface_t* BitmapSurface(const wxBitmap& bitmap) {
    cairo_t* cr = bitmap.CairoCreate();
    if (!cr) return nullptr;
    cairo_surface_t* surface = cairo_surface_reference(cairo_get_target(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool usable = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                        (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ||
                         cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32);
    if (usable) return surface;
    cairo_surface_destroy(surface);
    return nullptr;
}

// Opaque where the drawing is pure white (and, with an alpha channel, opaque), clear elsewhere.
void ThresholdWhite(const wxBitmap& drawing, cairo_surface_t* mask) {
    unsigned char* target = cairo_image_surface_get_data(mask);
    const int targetStride = cairo_image_surface_get_stride(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    if (cairo_surface_t* source = BitmapSurface(drawing)) {
        const std::uint32_t white =
            cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32 ? 0xFFFFFFFFu : 0xFFFFFFu;
        const unsigned char* data = cairo_image_surface_get_data(source);
        const int stride = cairo_image_surface_get_stride(source);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            unsigned char* out = target + std::ptrdiff_t(y) * targetStride;
            for (int x = 0; x < width; ++x) out[x] = (row[x] & white) == white ? 255 : 0;
        }
        cairo_surface_destroy(source);
    } else {
        // A toolkit that keeps bitmaps otherwise: read the pixels the slow way.
        const wxImage image = drawing.ConvertToImage();
        const unsigned char* pixel = image.GetData();
        for (int y = 0; y < height; ++y) {
            unsigned char* out = target + std::ptrdiff_t(y) * targetStride;
            for (int x = 0; x < width; ++x, pixel += 3) {
                out[x] = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255 ? 255 : 0;
            }
        }
    }
    cairo_surface_mark_dirty(mask);
}

}  // namespace

cairo_surface_t* CGraphicDocumentMask::GetMaskSurface(const CDrawContext& context) {
    const double width = std::trunc(context.deviceRect.width);
    const double height = std::trunc(context.deviceRect.height);
    // Also refuses sizes no bitmap can have.
    if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return nullptr;
    const CDoubleRect box =
        PixelRect(ttm::CMatrix::TransformRect(context.matrix, GetBoundingBox()));
    if (m_mask && cairo_image_surface_get_width(m_mask.get()) == width &&
        cairo_image_surface_get_height(m_mask.get()) == height &&
        RectEquals(box, m_cachedRect, 0.1)) {
        return m_mask.get();
    }
    m_mask.reset();
    m_cachedRect = box;
    const int w = int(width);
    const int h = int(height);

    if (!m_buffer || m_buffer->GetWidth() != w || m_buffer->GetHeight() != h) {
        m_buffer = std::make_unique<wxBitmap>(w, h, 24);
    }
    {
        wxMemoryDC dc(*m_buffer);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Edges drawn grey would be hidden by the threshold below, so shapes keep hard edges.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
        const CDrawContext inner(&dc, context, context.view);
        Paint(inner);
    }
    std::unique_ptr<cairo_surface_t, SSurfaceRelease> mask(
        cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    ThresholdWhite(*m_buffer, mask.get());
    m_mask = std::move(mask);
    return m_mask.get();
}

void PaintMasked(CGraphicDocumentMask* mask, const CDrawContext& context,
                 CGraphicContainer& container) {
    if (!mask || mask->GetCount() == 0) {
        container.Paint(context);
        return;
    }
    cairo_surface_t* shown = mask->GetMaskSurface(context);
    wxBitmap* buffer = mask->GetDrawingBuffer();
    if (!shown || !buffer || !context.dc) return;
    wxGraphicsContext* gc = context.dc->GetGraphicsContext();
    auto* target = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!target) return;
    // Bitmap pixels are the target's logical coordinates: the target's matrix maps them to its
    // device pixels.
    cairo_matrix_t logical;
    cairo_get_matrix(target, &logical);
    {
        // What the target shows already stays where the mask hides the page; copying it under
        // the page keeps the page's blended edges and effects what they were on the target.
        cairo_surface_t* targetSurface = cairo_get_target(target);
        cairo_surface_flush(targetSurface);
        cairo_t* copy = buffer->CairoCreate();
        cairo_set_source_surface(copy, targetSurface, 0, 0);
        cairo_pattern_set_matrix(cairo_get_source(copy), &logical);
        cairo_pattern_set_filter(cairo_get_source(copy), CAIRO_FILTER_NEAREST);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
    }
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(*buffer);
        const CDrawContext inner(&dc, context, &container);
        container.Paint(inner);
    }
    cairo_t* page = buffer->CairoCreate();
    cairo_surface_t* drawn = cairo_get_target(page);
    cairo_surface_flush(drawn);
    cairo_save(target);
    cairo_set_source_surface(target, drawn, 0, 0);
    cairo_mask_surface(target, shown, 0, 0);
    cairo_restore(target);
    cairo_destroy(page);
}

}  // namespace jek
