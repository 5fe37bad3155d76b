// A circle whose diameter is the element's width, drawn with a pen whose width may be given in
// millimetres, and a brush.
#pragma once

#include <wx/brush.h>

#include "model/GraphicShape.h"

namespace jek {

class CGraphicCircle : public CGraphicShape {
public:
    // Of diameter 0 at (0, 0), with the stock black pen and brush.
    CGraphicCircle();
    CGraphicCircle(const wxPen& pen, const wxBrush& brush, const CDoublePoint& center,
                   double diameter);
    CGraphicCircle(const wxPen& pen, const wxBrush& brush, const CDoublePoint& center,
                   double diameter, double penWidthMm);

    // A circle whose diameter is the mapped width, centred on the mapped rectangle's centre,
    // with the pen width in millimetres turned into the device's pixels.
    void Paint(const CDrawContext& context) override;
    // Inside the circle shrunk a little: the distance with 1 added under the root must stay
    // below the radius.
    bool HitTest(double x, double y) const override;
    // Also takes pen, brush and pen width from another circle.
    void CopyFrom(const CGraphicBase& source) override;
    GraphicType GetType() const override;

    const wxBrush& GetBrush() const { return m_brush; }
    void SetBrush(const wxBrush& brush) { m_brush = brush; }
    double GetPenWidthMm() const { return m_penWidthMm; }
    void SetPenWidthMm(double width) { m_penWidthMm = width; }

    static tolv::P<CGraphicCircle> NewInstance();

protected:
    ~CGraphicCircle() override;

private:
    wxBrush m_brush;
    double m_penWidthMm = 0;
};

}  // namespace jek
