/*
 * Creates an empty document without a history; its elements are managed by the base container.
 */
#include "model/GraphicDocument.h"

namespace jek {

CGraphicDocument::CGraphicDocument() = default;

CGraphicDocument::~CGraphicDocument() = default;

tolv::P<CGraphicDocument> CGraphicDocument::NewInstance() {
    return tolv::newObject<CGraphicDocument>();
}

}  // namespace jek
