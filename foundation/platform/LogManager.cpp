#include "foundation/platform/LogManager.h"

#include <exception>
#include <utility>
#include <vector>

namespace tolv {

P<ILogManager> ILogManager::global;

CLogManager::CLogManager() : m_mutex(win32::CMutexImpl::create()), m_logsByCategory(0.8, 2.0) {}

void CLogManager::deleteList(LogList* list) noexcept {
    while (list) delete std::exchange(list, list->next);
}

CLogManager::~CLogManager() {
    for (TSimpleHashTable<String, LogList*>::Cursor cursor(m_logsByCategory); cursor.current();
         cursor.step()) {
        deleteList(cursor.current()->value);
    }
    deleteList(m_logsForAll);
}

void CLogManager::addLog(const String& category, ILog* log) {
    CMutexLock lock(m_mutex.get());
    if (category->isNull()) {
        m_logsForAll = new LogList{P<ILog>(log), m_logsForAll};
        return;
    }
    LogList* first = nullptr;
    if (m_logsByCategory.get(category, first)) {
        // The first registration stays first; the table keeps pointing at it.
        first->next = new LogList{P<ILog>(log), first->next};
    } else {
        LogList* node = new LogList{P<ILog>(log), nullptr};
        try {
            m_logsByCategory.set(category, node);
        } catch (...) {
            delete node;
            throw;
        }
    }
}

void CLogManager::removeLog(const String& category, ILog* log) {
    CMutexLock lock(m_mutex.get());
    const bool forAll = category->isNull();
    LogList* first = m_logsForAll;
    if (!forAll && !m_logsByCategory.get(category, first)) return;
    LogList* head = first;
    LogList** link = &head;
    while (*link && (*link)->log.get() != log) link = &(*link)->next;
    LogList* node = *link;
    if (!node) return;
    *link = node->next;
    if (forAll) {
        m_logsForAll = head;
    } else if (head != first) {
        // The category's first node went: the entry moves on to the next one, or goes.
        if (head) {
            m_logsByCategory.set(category, head);
        } else {
            m_logsByCategory.remove(category);
        }
    }
    // Releasing the log may reach back into the manager; the lists are consistent by now.
    delete node;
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
    std::vector<P<ILog>> logs;
    LogList* first = nullptr;
    if (!category->isNull() && m_logsByCategory.get(category, first)) {
        for (LogList* node = first; node; node = node->next) logs.push_back(node->log);
    }
    for (LogList* node = m_logsForAll; node; node = node->next) logs.push_back(node->log);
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
