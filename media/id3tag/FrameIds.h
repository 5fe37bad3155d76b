// The frame ids of version 2.2 (three characters) and their version 2.3 partners.
#pragma once

#include <cstdint>

namespace id3tag {

// The version 2.3 id of a version 2.2 id: three zero bytes give four zero bytes; false for an id
// that the table lacks.
bool frameIdFromV22(const std::uint8_t* id, char (&v23)[4]);
// The version 2.2 id of the first table row with the version 2.3 id; false when none has it.
bool frameIdToV22(const char* v23, char (&v22)[3]);

}  // namespace id3tag
