#include "pages/ThemeList.h"

#include <algorithm>

#include "project/Theme.h"

namespace jek {

// The toolkit's own icon view arranges auto-arranged icons in columns that run off to the right
// behind a horizontal scroll bar: in the narrow side panel only the first thumbnail showed whole.
// Aligned to the top it stacks them in one column that scrolls vertically, as the list is meant
// to.
CThemeList::CThemeList(wxWindow* parent)
    : wxListView(parent, WindowId, wxDefaultPosition, wxDefaultSize,
                 wxLC_ICON | wxLC_AUTOARRANGE | wxLC_ALIGN_TOP | wxVSCROLL, wxDefaultValidator,
                 wxS("listCtrl")) {
    CThemeManager& manager = CThemeManager::GetInstance();
    SetImageList(manager.GetImageList(), wxIMAGE_LIST_NORMAL);
    // The toolkit's icon view gives each row at least this spacing in height above its label;
    // its default leaves a gap as high as a thumbnail between picture and name.
    SetItemSpacing(CTheme::ThumbnailHeight + 8);
    const long rows = static_cast<long>(manager.GetThemeCount());
    for (long row = 0; row < rows; ++row) {
        InsertItem(row, OnGetItemText(row, 0), OnGetItemImage(row));
    }
    // Entered with no theme chosen (Tab into a list no click has chosen in), the list chooses its
    // current row, the first unless the arrow keys moved it: nothing showed where the keyboard
    // was, and the first arrow key did nothing. Choosing applies nothing; Return does.
    // The keyboard goes to the window of rows inside the list.
    for (wxWindow* rows : GetChildren()) {
        rows->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            if (GetItemCount() == 0 || GetFirstSelected() >= 0) return;
            const long current = GetFocusedItem();
            const long row = current >= 0 ? current : 0;
            Select(row);
            Focus(row);
        });
    }
}

wxString CThemeList::OnGetItemText(long item, long) const {
    CThemeManager& manager = CThemeManager::GetInstance();
    if (item < 0 || static_cast<std::size_t>(item) >= manager.GetThemeCount()) return wxString();
    return manager.GetTheme(static_cast<std::size_t>(item))->GetDisplayName();
}

int CThemeList::OnGetItemImage(long item) const {
    return static_cast<int>(item);
}

wxItemAttr* CThemeList::OnGetItemAttr(long) const {
    return nullptr;
}

long CThemeList::FindRow(const CTheme& theme) const {
    CThemeManager& manager = CThemeManager::GetInstance();
    const wxString name = theme.GetName();
    const long rows = std::min<long>(static_cast<long>(manager.GetThemeCount()), GetItemCount());
    for (long row = 0; row < rows; ++row) {
        if (manager.GetTheme(static_cast<std::size_t>(row))->GetName().CmpNoCase(name) == 0) {
            return row;
        }
    }
    return -1;
}

void CThemeList::SelectTheme(const CTheme& theme) {
    const long row = FindRow(theme);
    if (row < 0) return;
    Select(row);
    Focus(row);
    EnsureVisible(row);
}

void CThemeList::RefreshTheme(const CTheme& theme) {
    if (FindRow(theme) >= 0) Refresh(false);
}

}  // namespace jek
