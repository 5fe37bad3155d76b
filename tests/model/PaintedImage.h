// Painting a graphic into a bitmap and reading what it painted: the bounding box of the pixels
// that match a colour test, and the lines a rich-text layout made.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "model/DrawContext.h"

namespace jek::testing {

// The graphic (an element or a container) painted on white into a width x height bitmap at the
// scale (device pixels per millimetre), the whole bitmap being the device rectangle.
template <class Graphic>
wxImage PaintOnWhite(Graphic& graphic, double scale, int width, int height) {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        CDrawContext context;
        context.dc = &dc;
        context.matrix = ttm::CMatrix::Scale(scale, scale);
        context.deviceRect = {0, 0, double(width), double(height)};
        context.viewRect = context.deviceRect;
        graphic.Paint(context);
    }
    return bitmap.ConvertToImage();
}

// A photo-like picture: soft rings of colour (ringWidth pixels a radian) over a gradient, with
// vertical stripes stripe levels brighter in green, three pixels of every seven.
inline wxImage RingsPhoto(int width, int height, double ringWidth = 3, int stripe = 0) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - width * 0.4;
            const double dy = y - height * 0.6;
            const double ring = 0.5 + 0.5 * std::cos(std::sqrt(dx * dx + dy * dy) / ringWidth);
            image.SetRGB(x, y, static_cast<unsigned char>(40 + 180 * ring),
                         static_cast<unsigned char>(60 + 150.0 * y / height +
                                                    (x % 7 < 3 ? stripe : 0)),
                         static_cast<unsigned char>(200 - 120.0 * x / width));
        }
    }
    return image;
}

struct CBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    int count = 0;
    bool Empty() const { return count == 0; }
};

template <class Match>
CBox BoxOf(const wxImage& image, Match match) {
    CBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (!match(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Dark pixels: the body of black text.
inline CBox InkBox(const wxImage& image) {
    return BoxOf(image, [](int r, int g, int b) { return r < 128 && g < 128 && b < 128; });
}

inline CBox ColourBox(const wxImage& image, const wxColour& colour) {
    return BoxOf(image, [&](int r, int g, int b) {
        return r == colour.Red() && g == colour.Green() && b == colour.Blue();
    });
}

// The first character position of each laid-out line.
inline std::vector<long> LineStarts(const wxRichTextBuffer& constBuffer) {
    auto& buffer = const_cast<wxRichTextBuffer&>(constBuffer);
    std::vector<long> starts;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData());
        if (!paragraph) continue;
        for (const wxRichTextLine* line : paragraph->GetLines())
            starts.push_back(line->GetAbsoluteRange().GetStart());
    }
    return starts;
}

// Makes the buffer one paragraph of the text in Liberation Sans of the size and colour.
inline void SetPlainText(wxRichTextBuffer& buffer, const wxString& text, int points,
                         const wxColour& colour) {
    wxRichTextAttr style;
    style.SetFontSize(points);
    style.SetFontFaceName(wxS("Liberation Sans"));
    style.SetTextColour(colour);
    buffer.SetBasicStyle(style);
    buffer.SetDefaultStyle(style);
    buffer.AddParagraph(text);
}

}  // namespace jek::testing
