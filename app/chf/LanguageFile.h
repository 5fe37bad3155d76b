// Language files: chunk files of the type "URESFILE" with a header that names the language and
// the application, and a table of translations.
#pragma once

#include <wx/string.h>

#include <string>

#include "app/chf/LanguageTag.h"
#include "app/chf/StringTable.h"

namespace wxutil {

struct CLanguageFile {
    CLanguageTag tag;
    // "lang": the tag text, the language's own name, the country's own name.
    std::u16string tagText;
    std::u16string nativeLanguageName;
    std::u16string nativeCountryName;
    // "apid": the application id and a second text nobody reads.
    std::u16string applicationId;
    std::u16string applicationInfo;
    // "cmnt"
    std::u16string comment;
    CStringTable table;
};

// Reads the header of the file (language, application, comment). Throws a std::exception when
// the file cannot be opened, is of another type or is cut short.
void ReadLanguageFileHeader(const wxString& path, CLanguageFile& file);
// The header, then the translations of the last "STMP" chunk that holds a "data" table.
void ReadLanguageFile(const wxString& path, CLanguageFile& file);

}  // namespace wxutil
