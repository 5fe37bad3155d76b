// Controls as wide as the texts they show: a drop-down list's entries, a report list's columns.
#pragma once

class wxComboBox;
class wxListCtrl;

namespace jek {

// Widens the drop-down list (its smallest size) to show its longest entry whole, within three
// quarters of its screen's work area; never narrows it.
void WidenToEntries(wxComboBox& list);

// Makes every column of the report list at least as wide as its widest text (its heading's or a
// row's, with the row's picture), and the list (its smallest size) wide enough for all of them
// as far as its top-level window can grow inside the work area. The window's layout is the
// caller's to redo.
void FitColumnsToTexts(wxListCtrl& list);

}  // namespace jek
