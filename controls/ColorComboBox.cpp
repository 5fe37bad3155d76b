/*
 * Stores each swatch's colour as the client object of an item with empty text; searching and
 * painting read it back through GetItemColour. The constructor fills the list through AddColour,
 * and SelectColour extends it the same way when its search finds no match.
 */
#include "controls/ColorComboBox.h"

#include <wx/dc.h>

#include "wxutil/ColorClientData.h"

namespace jek {

namespace {

// Valid flag and the four components; nothing else.
bool SameColour(const wxColour& a, const wxColour& b) {
    if (a.IsOk() != b.IsOk()) return false;
    // Both are invalid here and count as equal, so their components are not compared.
    if (!a.IsOk()) return true;
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() &&
           a.Alpha() == b.Alpha();
}

}  // namespace

CColorComboBox::CColorComboBox(wxWindow* parent, wxWindowID id, const wxPoint& position,
                               const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, position, size, 0, nullptr,
                           wxCB_READONLY | wxCB_DROPDOWN, wxDefaultValidator, wxS("comboBox")) {
    const wxColour standard[] = {wxColour(0, 0, 0),     wxColour(0, 0, 255),
                                 wxColour(0, 255, 255), wxColour(0, 255, 0),
                                 wxColour(192, 192, 192), wxColour(255, 0, 0),
                                 wxColour(255, 255, 255)};
    for (const wxColour& colour : standard) AddColour(colour);
}

int CColorComboBox::AddColour(const wxColour& colour) {
    return Append(wxEmptyString, new CColorClientData(colour));
}

wxColour CColorComboBox::GetItemColour(int index) const {
    if (index < 0 || index >= static_cast<int>(GetCount())) return wxColour();
    const auto* data = static_cast<const CColorClientData*>(GetClientObject(index));
    return data ? data->GetColour() : wxColour();
}

bool CColorComboBox::SelectColour(const wxColour& colour) {
    int found = -1;
    for (int index = 0; index < static_cast<int>(GetCount()); ++index) {
        if (SameColour(GetItemColour(index), colour)) {
            found = index;
            break;
        }
    }
    const bool known = found >= 0;
    // With only the seven standard colours present, indexes 0 to 6, the appended colour gets index
    // 7.
    if (!known) found = AddColour(colour);
    if (GetSelection() != found) SetSelection(found);
    return known;
}

void CColorComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const {
    // With no item to show, or while the control is disabled, no swatch is painted.
    if (item == wxNOT_FOUND || !IsEnabled()) return;
    dc.SetBrush(wxBrush(GetItemColour(item)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Leaves a one-pixel border: a rectangle 20 wide at x 0 is filled from 1 to 18.
    dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
}

// -1 leaves the item's size to the toolkit's default.
wxCoord CColorComboBox::OnMeasureItem(size_t) const { return -1; }
wxCoord CColorComboBox::OnMeasureItemWidth(size_t) const { return -1; }

}  // namespace jek
