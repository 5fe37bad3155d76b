// Pictures for the benchmarks that encode, copy or store them: each pixel a colour made from its
// position and 32 random bits, the same for the same seed. The benchmark's colour function
// decides how the picture compresses (a gradient with a little noise is about a scanned cover,
// one with more noise about a detailed photograph).
#pragma once

#include <wx/image.h>

#include <random>

// Channels out of 0 to 255 wrap around.
struct NoisyColour {
    unsigned red;
    unsigned green;
    unsigned blue;
};

// colour(x, y, noise) gives a pixel's colour.
template <class Colour>
wxImage NoisyPicture(int width, int height, unsigned seed, Colour colour) {
    wxImage image(width, height);
    std::mt19937 random(seed);
    unsigned char* data = image.GetData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const NoisyColour c = colour(x, y, static_cast<unsigned>(random()));
            unsigned char* p = data + 3 * (y * width + x);
            p[0] = static_cast<unsigned char>(c.red & 0xFF);
            p[1] = static_cast<unsigned char>(c.green & 0xFF);
            p[2] = static_cast<unsigned char>(c.blue & 0xFF);
        }
    }
    return image;
}
