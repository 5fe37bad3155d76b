// File names as the system holds them: bytes, which need not be UTF-8 (old discs and copied
// archives hold names in Latin-1 and other single-byte encodings). A name is kept as the
// toolkit keeps file names, so that the very bytes come back where the file is opened, and is
// shown as the system shows such names.
#pragma once

#include <wx/string.h>

#include <string>

namespace jek {

// The name as a wxString from which FileNameBytes gives back exactly these bytes: the
// toolkit's file-name conversion (UTF-8, other bytes kept as private characters), as the
// toolkit's own file functions read it.
wxString FileNameFromBytes(const std::string& bytes);
// The bytes of a name made by FileNameFromBytes, or of any other text as the toolkit's
// file-name conversion writes it.
std::string FileNameBytes(const wxString& name);
// The name for people to read: valid UTF-8 as it stands, any other name as the system shows it
// (converted from the file-name encoding the environment names, else with a replacement
// character for each byte that is no text).
wxString DisplayFileName(const std::string& bytes);

}  // namespace jek
