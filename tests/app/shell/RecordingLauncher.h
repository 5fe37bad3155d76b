// A link launcher for tests: keeps every URI that would have been opened, starts nothing, and
// answers as told. Installed for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "wxutil/LinkLauncher.h"

namespace jek::testing {

class RecordingLauncher {
public:
    RecordingLauncher() {
        SetLinkLauncher([this](const std::string& uri) {
            launched.push_back(uri);
            return answer;
        });
    }
    ~RecordingLauncher() { SetLinkLauncher(nullptr); }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    std::vector<std::string> launched;
    bool answer = true;
};

}  // namespace jek::testing
