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

bool CSheetItemFormatSlimCase::AddPreview(CGraphicContainer& container, int mode) const {
    AddRectangle(container, *wxBLACK_PEN, DarkBrush(mode), 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
    AddOverlapFrame(container);
    return true;
}

bool CSheetItemFormatSlimCase::AddOutline(CGraphicContainer& container, int) const {
    AddRectangle(container, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH, 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
    return true;
}

}  // namespace jek
