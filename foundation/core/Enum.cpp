/*
 * Raises the end-of-enumeration error and reads enumerator elements as strings. An empty
 * enumeration raises that error on its first read, with itself as the error's object.
 */
#include "foundation/core/Enum.h"

#include "foundation/core/QueryInterface.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv {

CEndOfEnumError::CEndOfEnumError(const IBase* enumerator)
    : CInvalidObjectStateError(
          Translate("tolv.CEndOfEnumError.desc", "end of enumeration already reached"),
          enumerator) {}

P<CException> CEndOfEnumError::clone() const {
    return newObject<CEndOfEnumError>(*this);
}

PC<IBase> CEmptyEnum::nextConst() {
    throw CEndOfEnumError(this);
}

P<IBase> CEmptyEnum::nextChangeable() {
    throw CEndOfEnumError(this);
}

P<IString> nextString(P<IConstEnum> enumerator) {
    // The reference next() returns lives until queryInterface is done, so the plain pointer stays
    // valid for the call.
    return queryInterface<IString>(enumerator->next().get());
}

}  // namespace tolv
