// The design page's list of the loaded themes: one thumbnail with the theme's display name per
// row, row i showing theme i of the theme manager, so that a row index is a theme index. The rows
// are made once, when the list is; it is a plain icon list, as the toolkit supports virtual
// lists in report view only.
#pragma once

#include <wx/listctrl.h>

#include "foundation/core/Object.h"

namespace jek {

class CTheme;

class CThemeList : public wxListView {
public:
    static constexpr int WindowId = 3001;

    explicit CThemeList(wxWindow* parent);

    // The display name of the row's theme, whatever the column.
    wxString OnGetItemText(long item, long column) const override;
    // The row's own image.
    int OnGetItemImage(long item) const override;
    // None.
    wxItemAttr* OnGetItemAttr(long item) const override;

    // Selects, focuses and shows the first row whose theme has the theme's name, letter case
    // aside; nothing when no row has.
    void SelectTheme(const CTheme& theme);
    // Repaints the list, without erasing, when a row shows the theme.
    void RefreshTheme(const CTheme& theme);

    // The row of the first theme of the theme's name, or -1.
    long FindRow(const CTheme& theme) const;
};

}  // namespace jek
