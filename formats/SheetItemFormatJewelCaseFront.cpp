/*
 * Makes the item and names its type; size and drawing are inherited from the slim case insert.
 */
#include "formats/SheetItemFormatJewelCaseFront.h"

namespace jek {

tolv::P<CSheetItemFormatJewelCaseFront> CSheetItemFormatJewelCaseFront::Create() {
    return tolv::newObject<CSheetItemFormatJewelCaseFront>();
}

ItemType CSheetItemFormatJewelCaseFront::GetType() const {
    return ItemJewelCaseFront;
}

}  // namespace jek
