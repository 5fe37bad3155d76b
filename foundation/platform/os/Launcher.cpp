#include "foundation/platform/os/Launcher.h"

#include <gio/gio.h>

#include <atomic>

namespace tolv::os {

namespace {

bool launchWithDesktop(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    return launched;
}

std::atomic<LaunchFunction> installedLauncher{&launchWithDesktop};

}  // namespace

bool launchDefaultApplication(const std::string& uri) {
    return installedLauncher.load(std::memory_order_acquire)(uri);
}

LaunchFunction setLauncher(LaunchFunction launcher) {
    return installedLauncher.exchange(launcher ? launcher : &launchWithDesktop,
                                      std::memory_order_acq_rel);
}

std::string fileURIOfPath(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return std::string();
    std::string text(uri);
    g_free(uri);
    return text;
}

}  // namespace tolv::os
