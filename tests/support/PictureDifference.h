// How far a drawn picture is from its reference, for the golden-picture suites: pixels whose
// largest channel difference is slight (a different anti-aliasing) and large (a moved or missing
// line, glyph or picture). The pictures have the same size.
#pragma once

#include <wx/image.h>

#include <algorithm>
#include <cstdlib>

namespace jek::testing {

struct CPictureDifference {
    int slight = 0;  // more than 24 of 255 in some channel
    int large = 0;   // more than 96
};

inline CPictureDifference ComparePictures(const wxImage& reference, const wxImage& drawn) {
    CPictureDifference result;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            const int difference =
                std::max({std::abs(reference.GetRed(x, y) - drawn.GetRed(x, y)),
                          std::abs(reference.GetGreen(x, y) - drawn.GetGreen(x, y)),
                          std::abs(reference.GetBlue(x, y) - drawn.GetBlue(x, y))});
            if (difference > 96)
                ++result.large;
            else if (difference > 24)
                ++result.slight;
        }
    }
    return result;
}

}  // namespace jek::testing
