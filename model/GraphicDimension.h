// A dimension line between two end points, with a tick across each end. Its size reaches one
// unit past the end point on each axis.
#pragma once

#include "model/GraphicShape.h"

namespace jek {

class CGraphicDimension : public CGraphicSegment {
public:
    // From (0, 0) to (0, 0) with the stock black pen.
    CGraphicDimension();

    GraphicType GetType() const override;

    static tolv::P<CGraphicDimension> NewInstance();

protected:
    ~CGraphicDimension() override;
};

}  // namespace jek
