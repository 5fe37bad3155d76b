/*
 * Raises the errors for a refused index or count, kept out of line for the array templates.
 */
#include "foundation/core/SimpleArray.h"

#include "foundation/core/Exception.h"

namespace tolv::containers {

void throwIndexOutOfRange(const char* method) {
    throw CInvalidArgError("index out of range", method);
}

void throwCountOutOfRange(const char* method) {
    throw CInvalidArgError("count out of range", method);
}

}  // namespace tolv::containers
