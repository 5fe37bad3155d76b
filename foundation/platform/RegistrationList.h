// What a service manager keeps: the factories, file systems or other services registered with it,
// in registration order, each held by a reference.
#pragma once

#include <utility>

#include "foundation/core/Mutex.h"
#include "foundation/core/SimpleArray.h"

namespace tolv {

template <class T>
class TRegistrationList {
public:
    void add(T* item) { m_items.add(P<T>(item)); }

    // Removes the first registration of this very object; false when it has none.
    bool remove(T* item) {
        for (std::int32_t i = 0; i < m_items.getCount(); ++i) {
            if (m_items[i].get() == item) {
                m_items.removeAt(i);
                return true;
            }
        }
        return false;
    }

    std::int32_t getCount() const noexcept { return m_items.getCount(); }

    // A registration may call back into its manager and remove itself or others while it is
    // asked: each is held by a reference of the walk's own during its call, and the walk reads
    // the count again at every step.
    template <class Ask>
    auto firstAnswer(Ask ask) const -> decltype(ask(std::declval<T&>())) {
        for (std::int32_t i = 0; i < m_items.getCount(); ++i) {
            P<T> item = m_items[i];
            if (auto answer = ask(*item)) return answer;
        }
        return {};
    }

    template <class Ask>
    auto firstAnswerNewestFirst(Ask ask) const -> decltype(ask(std::declval<T&>())) {
        for (std::int32_t i = m_items.getCount() - 1; i >= 0; --i) {
            if (i >= m_items.getCount()) continue;
            P<T> item = m_items[i];
            if (auto answer = ask(*item)) return answer;
        }
        return {};
    }

    template <class Visit>
    void forEach(Visit visit) const {
        firstAnswer([&](T& item) {
            visit(item);
            return false;
        });
    }

    template <class Visit>
    void forEachNewestFirst(Visit visit) const {
        firstAnswerNewestFirst([&](T& item) {
            visit(item);
            return false;
        });
    }

private:
    TCleaningSimpleArray<P<T>> m_items;
};

// The registration half of the managers of factories: the factories, in registration order, under
// the manager's own lock.
template <class Interface, class Factory>
class TFactoryManager : public CObject, public Interface {
public:
    // The manager holds a reference to the factory.
    void addFactory(Factory* factory) override {
        CMutexLock lock(m_mutex.get());
        m_factories.add(factory);
    }
    // Removes the first registration of this very factory; nothing when it has none.
    void removeFactory(Factory* factory) override {
        CMutexLock lock(m_mutex.get());
        m_factories.remove(factory);
    }

protected:
    explicit TFactoryManager(P<IMutex> mutex) : m_mutex(std::move(mutex)) {}

    // The first answer of the factories in registration order, asked under the lock.
    template <class Ask>
    auto firstAnswer(Ask ask) -> decltype(ask(std::declval<Factory&>())) {
        CMutexLock lock(m_mutex.get());
        return m_factories.firstAnswer(ask);
    }

private:
    P<IMutex> m_mutex;
    TRegistrationList<Factory> m_factories;
};

}  // namespace tolv
