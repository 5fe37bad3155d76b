// The paper sheet drawn behind a page.
#pragma once

#include "model/GraphicElement.h"

namespace jek {

class CGraphicPaper : public CGraphicElement {
public:
    // Neither found by the mouse nor selectable.
    CGraphicPaper();

    // A light grey sheet with a darker border and a black shadow along its right and bottom
    // edges, axis-parallel whatever the rotation.
    void Paint(const CDrawContext& context) override;
    GraphicType GetType() const override;

    static tolv::P<CGraphicPaper> Create();

protected:
    ~CGraphicPaper() override;
};

}  // namespace jek
