// What the arrays of changeable and of const object references share: the element algorithms
// over a cleaning array, the enumerator over it and the heap sort.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/core/IArray.h"
#include "foundation/core/QueryInterface.h"
#include "foundation/core/SimpleArray.h"

namespace tolv {

namespace containers {

[[noreturn]] void throwNullArgument(const char* method);

template <class T>
void requireArgument(const P<T>& argument, const char* method) {
    if (!argument) throwNullArgument(method);
}

// In place and not stable; the result is ascending in the order of `compare`.
template <class E, class Compare>
void heapSort(E* e, std::int32_t n, Compare compare) {
    if (n < 2) return;
    std::int64_t last = n - 1;
    auto siftDown = [&](std::int64_t i) {
        std::int64_t j = 2 * i + 1;
        while (j <= last) {
            if (j < last && compare(e[j + 1], e[j]) > 0) ++j;
            if (compare(e[i], e[j]) >= 0) return;
            std::swap(e[i], e[j]);
            i = j;
            j = 2 * i + 1;
        }
    };
    // Index 0 is left to the first extraction step, which completes the heap.
    for (std::int64_t i = n / 2 - 1; i >= 1; --i) siftDown(i);
    while (last > 0) {
        siftDown(0);
        std::swap(e[0], e[last]);
        --last;
    }
}

// Orders by the elements' IComparable, nulls first; an element without one raises CCastError.
std::int32_t compareComparable(const IBase* first, const IBase* second);

}  // namespace containers

// Walks an array's storage by index, reading the storage at every call: it sees later changes
// and keeps the elements alive even after the array itself is gone.
template <class E, class Interface>
class TArrayEnum : public CObject, public Interface {
public:
    using Storage = TCleaningSimpleArray<E>;

    TArrayEnum(P<Storage> storage, bool reverse)
        : m_storage(std::move(storage)), m_reverse(reverse) {
        TArrayEnum::reset();
    }

    bool hasMore() override { return m_index >= 0 && m_index < m_storage->getCount(); }
    std::int32_t getCount() override { return m_storage->getCount(); }
    PC<IBase> nextConst() override { return takeNext(); }
    void reset() override { m_index = m_reverse ? m_storage->getCount() - 1 : 0; }

protected:
    E takeNext() {
        if (!hasMore()) throw CEndOfEnumError(this);
        E element = (*m_storage)[m_index];
        m_index += m_reverse ? -1 : 1;
        return element;
    }

private:
    P<Storage> m_storage;
    std::int32_t m_index = 0;
    bool m_reverse;
};

// The operations both arrays implement alike. E is the element reference (P or PC of IBase),
// Interface the array interface, Enum the enumerator interface its bulk operations read.
template <class E, class Interface, class Enum>
class TObjectArray : public CObject, public Interface {
public:
    using Storage = TCleaningSimpleArray<E>;

    TObjectArray() : m_storage(newObject<Storage>()) {}

    void add(const E& element) override { m_storage->add(element); }
    void addAll(const P<Enum>& elements) override { insertFromEnum(-1, elements, "addAll"); }
    bool remove(const E& element) override {
        const std::int32_t index = indexOf(element);
        if (index < 0) return false;
        m_storage->removeAt(index);
        return true;
    }
    // The interface's other removeAll (of a whole array) stays callable beside this one.
    using Interface::removeAll;
    void removeAll(const P<Enum>& elements) override {
        containers::requireArgument(elements, "removeAll");
        while (elements->hasMore()) remove(elements->next());
    }
    void clear() override { m_storage->clear(); }
    std::int32_t getCount() const override { return m_storage->getCount(); }
    bool contains(const E& element) const override { return indexOf(element) >= 0; }
    bool isEmpty() const override { return m_storage->getCount() == 0; }
    void clearAll() override { clear(); }
    void trimToSize() override { m_storage->trimToSize(); }

    void insert(std::int32_t index, const E& element) override {
        m_storage->insertValues(&element, 1, index);
    }
    void insertAll(std::int32_t index, const P<Enum>& elements) override {
        insertFromEnum(index, elements, "insertAll");
    }
    void insertBefore(const E& reference, const E& element) override {
        insert(indexOf(reference), element);
    }
    void insertAllBefore(const E& reference, const P<Enum>& elements) override {
        insertFromEnum(indexOf(reference), elements, "insertAllBefore");
    }
    void removeAt(std::int32_t index) override { m_storage->removeAt(index); }
    void place(std::int32_t index, const E& element) override {
        const std::int32_t present = indexOf(element);
        if (present >= 0) {
            move(index, present);
        } else {
            insert(index, element);
        }
    }
    void move(std::int32_t to, std::int32_t from) override { m_storage->move(to, from); }
    std::int32_t indexOf(const E& element) const override { return indexOf(0, element); }
    std::int32_t indexOf(std::int32_t from, const E& element) const override {
        if (from < 0) containers::throwIndexOutOfRange("indexOf");
        for (std::int32_t i = from; i < m_storage->getCount(); ++i) {
            if ((*m_storage)[i].get() == element.get()) return i;
        }
        return -1;
    }
    void setCount(std::int32_t n) override { m_storage->setCount(n); }
    void set(std::int32_t index, const E& element) override { (*m_storage)[index] = element; }

    void sort(ArrayCompareFunction compare, void* userData) override {
        containers::heapSort(elements(), getCount(), [&](const E& a, const E& b) {
            return compare(a.get(), b.get(), userData);
        });
    }
    void sort(bool ascending) override {
        containers::heapSort(elements(), getCount(), [ascending](const E& a, const E& b) {
            const std::int32_t order = containers::compareComparable(a.get(), b.get());
            if (ascending) return order;
            return order < 0 ? 1 : (order > 0 ? -1 : 0);
        });
    }

protected:
    // Trusts a count the enumerator gives: room for that many elements is made at once and
    // filled by as many `next` calls; an enumerator that falls short ends with its
    // CEndOfEnumError and leaves the remaining slots null. Without a count, elements are
    // inserted one by one while it has more.
    void insertFromEnum(std::int32_t index, const P<Enum>& elements, const char* method) {
        containers::requireArgument(elements, method);
        if (index == -1) index = m_storage->getCount();
        containers::checkIndex(index, std::int64_t{m_storage->getCount()} + 1, method);
        const std::int32_t count = elements->getCount();
        if (count < 0) {
            while (elements->hasMore()) {
                const E element = elements->next();
                m_storage->insertValues(&element, 1, index++);
            }
            return;
        }
        m_storage->makeEmptyRoom(count, index);
        for (std::int32_t i = 0; i < count; ++i) (*m_storage)[index + i] = elements->next();
    }

    // Reads the other array before changing this one, so an array may be inserted into
    // itself.
    template <class Source>
    void insertFromArray(std::int32_t index, const P<Source>& other, const char* method) {
        containers::requireArgument(other, method);
        std::vector<E> taken;
        const std::int32_t count = other->getCount();
        containers::checkCount(count, method);
        taken.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) taken.emplace_back(other->get(i));
        m_storage->insertValues(taken.data(), count, index);
    }

    const P<Storage>& storage() const noexcept { return m_storage; }

private:
    E* elements() { return m_storage->getCount() > 0 ? &(*m_storage)[0] : nullptr; }

    P<Storage> m_storage;
};

}  // namespace tolv
