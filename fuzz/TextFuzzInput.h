// The fuzz input as text the way typed text and language files reach the program: UTF-8, or
// Latin-1 when the bytes are not UTF-8, so that every input arrives as some text.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>

inline wxString InputText(const std::uint8_t* data, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    wxString text = wxString::FromUTF8(chars, size);
    if (text.empty() && size > 0) text = wxString(chars, wxConvISO8859_1, size);
    return text;
}
