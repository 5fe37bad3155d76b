// The paper sheet drawn behind a page.
#pragma once

#include "model/GraphicElement.h"

namespace jek {

class CGraphicPaper : public CGraphicElement {
public:
    // Neither found by the mouse nor selectable.
    CGraphicPaper();

    GraphicType GetType() const override;

    static tolv::P<CGraphicPaper> Create();

protected:
    ~CGraphicPaper() override;
};

}  // namespace jek
