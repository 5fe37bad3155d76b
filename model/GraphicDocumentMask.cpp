#include "model/GraphicDocumentMask.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>

#include "model/EffectDC.h"
#include "model/Matrix.h"

namespace jek {

CGraphicDocumentMask::CGraphicDocumentMask() = default;

CGraphicDocumentMask::~CGraphicDocumentMask() = default;

tolv::P<CGraphicDocumentMask> CGraphicDocumentMask::NewInstance() {
    return tolv::newObject<CGraphicDocumentMask>();
}

void CGraphicDocumentMask::OnGraphicChanged(CGraphicBase* graphic) {
    // The box must go stale too: the kept bitmap is compared against it.
    CGraphicContainer::OnGraphicChanged(graphic);
    m_cachedBitmap.reset();
}

wxBitmap* CGraphicDocumentMask::GetMaskBitmap(const CDrawContext& context) {
    const double width = std::trunc(context.deviceRect.width);
    const double height = std::trunc(context.deviceRect.height);
    // Also refuses sizes no bitmap can have.
    if (!(width >= 1 && height >= 1 && width <= 32767 && height <= 32767)) return nullptr;
    const CDoubleRect box =
        PixelRect(ttm::CMatrix::TransformRect(context.matrix, GetBoundingBox()));
    if (m_cachedBitmap && m_cachedBitmap->GetWidth() == width &&
        m_cachedBitmap->GetHeight() == height && RectEquals(box, m_cachedRect, 0.1)) {
        return m_cachedBitmap.get();
    }
    m_cachedBitmap.reset();
    m_cachedRect = box;
    const int w = int(width);
    const int h = int(height);

    wxBitmap shapes(w, h, 24);
    {
        wxMemoryDC dc(shapes);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Edges drawn grey would be hidden by the threshold below, so shapes keep hard edges.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
        const CDrawContext inner(&dc, context, context.view);
        Paint(inner);
    }
    // GTK takes a mask only from one colour: everything short of pure white becomes black, and
    // black is what the mask hides.
    wxImage image = shapes.ConvertToImage();
    unsigned char* pixel = image.GetData();
    for (long i = 0, count = long(w) * h; i < count; ++i, pixel += 3) {
        const bool white = pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
        pixel[0] = pixel[1] = pixel[2] = white ? 255 : 0;
    }
    auto bitmap = std::make_unique<wxBitmap>(w, h);
    bitmap->SetMask(new wxMask(wxBitmap(image), *wxBLACK));
    m_cachedBitmap = std::move(bitmap);
    return m_cachedBitmap.get();
}

void PaintMasked(CGraphicDocumentMask* mask, const CDrawContext& context,
                 CGraphicContainer& container) {
    if (!mask || mask->GetCount() == 0) {
        container.Paint(context);
        return;
    }
    wxBitmap* bitmap = mask->GetMaskBitmap(context);
    if (!bitmap || !context.dc) return;
    {
        TEffectDC<wxMemoryDC, wxBitmap&> dc(*bitmap);
        // What the target shows already is what the mask keeps outside the shown area.
        dc.Blit(0, 0, bitmap->GetWidth(), bitmap->GetHeight(), context.dc, 0, 0, wxCOPY);
        const CDrawContext inner(&dc, context, &container);
        container.Paint(inner);
    }
    context.dc->DrawBitmap(*bitmap, 0, 0, true);
}

}  // namespace jek
