// The small sans font in which a view writes its rulers, hint line and message.
#pragma once

#include <wx/font.h>

namespace jek {

inline wxFont ViewFont() {
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxS("Arial"));
}

}  // namespace jek
