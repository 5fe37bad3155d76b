// The skin's pictures of sheet-item areas ("spine" of a DVD case) are named after the item type's
// XML name, which the skin services below the model do not know.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

namespace jek {

// The file name of one area's picture: the item type's XML name, ",", the area and ".png".
wxString SkinItemBitmapName(int itemType, const wxString& area);

// The installed skin's picture of that name; null without a skin or when the skin has none.
const wxBitmap* SkinItemBitmap(int itemType, const wxString& area);

}  // namespace jek
