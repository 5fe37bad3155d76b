/*
 * Chains sub-enumerators: adding one appends it to an array and updates the total count, and
 * reading drains them in that order. Before each read the settling step picks the sub-enumerator
 * to use. Adding must come first, since any enumerator call locks the list.
 */
#include "foundation/core/MultiEnum.h"

#include <limits>

#include "foundation/core/ObjectArray.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv {

template <class Sub, class Interface>
TMultiEnum<Sub, Interface>::TMultiEnum(const char* lockedKey, const char* lockedText)
    : m_subEnums(newArray()), m_lockedKey(lockedKey), m_lockedText(lockedText) {}

template <class Sub, class Interface>
void TMultiEnum<Sub, Interface>::add(const P<Sub>& subEnum) {
    if (m_locked) throw CInvalidObjectStateError(Translate(m_lockedKey, m_lockedText), this);
    containers::requireArgument(subEnum, "add");
    // Asked before the array changes, so a throw here adds nothing.
    const std::int32_t count = subEnum->getCount();
    m_subEnums->add(P<IBase>(subEnum.get()));
    if (count == -1 || m_totalCount == -1) {
        m_totalCount = -1;
    } else {
        // Summed in 64 bits: 2147483647 + 1 would overflow 32 bits, but here gives -1.
        const std::int64_t total = std::int64_t{m_totalCount} + count;
        // A sum that no count can hold is no count at all.
        m_totalCount = total > std::numeric_limits<std::int32_t>::max()
                           ? -1
                           : static_cast<std::int32_t>(total);
    }
}

template <class Sub, class Interface>
void TMultiEnum<Sub, Interface>::settle() {
    if (m_current && !m_current->hasMore()) {
        m_current = nullptr;
        ++m_nextIndex;
    }
    // The index stays on the current sub-enumerator until it runs out. With an empty one before a
    // full one, it stops at 1; a null current afterwards means the end.
    while (!m_current && m_nextIndex < m_subEnums->getCount()) {
        m_current = queryInterface<Sub>(m_subEnums->get(m_nextIndex));
        if (m_current && !m_current->hasMore()) m_current = nullptr;
        if (!m_current) ++m_nextIndex;
    }
}

CMultiEnum::CMultiEnum()
    : TMultiEnum("tolv.CMultiEnum.addLocked",
                 "No more sub enums can be added to a multi enum after one of its IEnum "
                 "methods has been called.") {}

CConstMultiEnum::CConstMultiEnum()
    : TMultiEnum("tolv.CConstMultiEnum.addLocked",
                 "No more sub enums can be added to a multi enum after one of its IConstEnum "
                 "methods has been called.") {}

// The template's members are defined in this source file, so both forms must be instantiated here
// to link elsewhere.
template class TMultiEnum<IEnum, IEnum>;
template class TMultiEnum<IConstEnum, IConstEnum>;

}  // namespace tolv
