// A log that keeps every entry it is given, for tests of what code logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/Object.h"
#include "foundation/platform/Log.h"

namespace tolv::testing {

class CCaptureLog : public CObject, public ILog {
public:
    struct Entry {
        std::int32_t level;
        std::string category;
        std::string message;
    };
    void setMinLevel(std::int32_t) override {}
    std::int32_t getMinLevel() override { return LevelDebug; }
    void log(std::int32_t level, const String& category, const String& message,
             std::int64_t) override {
        entries.push_back({level, toStdString(category), toStdString(message)});
    }
    std::vector<Entry> entries;
};

}  // namespace tolv::testing
