// Reads a picture file the user chose (an element's image, a background, a thumbnail): the file
// is read once, its bytes pass the same check as the pictures of a package, and only then are
// they decoded, so a small file that claims a gigantic picture never allocates one.
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jek {

// The largest picture file read.
inline constexpr std::size_t MaxPictureFileBytes = std::size_t{256} << 20;

// The decoded picture of the bytes, a PNG, JPEG or BMP by its signature, scaled down with its
// proportions to fit maxSide x maxSide pixels when it is larger (maxSide 0 keeps its size); the
// null image when the bytes are of another kind, claim more than a package may hold, or do not
// decode.
wxImage DecodePicture(const std::uint8_t* data, std::size_t size, int maxSide);

// The same for the file's bytes; the null image also when it cannot be read or is larger than
// MaxPictureFileBytes.
wxImage LoadPictureFile(const wxString& path, int maxSide);

}  // namespace jek
