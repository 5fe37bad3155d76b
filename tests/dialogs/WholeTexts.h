// Checks that the dialogs' texts show whole: every cell of a report list inside its column, and a
// view's caption, drawing and hint band each in a room of its own.
#pragma once

#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include <cmath>

#include "editor/View.h"
#include "editor/ViewFont.h"
#include "model/GraphicDocument.h"
#include "model/Matrix.h"
#include "tests/editor/ViewFixture.h"

namespace jek::testing {

// Every cell's text fits its column and every column lies within the list's width, as the
// toolkit's own list control draws a cell: its text gets the column less 8 pixels, less the row's
// picture and 5 pixels more where the row has one (else it is cut and ended with "...").
inline void ExpectListTextsWhole(wxListCtrl& list) {
    constexpr int cellMargin = 8;
    constexpr int pictureMargin = 5;
    int pictureWidth = 0;
    int pictureHeight = 0;
    if (wxImageList* pictures = list.GetImageList(wxIMAGE_LIST_SMALL);
        pictures && pictures->GetImageCount() > 0) {
        pictures->GetSize(0, pictureWidth, pictureHeight);
    }
    int total = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const int width = list.GetColumnWidth(column);
        total += width;
        for (long row = 0; row < list.GetItemCount(); ++row) {
            const wxString text = list.GetItemText(row, column);
            wxListItem item;
            item.SetId(row);
            item.SetColumn(column);
            item.SetMask(wxLIST_MASK_IMAGE);
            list.GetItem(item);
            const int picture = item.GetImage() >= 0 ? pictureWidth + pictureMargin : 0;
            EXPECT_GE(width - cellMargin - picture, list.GetTextExtent(text).x)
                << "column " << column << ": " << text;
        }
    }
    EXPECT_LE(total, list.GetClientSize().x) << "the columns run past the list's right edge";
}

// Where a view draws its caption (message mode 1), its document and its hint band, in window
// pixels, after a paint.
struct SViewRooms {
    wxRect caption;
    wxRect drawing;
    // The hint band's first row; the view's height without a band.
    int bandTop = 0;
};

inline SViewRooms ViewRooms(CView& view) {
    PaintedImage(view);
    SViewRooms rooms;
    const CDoubleRect box = view.GetDocument()->GetBoundingBox();
    const ttm::CMatrix& matrix = view.GetViewMatrix();
    const CDoublePoint from = ttm::CMatrix::TransformPoint(matrix, {box.x, box.y});
    const CDoublePoint to =
        ttm::CMatrix::TransformPoint(matrix, {box.x + box.width, box.y + box.height});
    rooms.drawing = wxRect(wxPoint(int(std::floor(from.x)), int(std::floor(from.y))),
                           wxPoint(int(std::ceil(to.x)), int(std::ceil(to.y))));
    int width = 0;
    int height = 0;
    const wxFont font = ViewFont();
    view.GetTextExtent(view.GetMessage(), &width, &height, nullptr, nullptr, &font);
    const CDoubleRect at = view.GetViewRect();
    rooms.caption = wxRect(int(at.x), int(at.y), width, height);
    // The band's first row (the band lies a pixel lower than its height, its last row past the
    // window's).
    rooms.bandTop = view.GetClientSize().y - view.GetHintLineHeight() + 1;
    return rooms;
}

// The caption above the drawing and the band below it, the caption within the view's width.
inline void ExpectViewRoomsApart(CView& view) {
    const SViewRooms rooms = ViewRooms(view);
    EXPECT_LT(rooms.caption.GetBottom(), rooms.drawing.GetTop()) << view.GetMessage();
    EXPECT_LT(rooms.drawing.GetBottom(), rooms.bandTop);
    EXPECT_LE(rooms.caption.GetRight(), view.GetClientSize().x) << view.GetMessage();
}

}  // namespace jek::testing
