#include "model/SurfaceBitmap.h"

#include "model/EffectDC.h"

namespace jek {

void CSurfaceBitmap::Draw(wxDC& dc, int x, int y) const {
    // Only the effect contexts convert on every draw; a plain memory context already draws a
    // bitmap from the surface the bitmap keeps itself.
    const auto* effects = dynamic_cast<const IEffectDC*>(&dc);
    wxGraphicsContext* gc = effects ? dc.GetGraphicsContext() : nullptr;
    if (!IsOk() || !gc || effects->IsMaskMode() || GetDepth() == 1) {
        dc.DrawBitmap(*this, x, y, true);
        return;
    }
    if (m_surface.IsNull() || m_surface.GetRenderer() != gc->GetRenderer()) {
        m_surface = gc->CreateBitmap(*this);
    }
    const int width = int(GetScaledWidth());
    const int height = int(GetScaledHeight());
    gc->DrawBitmap(m_surface, x, y, width, height);
    dc.CalcBoundingBox(x, y);
    dc.CalcBoundingBox(x + width, y + height);
}

}  // namespace jek
