// A booklet page, or folded, its front and back side by side.
#pragma once

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetItemFormatBooklet : public CSheetItemFormat {
public:
    // 110 x 180 mm.
    static tolv::P<CSheetItemFormatBooklet> Create();

    ItemType GetType() const override;
    bool AddPreview(CGraphicContainer& container, int mode) const override;
    bool AddOutline(CGraphicContainer& container, int mode) const override;

    CSheetItemFormatBooklet();

protected:
    ~CSheetItemFormatBooklet() override = default;
};

}  // namespace jek
