// The logging interface of the whole library. The log manager (itself a log) passes each entry on
// to the logs registered with it; the text-file log writes entries into a file.
#pragma once

#include <cstdint>

#include "foundation/core/String.h"

namespace tolv {

class ILog : public virtual IBase {
public:
    // Levels; any other value is logged as a level out of range.
    static constexpr std::int32_t LevelDebug = 0;
    static constexpr std::int32_t LevelInfo = 1;
    static constexpr std::int32_t LevelWarning = 2;
    static constexpr std::int32_t LevelError = 3;
    // The time argument of `log` that means "now".
    static constexpr std::int64_t TimeNow = -1;

    // Entries below the minimum level are dropped.
    virtual void setMinLevel(std::int32_t level) = 0;
    virtual std::int32_t getMinLevel() = 0;
    // The time counts milliseconds since 1900-01-01 00:00 on the system clock.
    virtual void log(std::int32_t level, const String& category, const String& message,
                     std::int64_t time) = 0;

    // `log` at each level, at the moment of the call.
    virtual void debug(const String& category, const String& message) {
        log(LevelDebug, category, message, TimeNow);
    }
    virtual void info(const String& category, const String& message) {
        log(LevelInfo, category, message, TimeNow);
    }
    virtual void warning(const String& category, const String& message) {
        log(LevelWarning, category, message, TimeNow);
    }
    virtual void error(const String& category, const String& message) {
        log(LevelError, category, message, TimeNow);
    }
};

}  // namespace tolv
