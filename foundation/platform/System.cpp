/*
 * Defines the global system pointer and the missing-object error, whose default text is translated
 * at construction.
 */
#include "foundation/platform/System.h"

#include "foundation/core/StringLocalizer.h"

namespace tolv {

P<ISystem> ISystem::global;

// An empty but non-null message is kept.
CNoSuchObjectError::CNoSuchObjectError(const String& message)
    : CError(message->isNull() ? Translate("tolv.CNoSuchObjectError.desc", "No such object.")
                               : message) {}

P<CException> CNoSuchObjectError::clone() const {
    return newObject<CNoSuchObjectError>(*this);
}

}  // namespace tolv
