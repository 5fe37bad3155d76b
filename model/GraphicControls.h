// The editor-only controls drawn over a page: resize handles, document buttons, hot spots.
#pragma once

#include "model/GraphicContainer.h"

namespace jek {

class CGraphicControls : public CGraphicContainer {
public:
    CGraphicControls();

    // An empty one.
    static tolv::P<CGraphicControls> NewInstance();

protected:
    ~CGraphicControls() override;
};

}  // namespace jek
