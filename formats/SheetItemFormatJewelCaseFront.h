// The front insert of a jewel case, drawn as a slim case insert.
#pragma once

#include "formats/SheetItemFormatSlimCase.h"

namespace jek {

class CSheetItemFormatJewelCaseFront : public CSheetItemFormatSlimCase {
public:
    // 121 x 121 mm.
    static tolv::P<CSheetItemFormatJewelCaseFront> Create();

    ItemType GetType() const override;

    CSheetItemFormatJewelCaseFront() = default;

protected:
    ~CSheetItemFormatJewelCaseFront() override = default;
};

}  // namespace jek
