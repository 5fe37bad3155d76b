// The plain geometric kinds that the program builds itself (page outlines, cut and fold marks,
// disc shapes, measure displays, mask shapes) share a pen; those drawn between two end points
// share the way the end points place them. Shapes store nothing beyond the common element XML.
#pragma once

#include <wx/pen.h>

#include "model/GraphicElement.h"
#include "model/Matrix.h"

namespace jek {

// Start and end, in document units.
struct CEndPoints {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// A shape drawn with a pen; the pen is the stock black one until it is given another.
class CGraphicShape : public CGraphicElement {
public:
    const wxPen& GetPen() const { return m_pen; }
    void SetPen(const wxPen& pen) { m_pen = pen; }

protected:
    // Neither found by the mouse nor selectable: shapes are the program's, not the user's.
    CGraphicShape();
    ~CGraphicShape() override;

private:
    wxPen m_pen;
};

// A shape placed by its two end points: lines, arrows and dimension lines. The end points are
// not stored: a segment read back takes them from its centre and size, and a copy takes them from
// its source, so that a loaded or pasted segment draws and transforms where it was.
class CGraphicSegment : public CGraphicShape {
public:
    // Maps both end points through the matrix; the rotation stays as it is.
    void Transform(const ttm::CMatrix& matrix) override;
    // From a segment of the same kind also the pen and the end points.
    void CopyFrom(const CGraphicBase& source) override;
    void FromXml(const wxXmlNode* node, wxZipInputStream* stream,
                 CZipCatalogue* catalogue) override;

    // Centres the shape between the points and gives it the signed extent from start to end (a
    // shape drawn leftwards or upwards has a negative size), then tells the listeners.
    void SetPoints(double x1, double y1, double x2, double y2);
    const CEndPoints& GetPoints() const { return m_points; }

protected:
    // The size reaches `grow` past the end point on each axis.
    explicit CGraphicSegment(double grow);
    ~CGraphicSegment() override;

private:
    CEndPoints m_points;
    double m_grow;
};

}  // namespace jek
