// Growable arrays of values: the storage under every object array, listener list and manager.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/core/Object.h"

namespace tolv {

namespace containers {

// Every container refuses an index or a count that would take it outside its slots: a
// CInvalidArgError naming the method, instead of memory written out of bounds.
[[noreturn]] void throwIndexOutOfRange(const char* method);
[[noreturn]] void throwCountOutOfRange(const char* method);

inline void checkIndex(std::int64_t index, std::int64_t limit, const char* method) {
    if (index < 0 || index >= limit) throwIndexOutOfRange(method);
}
inline void checkCount(std::int64_t count, const char* method) {
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max()) {
        throwCountOutOfRange(method);
    }
}

// The value an unused slot holds: null for smart pointers; a frail pointer that would hold
// a reference if it had one, so that copying it later never skips a reference.
template <class T>
struct EmptySlot {
    static T make() { return T(); }
};
template <class T>
struct EmptySlot<PFrail<T>> {
    static PFrail<T> make() { return PFrail<T>(nullptr, true); }
};

}  // namespace containers

class CSimpleArrayTemplateBase : public CObject {};

// A growable array of values that grows in fixed steps of ten slots, never by doubling: the
// arrays of the library stay short, and each slot costs a constructed value.
template <class T>
class TSimpleArray : public CSimpleArrayTemplateBase {
public:
    static constexpr std::int32_t GrowthStep = 10;

    TSimpleArray() = default;
    // A copy holds exactly the source's values and no spare slots.
    TSimpleArray(const TSimpleArray& other) : CSimpleArrayTemplateBase() { assignFrom(other); }
    TSimpleArray& operator=(const TSimpleArray& other) {
        if (this != &other) assignFrom(other);
        return *this;
    }
    ~TSimpleArray() override {
        m_count = 0;
        if (m_capacity > 0) setCapacity(0);
    }

    T* getBuffer() noexcept { return m_buffer; }
    const T* getBuffer() const noexcept { return m_buffer; }
    std::int32_t getCapacity() const noexcept { return m_capacity; }
    std::int32_t getCount() const noexcept { return m_count; }

    T& operator[](std::int32_t index) {
        containers::checkIndex(index, m_count, "TSimpleArray::operator[]");
        return m_buffer[index];
    }
    const T& operator[](std::int32_t index) const {
        containers::checkIndex(index, m_count, "TSimpleArray::operator[]");
        return m_buffer[index];
    }
    T* begin() noexcept { return m_buffer; }
    T* end() noexcept { return m_buffer + m_count; }
    const T* begin() const noexcept { return m_buffer; }
    const T* end() const noexcept { return m_buffer + m_count; }

    // Reallocates to exactly n slots, keeping the first min(count, n) values. The new buffer
    // exists before the old one goes, so a failed allocation leaves the array as it was.
    void setCapacity(std::int32_t n) {
        if (n < 0) containers::throwCountOutOfRange("TSimpleArray::setCapacity");
        if (n == m_capacity) return;
        const std::int32_t kept = std::min(m_count, n);
        std::unique_ptr<T[]> fresh;
        if (n > 0) {
            fresh.reset(new T[static_cast<std::size_t>(n)]());
            for (std::int32_t i = 0; i < kept; ++i) {
                if constexpr (std::is_nothrow_move_assignable_v<T>) {
                    fresh[i] = std::move(m_buffer[i]);
                } else {
                    fresh[i] = m_buffer[i];
                }
            }
        }
        delete[] m_buffer;
        m_buffer = fresh.release();
        m_capacity = n;
        m_count = kept;
    }

    // Opens k slots at index by moving the later values up; the opened slots keep their old
    // values until the caller overwrites them.
    void makeRoom(std::int32_t k, std::int32_t index) {
        containers::checkCount(k, "TSimpleArray::makeRoom");
        containers::checkIndex(index, std::int64_t{m_count} + 1, "TSimpleArray::makeRoom");
        growFor(std::int64_t{m_count} + k, "TSimpleArray::makeRoom");
        for (std::int32_t i = m_count - 1; i >= index; --i) m_buffer[i + k] = m_buffer[i];
        m_count += k;
    }

    // Copies k values in at index; -1 appends. The values may come from this array itself.
    void insertValues(const T* values, std::int32_t k, std::int32_t index) {
        containers::checkCount(k, "TSimpleArray::insertValues");
        if (index == -1) index = m_count;
        std::vector<T> ownCopy;
        const std::less<const T*> before;
        if (k > 0 && !before(values, m_buffer) && before(values, m_buffer + m_capacity)) {
            // Growing or shifting would overwrite or free the values before they are read.
            ownCopy.assign(values, values + k);
            values = ownCopy.data();
        }
        makeRoom(k, index);
        std::copy(values, values + k, m_buffer + index);
    }

    void add(const T& value) {
        if (m_count < m_capacity) {
            m_buffer[m_count] = value;
        } else {
            T kept(value);  // the value may live in the buffer that growing frees
            growFor(std::int64_t{m_count} + 1, "TSimpleArray::add");
            m_buffer[m_count] = std::move(kept);
        }
        ++m_count;
    }

    // Copies k slots from index `from` to index `to`; overlapping ranges are safe.
    void copyRange(std::int32_t from, std::int32_t to, std::int32_t k) {
        containers::checkCount(k, "TSimpleArray::copyRange");
        if (from < 0 || to < 0 || std::int64_t{from} + k > m_count) {
            containers::throwIndexOutOfRange("TSimpleArray::copyRange");
        }
        growFor(std::int64_t{to} + k, "TSimpleArray::copyRange");
        if (to < from) {
            for (std::int32_t i = 0; i < k; ++i) m_buffer[to + i] = m_buffer[from + i];
        } else {
            for (std::int32_t i = k - 1; i >= 0; --i) m_buffer[to + i] = m_buffer[from + i];
        }
    }

    void removeAt(std::int32_t index) {
        containers::checkIndex(index, m_count, "TSimpleArray::removeAt");
        copyRange(index + 1, index, m_count - index - 1);
        --m_count;
    }

    // Puts the value at `from` before the value at `to`; the others keep their order. It ends
    // at `to` when to <= from and at to - 1 otherwise.
    void move(std::int32_t to, std::int32_t from) {
        containers::checkIndex(from, m_count, "TSimpleArray::move");
        containers::checkIndex(to, std::int64_t{m_count} + 1, "TSimpleArray::move");
        makeRoom(1, to);
        if (from >= to) ++from;
        m_buffer[to] = m_buffer[from];
        copyRange(from + 1, from, m_count - from - 1);
        --m_count;
    }

    void trimToSize() {
        if (m_count < m_capacity) setCapacity(m_count);
    }

    // A larger count exposes the slots beyond the old count as they are.
    void setCount(std::int32_t n) {
        containers::checkCount(n, "TSimpleArray::setCount");
        growFor(n, "TSimpleArray::setCount");
        m_count = n;
    }

private:
    void growFor(std::int64_t needed, const char* method) {
        containers::checkCount(needed, method);
        if (needed <= m_capacity) return;
        const std::int64_t stepped = std::min<std::int64_t>(
            std::int64_t{m_capacity} + GrowthStep, std::numeric_limits<std::int32_t>::max());
        setCapacity(static_cast<std::int32_t>(std::max(stepped, needed)));
    }

    void assignFrom(const TSimpleArray& other) {
        m_count = 0;
        insertValues(other.m_buffer, other.m_count, 0);
        trimToSize();
    }

    T* m_buffer = nullptr;
    std::int32_t m_capacity = 0;
    std::int32_t m_count = 0;
};

class CCleaningSimpleArrayTemplateBase : public CObject {};

// An array of smart pointers in which no slot past the count keeps an object alive: every
// operation that shortens it empties the slots it gives up at once.
template <class T>
class TCleaningSimpleArray : public CCleaningSimpleArrayTemplateBase {
public:
    const TSimpleArray<T>& getArray() const noexcept { return m_array; }
    std::int32_t getCount() const noexcept { return m_array.getCount(); }
    std::int32_t getCapacity() const noexcept { return m_array.getCapacity(); }
    T& operator[](std::int32_t index) { return m_array[index]; }
    const T& operator[](std::int32_t index) const { return m_array[index]; }

    // Empties up to k slots from the count on.
    void cleanTail(std::int32_t k) {
        k = std::min(k, m_array.getCapacity() - m_array.getCount());
        T* slot = m_array.getBuffer() + m_array.getCount();
        for (std::int32_t i = 0; i < k; ++i) slot[i] = containers::EmptySlot<T>::make();
    }

    void add(const T& value) { m_array.add(value); }
    void insertValues(const T* values, std::int32_t k, std::int32_t index) {
        m_array.insertValues(values, k, index);
    }
    // The opened slots are emptied rather than left holding second references.
    void makeEmptyRoom(std::int32_t k, std::int32_t index) {
        m_array.makeRoom(k, index);
        T* slot = m_array.getBuffer() + index;
        for (std::int32_t i = 0; i < k; ++i) slot[i] = containers::EmptySlot<T>::make();
    }
    void removeAt(std::int32_t index) {
        m_array.removeAt(index);
        cleanTail(1);
    }
    void move(std::int32_t to, std::int32_t from) {
        m_array.move(to, from);
        cleanTail(1);
    }
    void setCount(std::int32_t n) {
        const std::int32_t old = m_array.getCount();
        m_array.setCount(n);
        cleanTail(old - n);
    }
    void clear() { setCount(0); }
    void setCapacity(std::int32_t n) { m_array.setCapacity(n); }
    void trimToSize() { m_array.trimToSize(); }

private:
    TSimpleArray<T> m_array;
};

}  // namespace tolv
