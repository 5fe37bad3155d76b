// The reading of the numbers and counted UTF-16 strings of a language file, each bounded by
// the chunk it lies in.
#pragma once

#include <cstdint>
#include <string>

namespace chf {
class CChunkStream;
}

namespace wxutil {

// A little-endian 32-bit number of the chunk; fails when the chunk ends first.
std::uint32_t ReadUInt32(chf::CChunkStream& stream);
// A count of UTF-16 units including the terminating zero, then the units; the text is the
// units before the first zero. A negative count, or units past the chunk's end, fail.
std::u16string ReadCountedString(chf::CChunkStream& stream);

}  // namespace wxutil

#include <wx/string.h>

#include "foundation/core/String.h"

namespace wxutil {

// A text read from a language file as a foundation string and as a toolkit string.
tolv::String ToString(const std::u16string& text);
wxString ToWxString(const std::u16string& text);

}  // namespace wxutil
