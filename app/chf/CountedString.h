// The reading of the numbers and counted UTF-16 strings of a language file. A chunk's data is
// read into memory once, and every value is bounded by it.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/core/String.h"

namespace chf {
class CChunkStream;
}

namespace wxutil {

// The data of a chunk from the stream's position to its end.
class CChunkData {
public:
    // Reads in blocks, so that a chunk claiming more than the file holds fails at the file's
    // end (with the file's exception) before much memory is taken.
    explicit CChunkData(chf::CChunkStream& stream);

    // A little-endian 32-bit number; fails when the chunk ends first.
    std::uint32_t ReadUInt32();
    // A count of UTF-16 units including the terminating zero, then the units; the text is the
    // units before the first zero. A negative count, or units past the chunk's end, fail.
    std::u16string ReadCountedString();
    // The bytes not read yet.
    std::size_t Left() const { return m_bytes.size() - m_position; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

// A text read from a language file as a foundation string and as a toolkit string.
tolv::String ToString(const std::u16string& text);
wxString ToWxString(const std::u16string& text);

}  // namespace wxutil
