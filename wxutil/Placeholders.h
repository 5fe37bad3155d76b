// Named placeholders in message texts: a key between percent signs, such as "%FILENAME%".
// Keys are given without the percent signs and matched exactly, case included.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace jek {

// Replaces every "%key%" by the value, searching on after each inserted value (so a value that
// holds the placeholder is not replaced again). True when at least one was replaced.
bool ReplaceKey(wxString& text, const wxString& key, const wxString& value);
bool ReplaceKeyInt(wxString& text, const wxString& key, std::int32_t value);
// A copy of the text with the key replaced.
wxString SubstKey(const wxString& text, const wxString& key, const wxString& value);
// A copy with the first key replaced, then the second in that result.
wxString SubstKeys(const wxString& text, const wxString& key1, const wxString& value1,
                   const wxString& key2, const wxString& value2);

}  // namespace jek
