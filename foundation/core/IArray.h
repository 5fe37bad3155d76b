// Collections of object references as interfaces: an unordered face (bucket) and an indexed
// one (array), each for changeable and for const elements. Elements are compared by identity,
// never by value; null elements are allowed.
#pragma once

#include <cstdint>

#include "foundation/core/Enum.h"

namespace tolv {

// Orders two elements for sorting: negative, zero or positive.
using ArrayCompareFunction = std::int32_t (*)(const IBase* first, const IBase* second,
                                              void* userData);

class IBucket : public virtual IBase {
public:
    virtual void add(const P<IBase>& element) = 0;
    virtual void addAll(const P<IEnum>& elements) = 0;
    // Removes the first identical element; false when there is none.
    virtual bool remove(const P<IBase>& element) = 0;
    virtual void removeAll(const P<IEnum>& elements) = 0;
    virtual void clear() = 0;
    virtual std::int32_t getCount() const = 0;
    virtual bool contains(const P<IBase>& element) const = 0;
    virtual P<IEnum> getEnum() = 0;
    virtual P<IConstEnum> getConstEnum() = 0;
    virtual bool isEmpty() const = 0;
    virtual void clearAll() = 0;
    // Gives up the spare capacity.
    virtual void trimToSize() = 0;
};

// Indices are 0-based; -1 as an insertion index means the end.
class IArray : public virtual IBucket {
public:
    using IBucket::removeAll;

    virtual void appendAll(const P<IArray>& other) = 0;
    virtual void insert(std::int32_t index, const P<IBase>& element) = 0;
    virtual void insertAll(std::int32_t index, const P<IEnum>& elements) = 0;
    virtual void insertAll(std::int32_t index, const P<IArray>& other) = 0;
    // Inserts before the first element identical to `reference`; appends when it is absent.
    virtual void insertBefore(const P<IBase>& reference, const P<IBase>& element) = 0;
    virtual void insertAllBefore(const P<IBase>& reference, const P<IEnum>& elements) = 0;
    virtual void insertAllBefore(const P<IBase>& reference, const P<IArray>& other) = 0;
    virtual void removeAt(std::int32_t index) = 0;
    virtual void removeAll(const P<IArray>& other) = 0;
    // Moves an element that is present to index, inserts one that is not.
    virtual void place(std::int32_t index, const P<IBase>& element) = 0;
    // Puts the element at `from` before the element at `to`: it ends at `to` when
    // to <= from and at to - 1 otherwise.
    virtual void move(std::int32_t to, std::int32_t from) = 0;
    virtual std::int32_t indexOf(const P<IBase>& element) const = 0;
    virtual std::int32_t indexOf(std::int32_t from, const P<IBase>& element) const = 0;
    // Grows with null elements or drops (and releases) the elements from n on.
    virtual void setCount(std::int32_t n) = 0;
    // The element without a reference of the caller's own: valid while the array holds it.
    virtual IBase* get(std::int32_t index) = 0;
    virtual void set(std::int32_t index, const P<IBase>& element) = 0;
    virtual P<IEnum> getReverseEnum() = 0;
    virtual P<IConstEnum> getReverseConstEnum() = 0;
    virtual const IBase* get(std::int32_t index) const = 0;
    // Heap sort: not stable.
    virtual void sort(ArrayCompareFunction compare, void* userData) = 0;
    // By the elements' IComparable; null elements sort first ascending and last descending.
    virtual void sort(bool ascending) = 0;
};

// The same pair for references to const objects; as containers they are just as changeable.
class IConstBucket : public virtual IBase {
public:
    virtual void add(const PC<IBase>& element) = 0;
    virtual void addAll(const P<IConstEnum>& elements) = 0;
    virtual bool remove(const PC<IBase>& element) = 0;
    virtual void removeAll(const P<IConstEnum>& elements) = 0;
    virtual void clear() = 0;
    virtual std::int32_t getCount() const = 0;
    virtual bool contains(const PC<IBase>& element) const = 0;
    virtual P<IConstEnum> getConstEnum() = 0;
    virtual bool isEmpty() const = 0;
    virtual void clearAll() = 0;
    virtual void trimToSize() = 0;
};

class IConstArray : public virtual IConstBucket {
public:
    virtual void insert(std::int32_t index, const PC<IBase>& element) = 0;
    virtual void insertAll(std::int32_t index, const P<IConstEnum>& elements) = 0;
    virtual void insertAll(std::int32_t index, const P<IConstArray>& other) = 0;
    virtual void insertAll(std::int32_t index, const P<IArray>& other) = 0;
    virtual void insertBefore(const PC<IBase>& reference, const PC<IBase>& element) = 0;
    virtual void insertAllBefore(const PC<IBase>& reference, const P<IConstEnum>& elements) = 0;
    virtual void insertAllBefore(const PC<IBase>& reference, const P<IConstArray>& other) = 0;
    virtual void insertAllBefore(const PC<IBase>& reference, const P<IArray>& other) = 0;
    virtual void removeAt(std::int32_t index) = 0;
    virtual void place(std::int32_t index, const PC<IBase>& element) = 0;
    virtual void move(std::int32_t to, std::int32_t from) = 0;
    virtual std::int32_t indexOf(const PC<IBase>& element) const = 0;
    virtual std::int32_t indexOf(std::int32_t from, const PC<IBase>& element) const = 0;
    virtual void setCount(std::int32_t n) = 0;
    virtual void set(std::int32_t index, const PC<IBase>& element) = 0;
    virtual const IBase* get(std::int32_t index) const = 0;
    virtual void sort(ArrayCompareFunction compare, void* userData) = 0;
    virtual void sort(bool ascending) = 0;
};

// The bucket's enumerator; the bucket itself is let go afterwards.
inline P<IEnum> getEnum(P<IBucket> bucket) {
    return bucket->getEnum();
}
inline P<IConstEnum> getEnum(P<IConstBucket> bucket) {
    return bucket->getConstEnum();
}

P<IArray> newArray();
P<IConstArray> newConstArray();

}  // namespace tolv
