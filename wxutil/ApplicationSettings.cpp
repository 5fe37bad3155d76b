#include "wxutil/ApplicationSettings.h"

#include <atomic>

namespace jek {

namespace {
std::atomic<const IApplicationSettings*> installedSettings{nullptr};
}

void SetApplicationSettings(const IApplicationSettings* settings) {
    installedSettings.store(settings);
}

const IApplicationSettings* GetApplicationSettings() {
    return installedSettings.load();
}

}  // namespace jek
