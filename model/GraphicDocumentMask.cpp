#include "model/GraphicDocumentMask.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/DrawHelpers.h"
#include "model/EffectDC.h"
#include "model/Matrix.h"
#include "model/SharedEffectDC.h"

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

cairo_surface_t* BitmapImageSurface(const wxBitmap& bitmap) {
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

namespace {

// Opaque where the drawing is pure white (and, with an alpha channel, opaque), clear elsewhere.
void ThresholdWhite(const wxBitmap& drawing, cairo_surface_t* mask) {
    unsigned char* target = cairo_image_surface_get_data(mask);
    const int targetStride = cairo_image_surface_get_stride(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    if (cairo_surface_t* source = BitmapImageSurface(drawing)) {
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

// The target's pixels to one of its logical units: more than one on a high-density screen,
// whose back buffers have the screen's pixels.
double DeviceScale(const CDrawContext& context) {
    return context.dc ? ContentScale(*context.dc) : 1.0;
}

}  // namespace

cairo_surface_t* CGraphicDocumentMask::GetMaskSurface(const CDrawContext& context) {
    const double width = std::trunc(context.deviceRect.width);
    const double height = std::trunc(context.deviceRect.height);
    // Also refuses sizes no bitmap can have.
    if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return nullptr;
    const CDoubleRect box =
        PixelRect(ttm::CMatrix::TransformRect(context.matrix, GetBoundingBox()));
    // The mask and the drawing have the target's own pixels, so that the page shows through it
    // as sharp as it is drawn.
    const double scale = DeviceScale(context);
    const int w = int(width);
    const int h = int(height);
    const int pixelsW = int(std::lround(w * scale));
    const int pixelsH = int(std::lround(h * scale));
    if (m_mask && cairo_image_surface_get_width(m_mask.get()) == pixelsW &&
        cairo_image_surface_get_height(m_mask.get()) == pixelsH &&
        RectEquals(box, m_cachedRect, 0.1)) {
        return m_mask.get();
    }
    m_mask.reset();
    m_cachedRect = box;

    if (!m_buffer || m_buffer->GetWidth() != pixelsW || m_buffer->GetHeight() != pixelsH) {
        m_buffer = std::make_unique<wxBitmap>(ScaledBitmap(w, h, scale, 24));
    }
    {
        wxMemoryDC dc(*m_buffer);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Edges drawn grey would be hidden by the threshold below, so shapes keep hard edges.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
        CSharedEffectDC textEffect;
        CDrawContext inner(&dc, context, context.view);
        inner.sharedEffect = &textEffect;
        Paint(inner);
    }
    std::unique_ptr<cairo_surface_t, SSurfaceRelease> mask(
        cairo_image_surface_create(CAIRO_FORMAT_A8, pixelsW, pixelsH));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    ThresholdWhite(*m_buffer, mask.get());
    m_mask = std::move(mask);
    return m_mask.get();
}

namespace {

// The container painted over what the buffer holds, as the context would paint it.
void PaintInto(wxBitmap& buffer, const CDrawContext& context, CGraphicContainer& container) {
    TEffectDC<wxMemoryDC, wxBitmap&> dc(buffer);
    CSharedEffectDC textEffect;
    CDrawContext inner(&dc, context, &container);
    inner.sharedEffect = &textEffect;
    container.Paint(inner);
}

// a x b / 255, rounded as pixman rounds it.
std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

// Cairo's OVER of an opaque RGB24 pixel through a mask value onto another:
// source x mask + target x (1 - mask), channel by channel.
std::uint32_t Over(std::uint32_t source, std::uint32_t mask, std::uint32_t target) {
    std::uint32_t result = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t channel = Multiply((source >> shift) & 0xFF, mask) +
                                      Multiply((target >> shift) & 0xFF, 255 - mask);
        result |= channel << shift;
    }
    return result;
}

}  // namespace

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
    // Bitmap pixels, divided by the target's content scale, are the target's logical
    // coordinates: the target's matrix maps them to its device pixels.
    const double scale = DeviceScale(context);
    cairo_matrix_t logical;
    cairo_get_matrix(target, &logical);
    cairo_matrix_t bitmapPixels = logical;
    cairo_matrix_scale(&bitmapPixels, 1 / scale, 1 / scale);

    {
        // What the target shows already stays where the mask hides the page; copying it under
        // the page keeps the page's blended edges and effects what they were on the target.
        cairo_surface_t* targetSurface = cairo_get_target(target);
        cairo_surface_flush(targetSurface);
        cairo_t* copy = buffer->CairoCreate();
        // In the bitmap's pixels, whatever scale the toolkit gave its context.
        cairo_identity_matrix(copy);
        cairo_set_source_surface(copy, targetSurface, 0, 0);
        cairo_pattern_set_matrix(cairo_get_source(copy), &bitmapPixels);
        cairo_pattern_set_filter(cairo_get_source(copy), CAIRO_FILTER_NEAREST);
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
    }
    PaintInto(*buffer, context, container);
    cairo_t* page = buffer->CairoCreate();
    cairo_surface_t* drawn = cairo_get_target(page);
    cairo_surface_flush(drawn);
    cairo_save(target);
    cairo_scale(target, 1 / scale, 1 / scale);
    cairo_set_source_surface(target, drawn, 0, 0);
    cairo_mask_surface(target, shown, 0, 0);
    cairo_restore(target);
    cairo_destroy(page);
}

wxBitmap* PaintMaskedOverGround(CGraphicDocumentMask& mask, const CDrawContext& context,
                                CGraphicContainer& container,
                                const std::function<void(wxDC&)>& layGround) {
    if (mask.GetCount() == 0) return nullptr;
    cairo_surface_t* shown = mask.GetMaskSurface(context);
    wxBitmap* buffer = mask.GetDrawingBuffer();
    if (!shown || !buffer) return nullptr;
    {
        // Black, as a fresh bitmap is, under the ground.
        cairo_t* black = buffer->CairoCreate();
        cairo_set_source_rgb(black, 0, 0, 0);
        cairo_set_operator(black, CAIRO_OPERATOR_SOURCE);
        cairo_paint(black);
        cairo_destroy(black);
        wxMemoryDC dc(*buffer);
        layGround(dc);
    }
    cairo_surface_t* drawn = BitmapImageSurface(*buffer);
    if (!drawn) return nullptr;
    if (cairo_image_surface_get_format(drawn) != CAIRO_FORMAT_RGB24) {
        cairo_surface_destroy(drawn);
        return nullptr;
    }
    const int width =
        std::min(cairo_image_surface_get_width(drawn), cairo_image_surface_get_width(shown));
    const int height =
        std::min(cairo_image_surface_get_height(drawn), cairo_image_surface_get_height(shown));
    unsigned char* pixels = cairo_image_surface_get_data(drawn);
    const int stride = cairo_image_surface_get_stride(drawn);
    const auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(y) * stride);
    };
    // The ground is white but for a few pixels (a white rectangle's pen leaves its outermost
    // corners a shade short of white): those are kept aside, so that no copy of the whole ground
    // is needed to lay the page over it.
    struct SGroundPixel {
        int x, y;
        std::uint32_t ground;
    };
    std::vector<SGroundPixel> unwhite;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* r = row(y);
        for (int x = 0; x < width; ++x) {
            if ((r[x] & 0xFFFFFFu) != 0xFFFFFFu) unwhite.push_back({x, y, r[x]});
        }
    }
    cairo_surface_destroy(drawn);
    PaintInto(*buffer, context, container);
    drawn = BitmapImageSurface(*buffer);
    if (!drawn) return nullptr;
    pixels = cairo_image_surface_get_data(drawn);
    // The mask laid in place over the ground, blended as the mask operator blends (pixman's
    // rounding): the page where the mask shows it, the ground where it hides it.
    const unsigned char* alpha = cairo_image_surface_get_data(shown);
    const int alphaStride = cairo_image_surface_get_stride(shown);
    const auto masked = [&](int x, int y) { return alpha[std::ptrdiff_t(y) * alphaStride + x]; };
    for (SGroundPixel& pixel : unwhite) {
        pixel.ground = Over(row(pixel.y)[pixel.x], masked(pixel.x, pixel.y), pixel.ground);
    }
    for (int y = 0; y < height; ++y) {
        std::uint32_t* r = row(y);
        const unsigned char* a = alpha + std::ptrdiff_t(y) * alphaStride;
        for (int x = 0; x < width; ++x) {
            if (a[x] != 255) r[x] = Over(r[x], a[x], 0xFFFFFFu);
        }
    }
    for (const SGroundPixel& pixel : unwhite) row(pixel.y)[pixel.x] = pixel.ground;
    cairo_surface_mark_dirty(drawn);
    cairo_surface_destroy(drawn);
    return buffer;
}

}  // namespace jek
