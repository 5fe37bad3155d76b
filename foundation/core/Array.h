// The array of object references.
#pragma once

#include "foundation/core/ObjectArray.h"

namespace tolv {

// Holds one reference to each element. Enumerators hold the storage, not the array.
class CArray : public TObjectArray<P<IBase>, IArray, IEnum> {
public:
    // Declared ahead because they are defined below the class; the enumerator getters create them.
    class CConstEnum;
    class CEnum;

    static P<CArray> create();

    using TObjectArray::insertAll;
    using TObjectArray::insertAllBefore;
    using TObjectArray::removeAll;

    void appendAll(const P<IArray>& other) override;
    // An override hides the base's other overloads of the same name; the using declarations above
    // keep those callable.
    void insertAll(std::int32_t index, const P<IArray>& other) override;
    void insertAllBefore(const P<IBase>& reference, const P<IArray>& other) override;
    void removeAll(const P<IArray>& other) override;
    P<IEnum> getEnum() override;
    P<IConstEnum> getConstEnum() override;
    P<IEnum> getReverseEnum() override;
    P<IConstEnum> getReverseConstEnum() override;
    // The pointer carries no reference of its own, so wrap it in a P before doing anything that
    // may remove the element.
    IBase* get(std::int32_t index) override;
    const IBase* get(std::int32_t index) const override;
};

class CArray::CConstEnum : public TArrayEnum<P<IBase>, IConstEnum> {
public:
    using TArrayEnum::TArrayEnum;
};

// Differs from the constant enumerator by nextChangeable, which hands out the next element as a
// counted reference through takeNext.
class CArray::CEnum : public TArrayEnum<P<IBase>, IEnum> {
public:
    using TArrayEnum::TArrayEnum;
    P<IBase> nextChangeable() override { return takeNext(); }
};

}  // namespace tolv
