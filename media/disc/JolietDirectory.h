// The entries of a Joliet directory as its records hold them. libiso9660 converts a Joliet name
// into a buffer as long as the name's UCS-2 bytes, so a name whose UTF-8 form is longer (most
// Chinese and Japanese names) comes back cut or empty; the records themselves keep it whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "media/disc/DiscContents.h"

namespace jek::trux {

// The entries of a directory's extent (its recorded length, read whole) in record order: "."
// and "..", associated files and nameless records left out, a file recorded in several extents
// once with its whole size, folders with size 0, names in UTF-8 with their version (";1") still
// on. The records end at the extent's end; a record that does not fit its sector ends them too.
std::vector<DataEntry> ParseJolietDirectory(std::string_view extent);

// A Joliet name in UTF-8: big-endian UCS-2, with the surrogate pairs of UTF-16 where the writer
// put characters beyond it; a unit that is no character, and NUL, becomes U+FFFD, an odd last
// byte is dropped.
std::string JolietNameToUtf8(std::string_view bytes);

}  // namespace jek::trux
