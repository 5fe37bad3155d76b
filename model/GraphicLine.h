// A straight line between two end points, drawn with a pen whose width may be given in
// millimetres.
#pragma once

#include "model/GraphicShape.h"

namespace jek {

class CGraphicLine : public CGraphicSegment {
public:
    // From (0, 0) to (0, 0) with the stock black pen at its own width.
    CGraphicLine();
    CGraphicLine(const wxPen& pen, double x1, double y1, double x2, double y2);
    CGraphicLine(const wxPen& pen, double x1, double y1, double x2, double y2, double penWidthMm);

    // Between the end points, with the pen width in millimetres turned into the device's pixels.
    void Paint(const CDrawContext& context) override;
    // Also takes the pen width from another line.
    void CopyFrom(const CGraphicBase& source) override;
    GraphicType GetType() const override;

    // Nearly zero draws with the pen's own width.
    double GetPenWidthMm() const { return m_penWidthMm; }
    void SetPenWidthMm(double width) { m_penWidthMm = width; }

    static tolv::P<CGraphicLine> NewInstance();

protected:
    ~CGraphicLine() override;

private:
    double m_penWidthMm = 0;
};

}  // namespace jek
