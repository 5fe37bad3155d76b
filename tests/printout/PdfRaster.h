// Measuring what a printed PDF file holds: its first page rasterised at a resolution, and the
// box of the pixels of a kind within a part of it.
#pragma once

#include <wx/filefn.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace jek::testing {

// The first page of the PDF file at dpi dots per inch (a plain pixel map, quick to write and
// read); not ok when pdftoppm failed.
inline wxImage RasteriseFirstPage(const std::string& pdf, const std::string& folder, int dpi) {
    const std::string command =
        "pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 " + pdf + " " + folder + "/raster";
    wxImage image;
    if (std::system(command.c_str()) != 0) return image;
    const wxString name = wxString::FromUTF8(folder + "/raster-1.ppm");
    if (wxFileExists(name)) image.LoadFile(name, wxBITMAP_TYPE_PNM);
    return image;
}

// A box of pixels, right and bottom exclusive; empty (right < left) when none was found.
struct CPixelBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool IsEmpty() const { return right < left; }
};

// The box of the pixels of the kind (a test of red, green and blue) within the rectangle
// (pixels) of the image. A row is looked at from either end up to its first pixel of the kind:
// the pixels between cannot widen the box, and a cover fills most of its rows.
template <typename Kind>
CPixelBox PixelBoxOf(const wxImage& image, const wxRect& within, Kind kind) {
    CPixelBox box;
    const wxRect area = within.Intersect(wxRect(image.GetSize()));
    const unsigned char* data = image.GetData();
    const auto isKind = [&](const unsigned char* row, int x) {
        const unsigned char* pixel = row + std::size_t(x) * 3;
        return kind(pixel[0], pixel[1], pixel[2]);
    };
    for (int y = area.GetTop(); y <= area.GetBottom(); ++y) {
        const unsigned char* row = data + std::size_t(y) * image.GetWidth() * 3;
        int first = area.GetLeft();
        while (first <= area.GetRight() && !isKind(row, first)) ++first;
        if (first > area.GetRight()) continue;
        int last = area.GetRight();
        while (!isKind(row, last)) --last;
        box.left = std::min(box.left, first);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, last + 1);
        box.bottom = std::max(box.bottom, y + 1);
    }
    return box;
}

}  // namespace jek::testing
