// What each manager of the network layer keeps: its resolvers or factories under a lock of its
// own, asked from the last registered to the first.
#pragma once

#include "foundation/core/Mutex.h"
#include "foundation/platform/RegistrationList.h"

namespace tolv::net {

template <class T>
class TNetRegistrationList {
public:
    TNetRegistrationList() : m_mutex(createMutex()) {}

    // Holds a reference to the item.
    void add(T* item) {
        CMutexLock lock(m_mutex.get());
        m_items.add(item);
    }
    // Removes the first registration of this very item; false when it has none.
    bool remove(T* item) {
        CMutexLock lock(m_mutex.get());
        return m_items.remove(item);
    }

    // The first non-null answer of the items, the last registered asked first. The lock is
    // re-entrant, so an item may call back into its manager while it is asked.
    template <class Ask>
    auto firstAnswer(Ask ask) const {
        CMutexLock lock(m_mutex.get());
        return m_items.firstAnswerNewestFirst(ask);
    }

private:
    P<IMutex> m_mutex;
    TRegistrationList<T> m_items;
};

}  // namespace tolv::net
