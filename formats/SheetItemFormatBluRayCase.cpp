/*
 * Replaces the measures that the DVD case constructor has just set and supplies its own type and
 * label keys, while the drawing is inherited unchanged.
 */
#include "formats/SheetItemFormatBluRayCase.h"

namespace jek {

CSheetItemFormatBluRayCase::CSheetItemFormatBluRayCase() {
    m_width = 270;
    m_height = 150;
    m_widthFold = 10;
}

tolv::P<CSheetItemFormatBluRayCase> CSheetItemFormatBluRayCase::Create() {
    return tolv::newObject<CSheetItemFormatBluRayCase>();
}

ItemType CSheetItemFormatBluRayCase::GetType() const {
    return ItemBluRayCase;
}

const char* CSheetItemFormatBluRayCase::LabelKeyClass() const {
    return "jek.CSheetItemFormatBluRayCase";
}

}  // namespace jek
