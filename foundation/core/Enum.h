// Enumerators: how managers and collections hand out what they hold.
#pragma once

#include <cstdint>

#include "foundation/core/Exception.h"

namespace tolv {

// Walked with hasMore/next. `next` past the end raises CEndOfEnumError.
class IConstEnum : public virtual IBase {
public:
    virtual bool hasMore() = 0;
    // How many elements the enumeration covers in total (not how many remain); -1 when it
    // does not tell.
    virtual std::int32_t getCount() = 0;
    virtual PC<IBase> nextConst() = 0;
    // Starts again from the beginning.
    virtual void reset() = 0;

    PC<IBase> next() { return nextConst(); }
};

// An enumerator that hands out its elements as changeable references. Both forms of `next`
// advance the same position.
class IEnum : public virtual IConstEnum {
public:
    virtual P<IBase> nextChangeable() = 0;

    P<IBase> next() { return nextChangeable(); }
};

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    // The enumerator that was read past its end becomes the error's object.
    explicit CEndOfEnumError(const IBase* enumerator);
    P<CException> clone() const override;
};

// An enumeration without elements.
class CEmptyEnum : public CObject, public IEnum {
public:
    bool hasMore() override { return false; }
    std::int32_t getCount() override { return 0; }
    PC<IBase> nextConst() override;
    P<IBase> nextChangeable() override;
    void reset() override {}
};

// The enumerator's next element as a string; null when the element is no string.
P<IString> nextString(P<IConstEnum> enumerator);

}  // namespace tolv
