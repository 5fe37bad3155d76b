/*
 * Draws the booklet through the base class's helpers for foldable items.
 */
#include "formats/SheetItemFormatBooklet.h"

#include "formats/ItemShapes.h"

namespace jek {

// The width fold stays 0, so code that sets m_folded must set it too, or the fold line lies on the
// left edge.
CSheetItemFormatBooklet::CSheetItemFormatBooklet() {
    m_width = 110;
    m_height = 180;
}

tolv::P<CSheetItemFormatBooklet> CSheetItemFormatBooklet::Create() {
    return tolv::newObject<CSheetItemFormatBooklet>();
}

ItemType CSheetItemFormatBooklet::GetType() const {
    return ItemBooklet;
}

bool CSheetItemFormatBooklet::AddPreview(CGraphicContainer& container, int mode) const {
    AddFoldablePreview(container, LightBrush(mode));
    return true;
}

bool CSheetItemFormatBooklet::AddOutline(CGraphicContainer& container, int) const {
    AddFoldableOutline(container);
    return true;
}

}  // namespace jek
