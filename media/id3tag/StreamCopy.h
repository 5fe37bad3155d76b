#pragma once

#include <cstdint>

#include "foundation/platform/Stream.h"

namespace id3tag {

// Copies count bytes from the input to the output through one 64 KiB buffer; a count of 0 or
// below copies nothing. An input that ends early raises CEndOfStreamError.
void copyStreamData(tolv::IOutStream& output, tolv::IInStream& input, std::int64_t count);

}  // namespace id3tag
