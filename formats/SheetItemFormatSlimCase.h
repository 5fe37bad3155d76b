// A slim case insert, or folded, its front and back side by side. The jewel case front is drawn
// the same way.
#pragma once

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetItemFormatSlimCase : public CSheetItemFormat {
public:
    // 121 x 121 mm.
    static tolv::P<CSheetItemFormatSlimCase> Create();

    ItemType GetType() const override;
    bool AddPreview(CGraphicContainer& container, int mode) const override;
    bool AddOutline(CGraphicContainer& container, int mode) const override;

    CSheetItemFormatSlimCase();

protected:
    ~CSheetItemFormatSlimCase() override = default;
};

}  // namespace jek
