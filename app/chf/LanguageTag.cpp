#include "app/chf/LanguageTag.h"

#include <wx/intl.h>

namespace wxutil {

CLanguageTag::CLanguageTag(const std::wstring& text) : m_text(text) {
    if (text.empty()) return;
    size_t begin = 0;
    for (;;) {
        const size_t dash = text.find(L'-', begin);
        m_subtags.push_back(text.substr(begin, dash == std::wstring::npos ? dash : dash - begin));
        if (dash == std::wstring::npos) break;
        begin = dash + 1;
    }
    // A private-use tag names its language in the subtag after the "x".
    if (m_subtags.size() >= 2 && (m_subtags[0] == L"x" || m_subtags[0] == L"X")) {
        m_subtags[0] += L'-' + m_subtags[1];
        m_subtags.erase(m_subtags.begin() + 1);
    }
}

CLanguageTag CLanguageTag::SystemDefault() {
    const int language = wxLocale::GetSystemLanguage();
    wxString name;
    if (language != wxLANGUAGE_UNKNOWN && language != wxLANGUAGE_DEFAULT) {
        name = wxLocale::GetLanguageCanonicalName(language);
    }
    if (name.empty()) return CLanguageTag(L"en-us");
    name.MakeLower();
    name.Replace(wxS("_"), wxS("-"));
    return CLanguageTag(name.ToStdWstring());
}

}  // namespace wxutil
