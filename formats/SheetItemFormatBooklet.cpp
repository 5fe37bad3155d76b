#include "formats/SheetItemFormatBooklet.h"

#include "formats/ItemShapes.h"

namespace jek {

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
    AddRectangle(container, *wxBLACK_PEN, LightBrush(mode), 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
    AddOverlapFrame(container);
    return true;
}

bool CSheetItemFormatBooklet::AddOutline(CGraphicContainer& container, int) const {
    AddRectangle(container, *wxBLACK_PEN, *wxTRANSPARENT_BRUSH, 0, 0, m_width, m_height);
    if (m_folded) AddFoldLine(container, m_widthFold, m_height);
    return true;
}

}  // namespace jek
