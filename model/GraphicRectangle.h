// A rectangle with a pen and a brush, axis-parallel.
#pragma once

#include <wx/brush.h>

#include "model/GraphicShape.h"

namespace jek {

class CGraphicRectangle : public CGraphicShape {
public:
    // The stock black pen and brush.
    CGraphicRectangle();
    CGraphicRectangle(const wxPen& pen, const wxBrush& brush, double left, double top, double width,
                      double height);
    CGraphicRectangle(const wxPen& pen, const wxBrush& brush, const CDoublePoint& topLeft,
                      const CDoubleSize& size);

    // Axis-parallel whatever the rotation, with the pen as it is (its width in pixels).
    void Paint(const CDrawContext& context) override;
    // Also takes pen and brush from another rectangle.
    void CopyFrom(const CGraphicBase& source) override;
    GraphicType GetType() const override;

    const wxBrush& GetBrush() const { return m_brush; }
    void SetBrush(const wxBrush& brush) { m_brush = brush; }

    static tolv::P<CGraphicRectangle> NewInstance();

protected:
    ~CGraphicRectangle() override;

private:
    wxBrush m_brush;
};

}  // namespace jek
