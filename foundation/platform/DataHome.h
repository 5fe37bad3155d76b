// The user's data folder of the XDG layout, for the layers above that keep their files there.
#pragma once

#include <string>

namespace tolv {

// $XDG_DATA_HOME when it holds an absolute path, otherwise ~/.local/share, ~ being $HOME (the
// account's home only when HOME is unset or empty): the environment's bytes as they stand,
// whatever letters they hold, found as the settings file's folder is found. Read afresh on each
// call.
std::string userDataHome();

}  // namespace tolv
