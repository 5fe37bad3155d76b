// A read-only drop-down of colour swatches without text: seven standard colours, and one more
// item for every further colour an editor asks it to show.
#pragma once

#include <wx/odcombo.h>

namespace jek {

class CColorComboBox : public wxOwnerDrawnComboBox {
public:
    CColorComboBox(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    // Appends an item of that colour (equal colours are not merged); its index.
    int AddColour(const wxColour& colour);
    // Selects the first item of that colour and answers true; a new colour is appended and
    // selected, and the answer is false.
    bool SelectColour(const wxColour& colour);
    // The colour of the item, invalid for an index outside the list.
    wxColour GetItemColour(int index) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
};

}  // namespace jek
