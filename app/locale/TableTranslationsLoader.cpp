/*
 * Answers one domain from a catalog image held in memory and passes the others to the file loader.
 * Both overrides test the domain the same way, so the language offered and the catalog loaded
 * belong together.
 */
#include "app/locale/TableTranslationsLoader.h"

#include <utility>

namespace wxutil {

const wxString& CTableTranslationsLoader::Domain() {
    static const wxString domain(wxS("zindarex-language-file"));
    return domain;
}

CTableTranslationsLoader::CTableTranslationsLoader(std::string catalog, const wxString& language)
    : m_catalog(std::move(catalog)), m_language(language) {}

wxMsgCatalog* CTableTranslationsLoader::LoadCatalog(const wxString& domain,
                                                    const wxString& language) {
    // The buffer made below borrows the bytes of m_catalog, which must stay unchanged while the
    // toolkit reads them.
    if (domain != Domain()) return wxFileTranslationsLoader::LoadCatalog(domain, language);
    // The table is the language's whatever name the toolkit asks under.
    return wxMsgCatalog::CreateFromData(
        wxScopedCharBuffer::CreateNonOwned(m_catalog.data(), m_catalog.size()), domain);
}

wxArrayString CTableTranslationsLoader::GetAvailableTranslations(const wxString& domain) const {
    if (domain != Domain()) return wxFileTranslationsLoader::GetAvailableTranslations(domain);
    wxArrayString languages;
    languages.push_back(m_language);
    return languages;
}

}  // namespace wxutil
