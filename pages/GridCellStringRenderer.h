// A string cell renderer that keeps its text inside the cell: a value wider than its cell is cut
// at the cell's edge instead of flowing into the empty cells beside it.
#pragma once

#include <wx/grid.h>

namespace jek {

class CGridCellStringRenderer : public wxGridCellStringRenderer {
public:
    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new CGridCellStringRenderer(); }
};

}  // namespace jek
