// Enumerators that chain other enumerators, read one after the other.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"

namespace tolv {

// Sub-enumerators can be added only until the first enumerator operation is called; the total
// count is the sum of their counts when added, or -1 once any of them gives none. `reset`
// starts again from the first sub-enumerator without resetting them, so each is read on from
// where it stands.
template <class Sub, class Interface>
class TMultiEnum : public CObject, public Interface {
public:
    void add(const P<Sub>& subEnum);

    bool hasMore() override {
        m_locked = true;
        settle();
        return static_cast<bool>(m_current);
    }
    std::int32_t getCount() override {
        m_locked = true;
        return m_totalCount;
    }
    PC<IBase> nextConst() override { return takeNext(); }
    void reset() override {
        m_locked = true;
        m_nextIndex = 0;
        m_current = nullptr;
    }

protected:
    TMultiEnum(const char* lockedKey, const char* lockedText);

    auto takeNext() {
        m_locked = true;
        settle();
        if (!m_current) throw CEndOfEnumError(this);
        return m_current->next();
    }

private:
    // Makes the current sub-enumerator one that has more, skipping exhausted ones.
    void settle();

    P<IArray> m_subEnums;
    P<Sub> m_current;
    std::int32_t m_nextIndex = 0;
    std::int32_t m_totalCount = 0;
    bool m_locked = false;
    const char* m_lockedKey;
    const char* m_lockedText;
};

class CMultiEnum : public TMultiEnum<IEnum, IEnum> {
public:
    CMultiEnum();
    // The element as a changeable reference; the const form reads the same position.
    P<IBase> nextChangeable() override { return takeNext(); }
};

class CConstMultiEnum : public TMultiEnum<IConstEnum, IConstEnum> {
public:
    CConstMultiEnum();
};

}  // namespace tolv
