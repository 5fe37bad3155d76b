// A picture as the bytes of a file of the given type, written by the toolkit's own handler: what
// the suites compare the bytes that packages and payloads keep against.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <cstdint>
#include <set>
#include <vector>

namespace jek::testing {

// The toolkit writes a GIF only of a picture with a palette: one of the picture's own colours
// (at most 256 of them) is given to a picture that has none.
inline void AddOwnPalette(wxImage& image) {
    std::set<std::uint32_t> seen;
    std::vector<unsigned char> red, green, blue;
    const unsigned char* rgb = image.GetData();
    const std::size_t pixels = std::size_t(image.GetWidth()) * image.GetHeight();
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) {
        if (!seen.insert(std::uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]).second) continue;
        red.push_back(rgb[0]);
        green.push_back(rgb[1]);
        blue.push_back(rgb[2]);
    }
    ASSERT_LE(red.size(), 256u) << "too many colours for a GIF";
    image.SetPalette(wxPalette(int(red.size()), red.data(), green.data(), blue.data()));
}

inline std::vector<std::uint8_t> Encoded(const wxImage& picture, wxBitmapType type) {
    wxImage image = picture;
    if (type == wxBITMAP_TYPE_GIF && !image.HasPalette()) AddOwnPalette(image);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::vector<std::uint8_t> bytes(out.GetLength());
    if (!bytes.empty()) out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The JPEG with at least `amount` bytes of metadata between its start and its frame header, as
// cameras write EXIF and colour profiles: application segments (APP1, then APP2) of noise, each
// as long as a segment may be.
inline std::vector<std::uint8_t> WithMetadata(const std::vector<std::uint8_t>& jpeg,
                                              std::size_t amount) {
    std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.begin() + 2);
    std::uint32_t state = 2024;
    for (std::size_t added = 0, segment = 0; added < amount; ++segment) {
        constexpr std::size_t length = 65535;
        bytes.insert(bytes.end(), {0xFF, std::uint8_t(segment == 0 ? 0xE1 : 0xE2),
                                   std::uint8_t(length >> 8), std::uint8_t(length & 0xFF)});
        for (std::size_t i = 2; i < length; ++i) {
            state = state * 1664525 + 1013904223;
            bytes.push_back(std::uint8_t(state >> 24));
        }
        added += length + 2;
    }
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}

}  // namespace jek::testing
