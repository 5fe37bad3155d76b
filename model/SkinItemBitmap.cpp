/*
 * Composes the name in one function that the lookup also calls, so both agree on which picture an
 * area has.
 */
#include "model/SkinItemBitmap.h"

#include "model/Enumerations.h"
#include "wxutil/SkinServices.h"

namespace jek {

wxString SkinItemBitmapName(int itemType, const wxString& area) {
    return ItemTypeToXml(itemType) + wxS(",") + area + wxS(".png");
}

const wxBitmap* SkinItemBitmap(int itemType, const wxString& area) {
    return SkinBitmap(SkinItemBitmapName(itemType, area));
}

}  // namespace jek
