// Serves the toolkit texts of the active language file to the toolkit as a catalog of their
// own, asked before the toolkit's catalogs; every other catalog still comes from the files.
#pragma once

#include <wx/arrstr.h>
#include <wx/translation.h>

#include <string>

namespace wxutil {

class CTableTranslationsLoader : public wxFileTranslationsLoader {
public:
    // The domain under which the table's catalog is added.
    static const wxString& Domain();

    // `catalog` is a .mo image; `language` the canonical name the toolkit's translations use.
    CTableTranslationsLoader(std::string catalog, const wxString& language);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    std::string m_catalog;
    wxString m_language;
};

}  // namespace wxutil
