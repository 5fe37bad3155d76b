// An arrow from a start point to an end point, where its filled head sits.
#pragma once

#include <wx/brush.h>

#include "model/Geometry.h"
#include "model/GraphicShape.h"

namespace jek {

class CGraphicArrow : public CGraphicSegment {
public:
    // From (0, 0) to (0, 0) with the stock black pen and brush.
    CGraphicArrow();
    CGraphicArrow(const wxPen& pen, const wxBrush& brush, double x1, double y1, double x2,
                  double y2);

    // The shaft between the end points and a filled head at the end, 8 pixels long and 10 wide
    // at any zoom.
    void Paint(const CDrawContext& context) override;
    // Also takes the brush from another arrow.
    void CopyFrom(const CGraphicBase& source) override;
    GraphicType GetType() const override;

    const wxBrush& GetBrush() const { return m_brush; }
    void SetBrush(const wxBrush& brush) { m_brush = brush; }

    static tolv::P<CGraphicArrow> NewInstance();
    // From the first point to the second, where the head sits.
    static tolv::P<CGraphicArrow> NewInstance(const CDoublePoint& first, const CDoublePoint& second,
                                              const wxPen& pen, const wxBrush& brush);

protected:
    ~CGraphicArrow() override;

private:
    wxBrush m_brush;
};

}  // namespace jek
