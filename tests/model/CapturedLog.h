// Makes a capturing log the global log for the scope of the object, for tests of what is logged.
#pragma once

#include "foundation/platform/LogManager.h"
#include "tests/foundation/platform/CaptureLog.h"

namespace jek::testing {

class CapturedLog {
public:
    CapturedLog() : m_previous(tolv::ILogManager::global) {
        const tolv::P<tolv::CLogManager> manager = tolv::newObject<tolv::CLogManager>();
        manager->addLog(tolv::String(), capture.get());
        tolv::ILogManager::global = manager;
    }
    ~CapturedLog() { tolv::ILogManager::global = m_previous; }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const tolv::P<tolv::testing::CCaptureLog> capture =
        tolv::newObject<tolv::testing::CCaptureLog>();

private:
    tolv::P<tolv::ILogManager> m_previous;
};

}  // namespace jek::testing
