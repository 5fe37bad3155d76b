/*
 * Creates the application object, installs it as the settings object, and reads and writes dialog
 * folders through the configuration set last. Without a configuration, folder reads give an empty
 * name and writes are dropped.
 */
#include "app/ZindarexApp.h"

#include <wx/config.h>

#include <utility>

#include "foundation/core/Singleton.h"
#include "model/Enumerations.h"

namespace jek {

namespace {

struct ZindarexAppTag {};

const wxString defaultPathsGroup = wxS("/default-pathes");

}  // namespace

tolv::P<CZindarexApp>& CZindarexApp::GetInstance() {
    return tolv::InitStaticSingleton<ZindarexAppTag, CZindarexApp>([] { return NewInstance(); });
}

tolv::P<CZindarexApp> CZindarexApp::NewInstance() {
    tolv::P<CZindarexApp> app(new CZindarexApp(), tolv::adopt);
    SetApplicationSettings(app.get());
    return app;
}

CZindarexApp::CZindarexApp() = default;

CZindarexApp::~CZindarexApp() {
    // Another instance may have been installed since, and its registration must survive this one's
    // end.
    if (GetApplicationSettings() == this) SetApplicationSettings(nullptr);
}

void CZindarexApp::SetConfig(wxConfigBase* config) {
    m_config = config;
    m_ownedConfig.reset();
}

void CZindarexApp::SetConfig(std::unique_ptr<wxConfigBase> config) {
    // The pointer is taken before the move, which empties the argument and destroys a
    // configuration owned until then.
    m_config = config.get();
    m_ownedConfig = std::move(config);
}

wxFileName CZindarexApp::GetDefaultPath(std::int32_t mode) const {
    if (!m_config) return wxFileName();
    // The current group stays changed after the call, so later relative keys resolve there.
    m_config->SetPath(defaultPathsGroup);
    return wxFileName(m_config->Read(LoadModeToXml(mode), wxEmptyString));
}

void CZindarexApp::SetDefaultPath(std::int32_t mode, const wxFileName& folder) {
    if (!m_config) return;
    m_config->SetPath(defaultPathsGroup);
    m_config->Write(LoadModeToXml(mode), folder.GetFullPath());
}

}  // namespace jek
