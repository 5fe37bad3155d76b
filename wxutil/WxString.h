// The one conversion point between the foundation's strings and the toolkit's: every text that
// crosses between tolv::String and wxString goes through these functions.
#pragma once

#include <wx/string.h>

#include "foundation/core/String.h"

namespace jek {

// The same characters as a wxString; the null string gives an empty wxString.
wxString ToWxString(const tolv::String& text);
// The same characters as a foundation string (never the null string).
tolv::String FromWxString(const wxString& text);
// The translation of the key in the current language as a wxString; the default text when the
// language has none. Never fails.
wxString TranslateToWx(const tolv::String& key, const tolv::String& defaultText);

}  // namespace jek
