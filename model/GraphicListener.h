// Told after a graphic changed its position, size or rotation; the containers that hold a
// graphic listen to it to keep their cached bounding boxes current.
#pragma once

#include "foundation/core/Object.h"

namespace jek {

class CGraphicBase;

class IGraphicListener : public tolv::CObject {
public:
    virtual void OnGraphicChanged(CGraphicBase* graphic) = 0;
};

}  // namespace jek
