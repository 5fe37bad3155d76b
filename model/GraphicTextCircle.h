// A rich text along a circle: the characters run clockwise around the element's centre, each
// turned to follow the circle, starting at the top when the element is not turned. The width is
// the diameter of the outer ring; the element stays square.
#pragma once

#include "model/GraphicText.h"

namespace jek {

class CGraphicTextCircle : public CGraphicText {
public:
    CGraphicTextCircle();

    // Keeps the element square: when the sides differ, the side that did not change gives way.
    void SetSize(const CDoubleSize& size) override;
    void Paint(const CDrawContext& context) override;
    GraphicType GetType() const override;

    static tolv::P<CGraphicTextCircle> NewInstance();

protected:
    ~CGraphicTextCircle() override;
};

}  // namespace jek
