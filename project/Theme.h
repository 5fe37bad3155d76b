// Themes as projects refer to them: a design a theme put onto an item is remembered by the
// theme's name, the package's file name without folder and extension. The theme manager knows
// the loaded themes by that name.
#pragma once

#include <wx/string.h>

#include <vector>

#include "foundation/core/Object.h"

namespace jek {

class CTheme : public tolv::CObject {
public:
    explicit CTheme(const wxString& name);
    static tolv::P<CTheme> NewInstance(const wxString& name);

    const wxString& GetName() const { return m_name; }

protected:
    ~CTheme() override;

private:
    wxString m_name;
};

class CThemeManager {
public:
    // The process-wide manager, made on first use; it holds no theme until themes are loaded.
    static CThemeManager& GetInstance();

    // The first loaded theme of that name, letter case aside, or none.
    tolv::P<CTheme> FindTheme(const wxString& name) const;
    // Adds a loaded theme at the end.
    void AddTheme(const tolv::P<CTheme>& theme);
    // Takes that very theme out; nothing when it is not held.
    void RemoveTheme(const CTheme* theme);
    std::size_t GetThemeCount() const { return m_themes.size(); }

private:
    CThemeManager() = default;

    std::vector<tolv::P<CTheme>> m_themes;
};

}  // namespace jek
