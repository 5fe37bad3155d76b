/*
 * Runs a copy of the launcher kept under a mutex, or GIO's when that is empty.
 */
#include "wxutil/LinkLauncher.h"

#include <gio/gio.h>

#include <mutex>
#include <utility>

namespace jek {

namespace {

bool LaunchWithDesktop(const std::string& uri) {
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    // A failed launch leaves an error that is ours to free; its reason is dropped.
    if (error) g_error_free(error);
    return launched != FALSE;
}

std::mutex launcherLock;
LinkLauncher installed;

}  // namespace

bool LaunchLink(const std::string& uri) {
    LinkLauncher launcher;
    {
        // Held only for the copy: a launcher calling SetLinkLauncher would otherwise deadlock.
        const std::lock_guard<std::mutex> lock(launcherLock);
        launcher = installed;
    }
    return launcher ? launcher(uri) : LaunchWithDesktop(uri);
}

LinkLauncher SetLinkLauncher(LinkLauncher launcher) {
    const std::lock_guard<std::mutex> lock(launcherLock);
    return std::exchange(installed, std::move(launcher));
}

}  // namespace jek
