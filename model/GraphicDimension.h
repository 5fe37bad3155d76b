// A dimension line between two end points, with a tick across each end. Its size reaches one
// unit past the end point on each axis.
#pragma once

#include "model/GraphicShape.h"

namespace jek {

class CGraphicDimension : public CGraphicSegment {
public:
    // From (0, 0) to (0, 0) with the stock black pen.
    CGraphicDimension();

    // The line between the end points with the pen as it is, and at each end a tick reaching
    // 3 mm to either side: across a horizontal or slanted line vertically, across a vertical one
    // horizontally.
    void Paint(const CDrawContext& context) override;
    GraphicType GetType() const override;

    static tolv::P<CGraphicDimension> NewInstance();

protected:
    ~CGraphicDimension() override;
};

}  // namespace jek
