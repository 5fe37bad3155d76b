/*
 * Gives each logical slot a separate integer and object per thread, while using only one pthread
 * key. The key holds a pointer to the calling thread's record, whose cells are indexed by slot
 * number. The manager's list owns the records, and one mutex guards the list, the cells and the
 * slot bookkeeping. A slot object takes a number from the manager when built, passes its reads and
 * writes through it, and returns the number when destroyed. Writes create or grow the record;
 * reads never do.
 */
#include "foundation/core/ThreadLocalStorage.h"

#include <unistd.h>

#include <algorithm>

#include "foundation/core/Singleton.h"

namespace tolv {

namespace win32 {

CNativeThreadLocalStorage::CNativeThreadLocalStorage(void (*onThreadExit)(void*)) {
    // pthreads calls onThreadExit only on threads whose value is not null, and resets that value
    // to null beforehand.
    pthread_key_create(&m_key, onThreadExit);
}

CNativeThreadLocalStorage::~CNativeThreadLocalStorage() {
    // Deleting the key runs no exit callbacks for values that threads still hold.
    pthread_key_delete(m_key);
}

void CNativeThreadLocalStorage::setValue(void* value) {
    pthread_setspecific(m_key, value);
}

void* CNativeThreadLocalStorage::getValue() const {
    return pthread_getspecific(m_key);
}

}  // namespace win32

namespace {
struct ManagerTag {};
}  // namespace

CThreadLocalStorageManager::CThreadLocalStorageManager()
    : m_nativeStorage(newObject<win32::CNativeThreadLocalStorage>(&threadEnded)),
      m_mutex(win32::CMutexImpl::create()) {}

CThreadLocalStorageManager::~CThreadLocalStorageManager() = default;

P<CThreadLocalStorageManager>& CThreadLocalStorageManager::getInstance() {
    return InitStaticSingleton<ManagerTag, CThreadLocalStorageManager>(
        [] { return newObject<CThreadLocalStorageManager>(); });
}

// Runs on a thread that ends with a record: the record goes with its thread.
void CThreadLocalStorageManager::threadEnded(void* record) {
    // A record no longer in the list is left alone, because unlink searches by address before
    // anything is freed.
    getInstance()->unlinkAndFree(static_cast<ThreadRecord*>(record));
}

std::unique_ptr<CThreadLocalStorageManager::ThreadRecord> CThreadLocalStorageManager::unlink(
    ThreadRecord* record) {
    const auto found = std::find_if(m_threadRecords.begin(), m_threadRecords.end(),
                                    [&](const auto& owned) { return owned.get() == record; });
    if (found == m_threadRecords.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy the record along with
    // its list entry.
    std::unique_ptr<ThreadRecord> owned = std::move(*found);
    m_threadRecords.erase(found);
    return owned;
}

void CThreadLocalStorageManager::unlinkAndFree(ThreadRecord* record) {
    CMutexLock lock(m_mutex);
    // The returned owner is a temporary, so the record and its cells are destroyed at this
    // statement's end, with the lock still held.
    unlink(record);
}

std::int32_t CThreadLocalStorageManager::allocateSlot() {
    CMutexLock lock(m_mutex);
    // Numbers come only from the top: a slot freed in the middle is not handed out until freeSlot
    // has lowered the count past it.
    return m_slotCount++;
}

void CThreadLocalStorageManager::freeSlot(std::int32_t slot) {
    CMutexLock lock(m_mutex);
    if (slot < 0 || slot >= m_slotCount) return;
    for (const std::unique_ptr<ThreadRecord>& record : m_threadRecords) {
        if (static_cast<std::size_t>(slot) < record->cells.size()) {
            // Resetting the cell in each record that reaches this slot lets a later owner of the
            // number start with 0 and null.
            record->cells[slot] = Cell{};
        }
    }
    if (slot == m_slotCount - 1) {
        // With slots 0, 1 and 2, freeing 1 only marks it. Freeing 2 then lowers the count to 2,
        // finds the mark on 1, clears it and lowers the count to 1, so the next allocation gets 1.
        --m_slotCount;
        // Slots freed earlier below the top go with it; their marks are cleared so that a slot
        // handed out again later is not taken for a free one.
        while (m_slotCount > 0 && static_cast<std::size_t>(m_slotCount - 1) < m_freeMap.size() &&
               m_freeMap[m_slotCount - 1]) {
            m_freeMap[m_slotCount - 1] = 0;
            --m_slotCount;
        }
    } else {
        if (static_cast<std::size_t>(slot) >= m_freeMap.size()) m_freeMap.resize(m_slotCount, 0);
        m_freeMap[slot] = 1;
    }
}

CThreadLocalStorageManager::ThreadRecord* CThreadLocalStorageManager::getThreadRecord(
    std::int32_t slot) {
    // writeValue and writeObject already hold this lock when they call here, so the mutex has to
    // let its owner lock it again.
    CMutexLock lock(m_mutex);
    auto* record = static_cast<ThreadRecord*>(m_nativeStorage->getValue());
    if (!record) {
        const pid_t threadId = gettid();
        // The system may reuse the id of an ended thread, so a record still listed under it is
        // dropped before the new one is added.
        removeThreadRecord(threadId);
        m_threadRecords.push_back(std::make_unique<ThreadRecord>());
        record = m_threadRecords.back().get();
        record->threadId = threadId;
        m_nativeStorage->setValue(record);
    }
    if (slot >= static_cast<std::int32_t>(record->cells.size())) {
        // Grows to every slot handed out at once, not step by step.
        record->cells.resize(static_cast<std::size_t>(m_slotCount));
    }
    return record;
}

void CThreadLocalStorageManager::removeThreadRecord(pid_t threadId) {
    CMutexLock lock(m_mutex);
    if (threadId == -1) threadId = gettid();
    for (const std::unique_ptr<ThreadRecord>& record : m_threadRecords) {
        if (record->threadId == threadId) {
            // getValue answers for the calling thread only, so this matches when a thread removes
            // its own record; its next write then builds a new one.
            if (m_nativeStorage->getValue() == record.get()) m_nativeStorage->setValue(nullptr);
            unlink(record.get());
            // unlink has changed the list being iterated, so the loop cannot go on.
            return;
        }
    }
}

void CThreadLocalStorageManager::writeValue(std::int32_t slot, std::int32_t value) {
    CMutexLock lock(m_mutex);
    getThreadRecord(slot)->cells[slot].value = value;
}

P<IBase> CThreadLocalStorageManager::writeObject(std::int32_t slot, IBase* object) {
    CMutexLock lock(m_mutex);
    Cell& cell = getThreadRecord(slot)->cells[slot];
    P<IBase> previous = std::move(cell.object);
    cell.object = object;
    return previous;
}

// Reads take the lock too: freeSlot clears cells of every thread, and an unlocked read could
// see an object released under it.
std::int32_t CThreadLocalStorageManager::readValue(std::int32_t slot) {
    CMutexLock lock(m_mutex);
    auto* record = static_cast<ThreadRecord*>(m_nativeStorage->getValue());
    // A record may be shorter than the slot count when this thread has not written since newer
    // slots were allocated; such a slot reads as 0.
    if (!record || slot < 0 || static_cast<std::size_t>(slot) >= record->cells.size()) return 0;
    return record->cells[slot].value;
}

P<IBase> CThreadLocalStorageManager::readObject(std::int32_t slot) {
    CMutexLock lock(m_mutex);
    auto* record = static_cast<ThreadRecord*>(m_nativeStorage->getValue());
    if (!record || slot < 0 || static_cast<std::size_t>(slot) >= record->cells.size()) {
        return P<IBase>();
    }
    return record->cells[slot].object;
}

std::int32_t CThreadLocalStorageManager::getSlotCount() {
    CMutexLock lock(m_mutex);
    // Slots freed in the middle still count until the top falls past them.
    return m_slotCount;
}

bool CThreadLocalStorageManager::isMarkedFree(std::int32_t slot) {
    CMutexLock lock(m_mutex);
    // The map grows only when a middle slot is freed, so a slot beyond its end has no mark.
    return slot >= 0 && static_cast<std::size_t>(slot) < m_freeMap.size() && m_freeMap[slot];
}

// m_manager is declared before m_slot, so it is already set when the slot number is requested
// through it.
CThreadLocalStorage::CThreadLocalStorage()
    : m_manager(CThreadLocalStorageManager::getInstance()), m_slot(m_manager->allocateSlot()) {}

CThreadLocalStorage::~CThreadLocalStorage() {
    m_manager->freeSlot(m_slot);
}

void CThreadLocalStorage::setValue(std::int32_t value) {
    m_manager->writeValue(m_slot, value);
}

std::int32_t CThreadLocalStorage::getValue() const {
    return m_manager->readValue(m_slot);
}

void CThreadLocalStorage::setObject(IBase* object) {
    // The previous object is released here, outside the lock and after the cell holds the
    // new one, so a destructor that touches the slot sees a consistent cell.
    P<IBase> previous = m_manager->writeObject(m_slot, object);
}

P<IBase> CThreadLocalStorage::getObject() const {
    return m_manager->readObject(m_slot);
}

}  // namespace tolv
