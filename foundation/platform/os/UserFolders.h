// The user's folders as the XDG base-directory and user-directory conventions name them, and the
// other facts of the user and the program that paths are made from. Each lookup reads the
// environment afresh, so a changed variable counts from the next call on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/platform/os/Layer.h"
#include "foundation/platform/os/Result.h"

namespace tolv::os {

// $HOME, or the home folder of the user's account entry when HOME is unset or empty.
std::string homeFolder();

// $XDG_DATA_HOME and $XDG_CONFIG_HOME when they hold absolute paths (the convention ignores
// relative ones); otherwise ~/.local/share and ~/.config.
std::string dataHome();
std::string configHome();

// A folder of user-dirs.dirs in the configuration folder: `name` is the middle of the variable,
// as "DESKTOP" in XDG_DESKTOP_DIR. No value when the file or the entry is missing, or when the
// entry is neither an absolute path nor one starting with $HOME; a failure when the file is
// there but cannot be read.
Result<std::optional<std::string>> userDirectory(const char* name);

// $TMPDIR when it holds an absolute path, otherwise /tmp.
std::string temporaryFolder();

// The login name of the effective user.
Result<std::string> userName();

// The path of the running program.
Result<std::string> executablePath();

}  // namespace tolv::os
