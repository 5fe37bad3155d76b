/*
 * Creates an empty set of controls; holding, painting and hit-testing them is inherited.
 */
#include "model/GraphicControls.h"

namespace jek {

CGraphicControls::CGraphicControls() = default;

CGraphicControls::~CGraphicControls() = default;

tolv::P<CGraphicControls> CGraphicControls::NewInstance() {
    return tolv::newObject<CGraphicControls>();
}

}  // namespace jek
