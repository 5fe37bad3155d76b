// The one application object of the process: created on first use, it holds the application's
// settings and offers the small services the whole program uses. This is its settings slice:
// the unit in which lengths are shown and the remembered folders of the file dialogs, both kept
// in the configuration it is given.
#pragma once

#include <wx/filename.h>

#include <cstdint>
#include <memory>

#include "foundation/core/Object.h"
#include "model/ApplicationSettings.h"

class wxConfigBase;

namespace jek {

class CZindarexApp : public tolv::CObject, public IApplicationSettings {
public:
    // The holder of the process-wide instance, which is created on the first call and installs
    // itself as the settings the model reads.
    static tolv::P<CZindarexApp>& GetInstance();
    static tolv::P<CZindarexApp> NewInstance();

    // The measurement system: 0 unknown, 1 metric, 2 US. It is also the unit setting through
    // which lengths are shown (1 centimetres, 2 inches, anything else millimetres).
    std::int32_t GetMeasurementSystem() const { return m_measurementSystem; }
    void SetMeasurementSystem(std::int32_t system) { m_measurementSystem = system; }
    std::int32_t GetUnitSetting() const override { return m_measurementSystem; }

    // The configuration in use, or null. The first form leaves ownership with the caller, who
    // keeps it alive while it is set; the second hands it over.
    wxConfigBase* GetConfig() const { return m_config; }
    void SetConfig(wxConfigBase* config);
    void SetConfig(std::unique_ptr<wxConfigBase> config);

    // The folder a file dialog of that kind (LoadMode) starts in: the configuration value of
    // the mode's name in "/default-pathes"; empty when there is none.
    wxFileName GetDefaultPath(std::int32_t mode) const;
    // Remembers the folder's full path under the same value.
    void SetDefaultPath(std::int32_t mode, const wxFileName& folder);

protected:
    CZindarexApp();
    ~CZindarexApp() override;

private:
    std::int32_t m_measurementSystem = 0;
    wxConfigBase* m_config = nullptr;
    std::unique_ptr<wxConfigBase> m_ownedConfig;
};

}  // namespace jek
