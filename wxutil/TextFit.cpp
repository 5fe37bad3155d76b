/*
 * Both functions measure texts through the control itself and raise only its smallest size, never
 * the window's. The work area caps the growth; where it is empty, no cap applies.
 */
#include "wxutil/TextFit.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "wxutil/WorkArea.h"

namespace jek {

void WidenToEntries(wxComboBox& list) {
    int widest = 0;
    for (unsigned i = 0; i < list.GetCount(); ++i) {
        widest = std::max(widest, list.GetTextExtent(list.GetString(i)).GetWidth());
    }
    // The text width alone leaves no room for the control's borders and drop-down button.
    const int wanted = list.GetSizeFromTextSize(widest).GetWidth();
    const int limit = WorkAreaOf(&list).GetWidth() * 3 / 4;
    // A work area 1920 wide caps the list at 1440.
    const int width = limit > 0 ? std::min(wanted, limit) : wanted;
    if (width > list.GetMinSize().GetWidth()) list.SetMinSize(wxSize(width, -1));
}

void FitColumnsToTexts(wxListCtrl& list) {
    int total = 0;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const int before = list.GetColumnWidth(column);
        // The widest of the heading and the rows.
        list.SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        // Autosizing may also narrow a column, so its earlier width is put back.
        if (list.GetColumnWidth(column) < before) list.SetColumnWidth(column, before);
        total += list.GetColumnWidth(column);
    }
    const int missing = total - list.GetClientSize().x;
    if (missing <= 0) return;
    int grow = missing;
    if (const wxWindow* top = wxGetTopLevelParent(&list)) {
        const wxRect area = WorkAreaOf(top);
        // With 120 missing and a window of 1200 in an area of 1280, the list grows by 80.
        if (!area.IsEmpty()) grow = std::min(grow, area.width - top->GetSize().x);
    }
    if (grow <= 0) return;
    list.SetMinSize(wxSize(list.GetSize().x + grow, list.GetMinSize().y));
}

}  // namespace jek
