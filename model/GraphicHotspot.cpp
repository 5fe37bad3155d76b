#include "model/GraphicHotspot.h"

namespace jek {

CGraphicHotspot::CGraphicHotspot() {
    // Adding 0x91 to the default 0x01 carries into the selected bit: 0x92.
    SetFlags(GetFlags() + 0x91);
}

CGraphicHotspot::CGraphicHotspot(double left, double top, double width, double height)
    : CGraphicHotspot() {
    // Each setter tells the listeners.
    SetSize({width, height});
    SetCenter({left + width * 0.5, top + height * 0.5});
}

CGraphicHotspot::~CGraphicHotspot() = default;

tolv::P<CGraphicHotspot> CGraphicHotspot::NewInstance() {
    return tolv::newObject<CGraphicHotspot>();
}

tolv::P<CGraphicHotspot> CGraphicHotspot::NewInstance(const CDoubleRect& rect) {
    return tolv::newObject<CGraphicHotspot>(rect.x, rect.y, rect.width, rect.height);
}

}  // namespace jek
