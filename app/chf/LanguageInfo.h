// What the program shows of one language file: its language, country, names and comment,
// read from the file's header once.
#pragma once

#include <wx/string.h>

#include "app/chf/LanguageTag.h"
#include "foundation/core/Object.h"

namespace wxutil {

class CLanguageInfo : public tolv::CObject {
public:
    // Reads the header of the file; throws what the reader throws.
    explicit CLanguageInfo(const wxString& path);

    const wxString& GetPath() const { return m_path; }
    const wxString& GetApplicationId() const { return m_applicationId; }
    const CLanguageTag& GetTag() const { return m_tag; }
    const wxString& GetTagText() const { return m_tagText; }
    // English names from the ISO tables; empty when a table lacks the code.
    const wxString& GetLanguageName() const { return m_languageName; }
    const wxString& GetCountryName() const { return m_countryName; }
    // The names as the language writes them, from the file.
    const wxString& GetNativeLanguageName() const { return m_nativeLanguageName; }
    const wxString& GetNativeCountryName() const { return m_nativeCountryName; }
    const wxString& GetComment() const { return m_comment; }

private:
    wxString m_path;
    wxString m_applicationId;
    CLanguageTag m_tag;
    wxString m_tagText;
    wxString m_languageName;
    wxString m_countryName;
    wxString m_nativeLanguageName;
    wxString m_nativeCountryName;
    wxString m_comment;
};

}  // namespace wxutil
