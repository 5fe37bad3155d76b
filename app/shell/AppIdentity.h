// The names under which the program shows and stores itself.
#pragma once

#include <wx/string.h>

namespace jek {

inline const wxString ApplicationName = wxS("Quoravel Vellumor");
inline const wxString VendorName = wxS("Quoravel");
inline const wxString ApplicationVersion = wxS("1.01");
// The configuration's key below the user's and the machine's roots.
inline const wxString RegistryKey = wxS("Software\\Quoravel\\Quoravel Vellumor");

}  // namespace jek
