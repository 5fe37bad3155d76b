// Listener lists.
#pragma once

#include "foundation/core/SimpleArray.h"

namespace tolv {

class CFrailArrayTemplateBase : public CObject {};

// A list of listeners, each stored either holding a reference (`add`: the list keeps the
// listener alive) or not (`addFrail`: for a listener that itself keeps the list's owner
// alive, where a reference would make a cycle).
//
// What the list guarantees: a listener added with `add` stays valid while it is in the list;
// `get` hands out a reference of its own, so a listener stays alive for the whole call even
// when it removes itself (or others) from the list while it is notified. A listener added
// with `addFrail` is not kept alive: it must `remove` itself before it is destroyed,
// typically in its destructor. The list cannot notice a frail listener that dies without
// doing so.
//
// Owners notify by walking the indices from getCount() - 1 down to 0. A listener that removes
// others during the walk can leave later indices past the new count; `get` answers null for
// those, so the walk just skips them.
template <class T>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    using Storage = TCleaningSimpleArray<PFrail<IBase>>;

    TFrailArray() : m_storage(newObject<Storage>()) {}
    TFrailArray(const TFrailArray&) = delete;
    TFrailArray& operator=(const TFrailArray&) = delete;

    void add(T* listener) { m_storage->add(PFrail<IBase>(listener, true)); }
    void addFrail(T* listener) { m_storage->add(PFrail<IBase>(listener, false)); }

    // Removes the first entry for the listener; false when it has none.
    bool remove(T* listener) {
        const IBase* base = listener;
        for (std::int32_t i = 0; i < m_storage->getCount(); ++i) {
            if ((*m_storage)[i].get() == base) {
                m_storage->removeAt(i);
                return true;
            }
        }
        return false;
    }

    std::int32_t getCount() const noexcept { return m_storage->getCount(); }

    // The listener at index, holding a reference while the caller keeps it; null for an
    // index outside the list or an entry that is no T.
    PFrail<T> get(std::int32_t index) const {
        if (index < 0 || index >= m_storage->getCount()) return PFrail<T>(nullptr, true);
        return (*m_storage)[index].template cast<T>();
    }

private:
    P<Storage> m_storage;
};

}  // namespace tolv
