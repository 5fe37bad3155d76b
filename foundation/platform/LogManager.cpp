#include "foundation/platform/LogManager.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace tolv {

P<ILogManager> ILogManager::global;

CLogManager::CLogManager() : m_mutex(win32::CMutexImpl::create()), m_logsByCategory(0.8, 2.0) {}

CLogManager::~CLogManager() = default;

void CLogManager::addLog(const String& category, ILog* log) {
    CMutexLock lock(m_mutex.get());
    // A log for every entry goes first; one of a category goes right after the category's first,
    // which stays first.
    if (category->isNull()) {
        m_logsForAll.insert(m_logsForAll.begin(), P<ILog>(log));
    } else if (auto* entry = m_logsByCategory.find(category)) {
        entry->value.insert(entry->value.begin() + 1, P<ILog>(log));
    } else {
        m_logsByCategory.set(category, LogList{P<ILog>(log)});
    }
}

void CLogManager::removeLog(const String& category, ILog* log) {
    // Releasing the log may reach back into the manager: that happens once the lists are
    // consistent and the lock is given up.
    P<ILog> removed;
    CMutexLock lock(m_mutex.get());
    auto* entry = category->isNull() ? nullptr : m_logsByCategory.find(category);
    if (!category->isNull() && !entry) return;
    LogList& logs = entry ? entry->value : m_logsForAll;
    const auto found =
        std::find_if(logs.begin(), logs.end(), [&](const P<ILog>& p) { return p.get() == log; });
    if (found == logs.end()) return;
    removed = std::move(*found);
    logs.erase(found);
    if (entry && logs.empty()) m_logsByCategory.remove(category);
}

void CLogManager::setMinLevel(std::int32_t level) {
    CMutexLock lock(m_mutex.get());
    m_minLevel = level;
}

std::int32_t CLogManager::getMinLevel() {
    CMutexLock lock(m_mutex.get());
    return m_minLevel;
}

void CLogManager::log(std::int32_t level, const String& category, const String& message,
                      std::int64_t time) {
    CMutexLock lock(m_mutex.get());
    if (level < m_minLevel) return;
    // The logs are taken first, each with a reference: a log that removes itself or another
    // while it writes does not pull a node from under the walk.
    LogList logs;
    if (!category->isNull()) {
        if (const auto* entry = m_logsByCategory.find(category)) logs = entry->value;
    }
    logs.insert(logs.end(), m_logsForAll.begin(), m_logsForAll.end());
    for (const P<ILog>& target : logs) {
        try {
            target->log(level, category, message, time);
        } catch (const std::exception&) {
            // The failing log keeps its own account of the failure; the others still get the
            // entry, and the caller goes on.
        }
    }
}

}  // namespace tolv
