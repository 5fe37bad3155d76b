// A disc label: a ring between the outer diameter (the width) and the unprinted centre (the
// inner diameter), with the 15 mm hole drawn in previews. The overlap widens the outer circle and
// narrows the centre by its amount in diameter.
#pragma once

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetItemFormatDisc : public CSheetItemFormat {
public:
    // 117 x 117 mm with a 41 mm centre.
    static tolv::P<CSheetItemFormatDisc> Create();

    ItemType GetType() const override;
    // Nothing, false, when the width or the inner diameter is zero.
    bool AddPreview(CGraphicContainer& container, int mode) const override;
    // Nothing, false, when the width or the inner diameter is zero.
    bool AddOutline(CGraphicContainer& container, int mode) const override;
    // Nothing, false, when the width or the height is zero. The centre is left out when the
    // overlap closes it.
    bool AddBackgroundFill(CGraphicContainer& container, int mode) const override;
    // Two dotted circles, outer and inner diameter.
    bool AddCutMarks(CGraphicContainer& container) const override;
    bool AddBoundingRect(CGraphicContainer& container) const override;

    CSheetItemFormatDisc();

protected:
    ~CSheetItemFormatDisc() override = default;
};

}  // namespace jek
