/*
 * Reads one language file's header, converts its texts to wxString and looks up the English names
 * by the first two subtags of the tag.
 */
#include "app/chf/LanguageInfo.h"

#include "app/chf/CountedString.h"
#include "app/chf/IsoTables.h"
#include "app/chf/LanguageFile.h"

namespace wxutil {

CLanguageInfo::CLanguageInfo(const wxString& path) : m_path(path) {
    CLanguageFile file;
    ReadLanguageFileHeader(path, file);
    m_tag = file.tag;
    m_tagText = ToWxString(file.tagText);
    m_nativeLanguageName = ToWxString(file.nativeLanguageName);
    m_nativeCountryName = ToWxString(file.nativeCountryName);
    m_comment = ToWxString(file.comment);
    m_applicationId = ToWxString(file.applicationId);
    // GetSubtag() throws on a missing index, hence the count checks: an empty tag leaves both
    // English names empty, and a lone "de" leaves the country name empty.
    if (m_tag.GetCount() >= 1) {
        const wxString code(m_tag.GetSubtag(0));
        m_languageName = wxString::FromUTF8(FindLanguageName(code.ToAscii().data()));
    }
    if (m_tag.GetCount() >= 2) {
        const wxString code(m_tag.GetSubtag(1));
        m_countryName = wxString::FromUTF8(FindCountryName(code.ToAscii().data()));
    }
}

}  // namespace wxutil
