// The pens, brushes and plain shapes that the sheet item kinds draw with.
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

namespace jek {

class CGraphicContainer;

wxPen DottedGreyPen();
// Mode 1 is the design editor's shading: white and a pale grey; any other mode the previews'
// two greys.
wxBrush LightBrush(int mode);
wxBrush DarkBrush(int mode);

void AddRectangle(CGraphicContainer& container, const wxPen& pen, const wxBrush& brush, double x,
                  double y, double width, double height);
void AddLine(CGraphicContainer& container, const wxPen& pen, double x1, double y1, double x2,
             double y2);
// A circle given by its centre and diameter, optionally with a pen width in millimetres.
void AddCircle(CGraphicContainer& container, const wxPen& pen, const wxBrush& brush, double cx,
               double cy, double diameter, double penWidthMm = 0);

// The dotted line across a folded item at x = fold, 1 mm short of its top and bottom edges.
void AddFoldLine(CGraphicContainer& container, double fold, double height);

}  // namespace jek
