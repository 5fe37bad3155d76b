// An invisible rectangle that reacts to the mouse. Pages mark regions with it, and the design
// pages hand the hot spots of the item being designed to the editing view as its arrange
// controls, whose names double as element tags.
#pragma once

#include "model/GraphicControl.h"
#include "model/Geometry.h"

namespace jek {

class CGraphicHotspot : public CGraphicControl {
public:
    // At (0, 0) with the base size; the behaviour bits 0x92: selected, selectable, with a
    // context-menu entry, not found by the plain mouse bit.
    CGraphicHotspot();
    // Covers the rectangle (millimetres); the listeners hear of the size, then of the centre.
    CGraphicHotspot(double left, double top, double width, double height);

    static tolv::P<CGraphicHotspot> NewInstance();
    static tolv::P<CGraphicHotspot> NewInstance(const CDoubleRect& rect);

protected:
    ~CGraphicHotspot() override;
};

}  // namespace jek
