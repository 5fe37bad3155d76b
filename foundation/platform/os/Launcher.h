// Opening a document or a web address with the application the desktop has chosen for it.
#pragma once

#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// Hands an absolute URI (a "file" URI or a web address) to the desktop's handler for its type;
// a failure when none could be started. No shell and no command line is involved.
using LaunchFunction = Result<void> (*)(const std::string& uri);

// Opens the URI through the installed launcher.
Result<void> launchDefaultApplication(const std::string& uri);

// Installs the launcher that `launchDefaultApplication` uses, so that tests can see what would
// be opened without starting anything; null puts the desktop's launcher back. Answers the
// launcher installed before.
LaunchFunction setLauncher(LaunchFunction launcher);

// The "file" URI of an absolute path, every byte that needs it escaped; a relative path fails
// with ErrorInvalidParameter.
Result<std::string> fileURIOfPath(const std::string& path);

}  // namespace tolv::os
