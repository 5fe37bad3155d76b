// A picture as the bytes of a file of the given type, written by the toolkit's own handler: what
// the suites compare the bytes that packages and payloads keep against.
#pragma once

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
#include <vector>

namespace jek::testing {

inline std::vector<std::uint8_t> Encoded(const wxImage& image, wxBitmapType type) {
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::vector<std::uint8_t> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace jek::testing
