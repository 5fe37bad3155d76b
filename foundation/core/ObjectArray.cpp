/*
 * Raises the error for a null argument and ranks two objects for sorting, with null before any
 * object and equal to another null.
 */
#include "foundation/core/ObjectArray.h"

namespace tolv::containers {

void throwNullArgument(const char* method) {
    throw CInvalidArgError("null argument", method);
}

std::int32_t compareComparable(const IBase* first, const IBase* second) {
    if (!first) return second ? -1 : 0;
    if (!second) return 1;
    return mustQueryInterface<IComparable>(first)->compare(*second);
}

}  // namespace tolv::containers
