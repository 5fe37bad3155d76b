// The values of the small configuration files of the system (os-release, user-dirs.dirs), which
// are written as shell assignments: NAME="text", NAME='text' or NAME=text.
#pragma once

#include <string>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

// The value without its quotes: inside double quotes a backslash takes the next character as it
// is; single quotes take everything as it is; a bare value is kept whole.
inline std::string unquotedValue(const std::string& value) {
    if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
    const char quote = value[0];
    std::string text;
    for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size()) ++i;
        text += value[i];
    }
    return text;
}

}  // namespace tolv::os
