// The array of references to const objects.
#pragma once

#include "foundation/core/ObjectArray.h"

namespace tolv {

class CConstArray : public TObjectArray<PC<IBase>, IConstArray, IConstEnum> {
public:
    // Forward only.
    class CConstEnum;

    using TObjectArray::insertAll;
    using TObjectArray::insertAllBefore;

    // Declaring these names here hides the base's insertAll and insertAllBefore overloads; the
    // using lines above keep them callable.
    void insertAll(std::int32_t index, const P<IConstArray>& other) override;
    void insertAll(std::int32_t index, const P<IArray>& other) override;
    void insertAllBefore(const PC<IBase>& reference, const P<IConstArray>& other) override;
    void insertAllBefore(const PC<IBase>& reference, const P<IArray>& other) override;
    P<IConstEnum> getConstEnum() override;
    const IBase* get(std::int32_t index) const override;
};

// Is handed the array's storage alone, never the array object, and takes over the reference it is
// given.
class CConstArray::CConstEnum : public TArrayEnum<PC<IBase>, IConstEnum> {
public:
    explicit CConstEnum(P<Storage> storage) : TArrayEnum(std::move(storage), false) {}
};

}  // namespace tolv
