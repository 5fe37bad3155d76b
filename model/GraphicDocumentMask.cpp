#include "model/GraphicDocumentMask.h"

namespace jek {

CGraphicDocumentMask::CGraphicDocumentMask() = default;

CGraphicDocumentMask::~CGraphicDocumentMask() = default;

tolv::P<CGraphicDocumentMask> CGraphicDocumentMask::NewInstance() {
    return tolv::newObject<CGraphicDocumentMask>();
}

}  // namespace jek
