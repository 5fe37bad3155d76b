/*
 * Answers toolkit text lookups by handing them to the locale manager's single instance.
 */
#include "app/locale/Locale.h"

#include "app/locale/LocaleManager.h"

namespace wxutil {

const wxString& CLocale::GetString(const wxString& source, const wxString& domain) const {
    return CLocaleManager::GetInstance()->LookupToolkitText(source, domain);
}

}  // namespace wxutil
