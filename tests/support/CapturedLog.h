// A log for tests: installed as the process-wide log manager's only log while it lives, it keeps
// the messages of warning level and above; the previous manager comes back afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/platform/LogManager.h"

namespace jek::testing {

class CCapturedLog : public tolv::CObject, public tolv::ILog {
public:
    void setMinLevel(std::int32_t) override {}
    std::int32_t getMinLevel() override { return LevelDebug; }
    void log(std::int32_t level, const tolv::String&, const tolv::String& message,
             std::int64_t) override {
        if (level >= LevelWarning) messages.push_back(tolv::toStdString(message));
    }
    std::vector<std::string> messages;
};

// Captures the warnings logged during its life.
class CLogCapture {
public:
    CLogCapture()
        : m_previous(tolv::ILogManager::global), m_log(tolv::newObject<CCapturedLog>()) {
        tolv::ILogManager::global = tolv::newObject<tolv::CLogManager>();
        tolv::ILogManager::global->addLog(tolv::String(), m_log.get());
    }
    ~CLogCapture() { tolv::ILogManager::global = m_previous; }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return m_log->messages; }

private:
    tolv::P<tolv::ILogManager> m_previous;
    tolv::P<CCapturedLog> m_log;
};

}  // namespace jek::testing
