// The process-wide log: passes every entry on to the logs registered for its category and to the
// logs registered for all categories.
#pragma once

#include <vector>

#include "foundation/core/Mutex.h"
#include "foundation/core/SimpleHashTable.h"
#include "foundation/platform/Log.h"

namespace tolv {

class ILogManager : public virtual ILog {
public:
    // A null category (not the empty one) registers the log for every category. The manager
    // holds a reference to the log.
    virtual void addLog(const String& category, ILog* log) = 0;
    // Removes one registration of this very log under the category.
    virtual void removeLog(const String& category, ILog* log) = 0;

    // Set while the core package is loaded.
    static P<ILogManager> global;
};

// An entry at or above the manager's minimum level (information at first) goes to the logs of
// its category, the first registered first and then the others from the newest on, and then to
// the logs for all categories, the newest first; what the logs' own minimum levels say is up to
// them. Entries are passed on under the manager's lock, so log writes never interleave. A log
// that fails does not keep the entry from the other logs, and its error does not reach the code
// that logs: logging never breaks the caller.
class CLogManager : public CObject, public ILogManager {
public:
    CLogManager();
    ~CLogManager() override;
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    void addLog(const String& category, ILog* log) override;
    void removeLog(const String& category, ILog* log) override;
    void setMinLevel(std::int32_t level) override;
    std::int32_t getMinLevel() override;
    void log(std::int32_t level, const String& category, const String& message,
             std::int64_t time) override;

    // The logs of a category, or of every entry, in the order they are given the entries.
    using LogList = std::vector<P<ILog>>;

private:
    P<IMutex> m_mutex;
    TSimpleHashTable<String, LogList> m_logsByCategory;
    LogList m_logsForAll;
    std::int32_t m_minLevel = LevelInfo;
};

}  // namespace tolv
