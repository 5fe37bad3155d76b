/*
 * Fixes the insert's size when it is constructed and passes the drawing on to the shared foldable
 * helpers.
 */
#include "formats/SheetItemFormatSlimCase.h"

#include "formats/ItemShapes.h"

namespace jek {

CSheetItemFormatSlimCase::CSheetItemFormatSlimCase() {
    m_width = 121;
    m_height = 121;
}

tolv::P<CSheetItemFormatSlimCase> CSheetItemFormatSlimCase::Create() {
    return tolv::newObject<CSheetItemFormatSlimCase>();
}

ItemType CSheetItemFormatSlimCase::GetType() const {
    return ItemSlimCase;
}

// Only the brush depends on mode; the outline ignores it. Both methods answer true
// unconditionally.
bool CSheetItemFormatSlimCase::AddPreview(CGraphicContainer& container, int mode) const {
    AddFoldablePreview(container, DarkBrush(mode));
    return true;
}

bool CSheetItemFormatSlimCase::AddOutline(CGraphicContainer& container, int) const {
    AddFoldableOutline(container);
    return true;
}

}  // namespace jek
