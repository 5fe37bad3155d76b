// The back inlay of a jewel case: a body between two side flaps of the width fold each.
#pragma once

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetItemFormatJewelCaseBack : public CSheetItemFormat {
public:
    // 151 x 118 mm with 6 mm flaps.
    static tolv::P<CSheetItemFormatJewelCaseBack> Create();

    ItemType GetType() const override;
    bool AddPreview(CGraphicContainer& container, int mode) const override;
    // Only the two fold lines.
    bool AddOutline(CGraphicContainer& container, int mode) const override;
    // The base marks and marks at both ends of both fold lines.
    bool AddCutMarks(CGraphicContainer& container) const override;
    // The base areas, then "fold-left", "body" and "fold-right".
    void GetHotspotAreas(std::vector<CHotspotArea>& areas) const override;
    // 2 when the width fold is not zero, else 0.
    int HasFold() const override;
    // Index 1 is the right flap, every other index the left one.
    CDoubleRect GetFoldRect(int index) const override;

    CSheetItemFormatJewelCaseBack();

protected:
    ~CSheetItemFormatJewelCaseBack() override = default;
};

}  // namespace jek
