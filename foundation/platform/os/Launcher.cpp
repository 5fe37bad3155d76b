/*
 * Opens a URI through an atomic function pointer that starts at the GIO launcher and can be
 * swapped at run time, and turns absolute paths into file URIs. GIO errors come back as platform
 * codes.
 */
#include "foundation/platform/os/Launcher.h"

#include <gio/gio.h>

#include <atomic>

#include "foundation/platform/os/GObjectPtr.h"

namespace tolv::os {

namespace {

Result<void> launchWithDesktop(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    // Frees the error on both returns, yet the raw pointer stays readable until the function ends.
    const GErrorPtr owned(error);
    if (launched) return {};
    return failure(systemCodeOfGioError(error ? error->code : G_IO_ERROR_FAILED));
}

std::atomic<LaunchFunction> installedLauncher{&launchWithDesktop};

}  // namespace

Result<void> launchDefaultApplication(const std::string& uri) {
    return installedLauncher.load(std::memory_order_acquire)(uri);
}

LaunchFunction setLauncher(LaunchFunction launcher) {
    return installedLauncher.exchange(launcher ? launcher : &launchWithDesktop,
                                      std::memory_order_acq_rel);
}

Result<std::string> fileURIOfPath(const std::string& path) {
    const GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    if (!uri) return failure(ErrorInvalidParameter);
    return std::string(uri.get());
}

}  // namespace tolv::os
