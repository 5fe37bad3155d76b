/*
 * Builds the pens, brushes and simple graphics for drawing sheet items. Each Add function creates
 * one new graphic object and hands it straight to the caller's container, returning nothing, so
 * the container is the way to reach it afterwards.
 */
#include "formats/ItemShapes.h"

#include "model/GraphicCircle.h"
#include "model/GraphicContainer.h"
#include "model/GraphicLine.h"
#include "model/GraphicRectangle.h"

namespace jek {

wxPen DottedGreyPen() {
    return wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_DOT);
}

wxBrush LightBrush(int mode) {
    // The stock white brush exists only once wxWidgets is initialised, so this must not run from a
    // static initialiser.
    return mode == 1 ? *wxWHITE_BRUSH : wxBrush(wxColour(200, 200, 200));
}

wxBrush DarkBrush(int mode) {
    return mode == 1 ? wxBrush(wxColour(230, 230, 230)) : wxBrush(wxColour(170, 170, 170));
}

void AddRectangle(CGraphicContainer& container, const wxPen& pen, const wxBrush& brush, double x,
                  double y, double width, double height) {
    container.Add(tolv::newObject<CGraphicRectangle>(pen, brush, x, y, width, height));
}

void AddLine(CGraphicContainer& container, const wxPen& pen, double x1, double y1, double x2,
             double y2) {
    container.Add(tolv::newObject<CGraphicLine>(pen, x1, y1, x2, y2));
}

void AddCircle(CGraphicContainer& container, const wxPen& pen, const wxBrush& brush, double cx,
               double cy, double diameter, double penWidthMm) {
    container.Add(
        tolv::newObject<CGraphicCircle>(pen, brush, CDoublePoint{cx, cy}, diameter, penWidthMm));
}

void AddFoldLine(CGraphicContainer& container, double fold, double height) {
    // With a height of 120 the line runs from y = 1 to y = 119; at a height of 2 it shrinks to a
    // point.
    AddLine(container, DottedGreyPen(), fold, 1, fold, height - 1);
}

}  // namespace jek
