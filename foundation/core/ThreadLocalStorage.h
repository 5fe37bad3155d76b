// Thread-local storage: any number of logical slots of (int, object) cells carried on one
// operating-system thread-local key. A thread's cells are freed when the thread ends.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Mutex.h"

namespace tolv {

// One operating-system thread-local pointer.
class ISimpleThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(void* value) = 0;
    virtual void* getValue() const = 0;
};

class IThreadLocalStorage : public virtual IBase {
public:
    virtual void setValue(std::int32_t value) = 0;
    virtual std::int32_t getValue() const = 0;
    virtual void setObject(IBase* object) = 0;
    virtual P<IBase> getObject() const = 0;
};

namespace win32 {

class CNativeThreadLocalStorage : public CObject, public ISimpleThreadLocalStorage {
public:
    // `onThreadExit` runs with the thread's value when a thread that set one ends.
    explicit CNativeThreadLocalStorage(void (*onThreadExit)(void*) = nullptr);
    ~CNativeThreadLocalStorage() override;

    void setValue(void* value) override;
    void* getValue() const override;

private:
    pthread_key_t m_key;
};

}  // namespace win32

class CThreadLocalStorageManager : public CObject {
public:
    struct Cell {
        std::int32_t value = 0;
        P<IBase> object;
    };
    struct ThreadRecord {
        pid_t threadId = 0;
        std::vector<Cell> cells;  // capacity = cells.size()
    };

    CThreadLocalStorageManager();
    ~CThreadLocalStorageManager() override;

    static P<CThreadLocalStorageManager>& getInstance();

    std::int32_t allocateSlot();
    void freeSlot(std::int32_t slot);
    // The calling thread's record, created or grown so that `slot` lies inside it.
    ThreadRecord* getThreadRecord(std::int32_t slot);
    // Unlinks and frees the record of that thread (-1: the calling thread).
    void removeThreadRecord(pid_t threadId);

    // Writes the calling thread's cell of a slot, creating or growing its record.
    void writeValue(std::int32_t slot, std::int32_t value);
    // Answers the object the cell held before, so the caller releases it outside the lock.
    P<IBase> writeObject(std::int32_t slot, IBase* object);
    // Reads the calling thread's cell of a slot; 0 and null when the thread has none.
    std::int32_t readValue(std::int32_t slot);
    P<IBase> readObject(std::int32_t slot);

    // For tests and diagnostics.
    std::int32_t getSlotCount();
    bool isMarkedFree(std::int32_t slot);

private:
    static void threadEnded(void* record);
    void unlinkAndFree(ThreadRecord* record);
    // Takes the record out of the list; the caller frees it.
    std::unique_ptr<ThreadRecord> unlink(ThreadRecord* record);

    P<ISimpleThreadLocalStorage> m_nativeStorage;
    P<IMutex> m_mutex;
    std::vector<std::unique_ptr<ThreadRecord>> m_threadRecords;
    std::int32_t m_slotCount = 0;
    std::vector<std::uint8_t> m_freeMap;
};

// One logical thread-local slot.
class CThreadLocalStorage : public CObject, public IThreadLocalStorage {
public:
    CThreadLocalStorage();
    ~CThreadLocalStorage() override;

    void setValue(std::int32_t value) override;
    std::int32_t getValue() const override;
    void setObject(IBase* object) override;
    P<IBase> getObject() const override;

    std::int32_t getSlot() const { return m_slot; }

private:
    P<CThreadLocalStorageManager> m_manager;
    std::int32_t m_slot;
};

}  // namespace tolv
