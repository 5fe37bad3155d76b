#include "project/Theme.h"

#include <algorithm>

namespace jek {

CTheme::CTheme(const wxString& name) : m_name(name) {}
CTheme::~CTheme() = default;

tolv::P<CTheme> CTheme::NewInstance(const wxString& name) {
    return tolv::newObject<CTheme>(name);
}

CThemeManager& CThemeManager::GetInstance() {
    static CThemeManager manager;
    return manager;
}

tolv::P<CTheme> CThemeManager::FindTheme(const wxString& name) const {
    for (const tolv::P<CTheme>& theme : m_themes) {
        if (theme->GetName().CmpNoCase(name) == 0) return theme;
    }
    return tolv::P<CTheme>();
}

void CThemeManager::AddTheme(const tolv::P<CTheme>& theme) {
    if (theme) m_themes.push_back(theme);
}

void CThemeManager::RemoveTheme(const CTheme* theme) {
    std::erase_if(m_themes, [theme](const tolv::P<CTheme>& held) { return held.get() == theme; });
}

}  // namespace jek
