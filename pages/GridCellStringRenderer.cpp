#include "pages/GridCellStringRenderer.h"

#include <wx/dc.h>

namespace jek {

void CGridCellStringRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect,
                                   int row, int col, bool isSelected) {
    wxRect inner = rect;
    inner.Deflate(1);
    // The background of the whole cell, in the selection colour when selected.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);

    int horizontal = wxALIGN_LEFT;
    int vertical = wxALIGN_CENTRE_VERTICAL;
    attr.GetAlignment(&horizontal, &vertical);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    // The text never leaves the cell: what is wider than the cell is cut at its edge.
    wxDCClipper clip(dc, inner);
    grid.DrawTextRectangle(dc, grid.GetCellValue(row, col), inner, horizontal, vertical,
                           wxHORIZONTAL);
}

}  // namespace jek
