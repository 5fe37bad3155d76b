/*
 * Paints the sheet behind a page as a filled rectangle with a shadow, working in whole device
 * pixels throughout, so border and shadow keep their thickness at every zoom.
 */
#include "model/GraphicPaper.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "model/GraphicShapePaint.h"

namespace jek {

CGraphicPaper::CGraphicPaper() {
    SetFlags(GetFlags() & ~(GraphicFoundByMouse | GraphicSelectable));
}

CGraphicPaper::~CGraphicPaper() = default;

void CGraphicPaper::Paint(const CDrawContext& context) {
    // A context without a device, as a container's bookkeeping passes it, shows nothing.
    if (!context.dc) return;
    const wxRect r = ShapePixelRect(*this, context);
    wxDC& dc = *context.dc;
    dc.SetPen(wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(240, 240, 240), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(r);
    dc.SetPen(*wxBLACK_PEN);
    // The shadow lies just outside the rectangle: for 100 by 50 pixels at (0, 0) it runs along y =
    // 50 and x = 100.
    dc.DrawLine(r.x + 2, r.y + r.height, r.x + r.width + 1, r.y + r.height);
    dc.DrawLine(r.x + r.width, r.y + 1, r.x + r.width, r.y + r.height);
}

GraphicType CGraphicPaper::GetType() const {
    return GraphicTypePaper;
}

tolv::P<CGraphicPaper> CGraphicPaper::Create() {
    return tolv::newObject<CGraphicPaper>();
}

}  // namespace jek
