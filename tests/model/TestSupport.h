// Helpers shared by the model's and the application's suites: toolkit text as UTF-8 for
// comparisons, a unit setting the test chooses, and a translation table installed for the length
// of one test.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>

#include "foundation/core/StringLocalizer.h"
#include "wxutil/ApplicationSettings.h"

namespace jek::testing {

inline std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str().data());
}

// Installs itself as the application settings while it lives.
class ScopedUnitSetting : public IApplicationSettings {
public:
    explicit ScopedUnitSetting(std::int32_t unit)
        : m_unit(unit), m_previous(GetApplicationSettings()) {
        SetApplicationSettings(this);
    }
    ~ScopedUnitSetting() { SetApplicationSettings(m_previous); }
    ScopedUnitSetting(const ScopedUnitSetting&) = delete;
    ScopedUnitSetting& operator=(const ScopedUnitSetting&) = delete;

    std::int32_t GetUnitSetting() const override { return m_unit; }

private:
    std::int32_t m_unit;
    IApplicationSettings* m_previous;
};

// Makes a translation table the process-wide one while it lives.
class ScopedTranslations {
public:
    ScopedTranslations() : m_previous(tolv::IStringLocalizer::global.get()) {
        m_table = tolv::newObject<tolv::CStringLocalizer>();
        tolv::IStringLocalizer::global = m_table;
    }
    ~ScopedTranslations() { tolv::IStringLocalizer::global = m_previous; }
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;

    void Set(const tolv::String& key, const tolv::String& text) { m_table->setString(key, text); }

private:
    tolv::P<tolv::IStringLocalizer> m_previous;
    tolv::P<tolv::CStringLocalizer> m_table;
};

}  // namespace jek::testing
