/*
 * Converts the message, read as UTF-8, to a foundation string and throws it as the foundation's
 * error.
 */
#include "app/chf/ChunkError.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"

namespace chf {

void throwChunkError(const std::string& message) {
    throw tolv::CError(tolv::makeUTF8String(message.data(), static_cast<int>(message.size())));
}

}  // namespace chf
