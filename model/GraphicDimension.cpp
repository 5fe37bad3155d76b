#include "model/GraphicDimension.h"

namespace jek {

CGraphicDimension::CGraphicDimension() : CGraphicSegment(1) {}

CGraphicDimension::~CGraphicDimension() = default;

GraphicType CGraphicDimension::GetType() const {
    return GraphicTypeDimension;
}

tolv::P<CGraphicDimension> CGraphicDimension::NewInstance() {
    return tolv::newObject<CGraphicDimension>();
}

}  // namespace jek
