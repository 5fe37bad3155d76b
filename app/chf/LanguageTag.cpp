#include "app/chf/LanguageTag.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/utils.h>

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

namespace {

// de_DE.UTF-8@euro gives de_DE.
wxString WithoutCodeset(const wxString& locale) {
    return locale.BeforeFirst('.').BeforeFirst('@');
}

// The toolkit's description of a locale name; none for the plain C locale or a name the
// toolkit does not know.
const wxLanguageInfo* KnownLanguage(const wxString& locale) {
    const wxString name = WithoutCodeset(locale);
    if (name.empty() || name == wxS("C") || name == wxS("POSIX")) return nullptr;
    return wxLocale::FindLanguageInfo(name);
}

}  // namespace

CLanguageTag CLanguageTag::SystemDefault() {
    // The language of messages, in the order the C library and gettext read it. The
    // toolkit's own answer looks at the character-type locale only, and only at an installed
    // one.
    wxString locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (wxGetEnv(name, &locale) && !locale.empty()) break;
        locale.clear();
    }
    const wxString plain = WithoutCodeset(locale);
    const wxLanguageInfo* language = nullptr;
    if (!plain.empty() && plain != wxS("C") && plain != wxS("POSIX")) {
        // LANGUAGE lists preferences, but counts only where a locale other than C is set.
        wxString preferences;
        if (wxGetEnv(wxS("LANGUAGE"), &preferences)) {
            for (const wxString& preference : wxSplit(preferences, ':', '\0')) {
                language = KnownLanguage(preference);
                if (language) break;
            }
        }
        if (!language) language = KnownLanguage(locale);
    }
    if (!language || language->CanonicalName.empty()) return CLanguageTag(L"en-us");
    wxString name = language->CanonicalName.Lower();
    name.Replace(wxS("_"), wxS("-"));
    return CLanguageTag(name.ToStdWstring());
}

}  // namespace wxutil
