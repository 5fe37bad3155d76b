/*
 * Builds menu items and tools from a text, an optional accelerator and an optional bitmap, and
 * answers two small queries on windows and lists. Plain and bitmap items go through
 * AppendMenuItem, which joins the label in MenuLabel and leaves the rest to AppendItem. Check
 * items take only the first of these steps and sub-menus only the second. Nothing is kept between
 * calls.
 */
#include "wxutil/MenuHelpers.h"

namespace jek {
namespace {

// "Save" with "Ctrl+S" gives "Save", a tab and "Ctrl+S"; the toolkit reads what follows the tab as
// the shortcut. Without an accelerator no tab is added.
wxString MenuLabel(const wxString& text, const wxString& accelerator) {
    return accelerator.empty() ? text : text + wxS("\t") + accelerator;
}

// A null bitmap and one that is not valid both leave the item without a picture.
wxMenuItem* AppendItem(wxMenu* menu, wxMenuItem* item, const wxBitmap* bitmap) {
    if (bitmap && bitmap->IsOk()) item->SetBitmap(*bitmap);
    return menu->Append(item);
}

}  // namespace

wxWindow* FindTopLevelParent(wxWindow* window) {
    while (window && !window->IsTopLevel()) window = window->GetParent();
    return window;
}

// Asks the items one by one from the top, so an empty list gives -1 as well.
long GetFirstSelectedItem(const wxListCtrl& list) {
    const long count = list.GetItemCount();
    for (long item = 0; item < count; ++item) {
        if (list.GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) return item;
    }
    return -1;
}

wxMenuItem* AppendMenuItem(wxMenu* menu, int id, const wxString& text, const wxString& accelerator,
                           const wxBitmap* bitmap) {
    auto* item =
        new wxMenuItem(menu, id, MenuLabel(text, accelerator), wxEmptyString, wxITEM_NORMAL);
    return AppendItem(menu, item, bitmap);
}

wxMenuItem* AppendTextMenuItem(wxMenu* menu, int id, const wxString& text) {
    return AppendMenuItem(menu, id, text, wxEmptyString, nullptr);
}

wxMenuItem* AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& text,
                                 const wxBitmap* bitmap) {
    return AppendMenuItem(menu, id, text, wxEmptyString, bitmap);
}

wxMenuItem* AppendCheckMenuItem(wxMenu* menu, int id, const wxString& text,
                                const wxString& accelerator) {
    auto* item =
        new wxMenuItem(menu, id, MenuLabel(text, accelerator), wxEmptyString, wxITEM_CHECK);
    return menu->Append(item);
}

wxMenuItem* AppendSubMenu(wxMenu* menu, wxMenu* subMenu, const wxString& text,
                          const wxBitmap* bitmap) {
    // The toolkit picks the id, so callers find the entry through the returned item.
    auto* item = new wxMenuItem(menu, wxID_ANY, text, wxEmptyString, wxITEM_NORMAL, subMenu);
    return AppendItem(menu, item, bitmap);
}

wxToolBarToolBase* AddToolWithAccelerator(wxToolBar* toolBar, int id, const wxString& text,
                                          const wxBitmap& bitmap, const wxString& accelerator) {
    return toolBar->AddTool(id, MenuLabel(text, accelerator), bitmap, wxNullBitmap, wxITEM_NORMAL,
                            text, wxEmptyString, nullptr);
}

wxToolBarToolBase* AddTool(wxToolBar* toolBar, int id, const wxString& text,
                           const wxBitmap& bitmap) {
    return AddToolWithAccelerator(toolBar, id, text, bitmap, wxEmptyString);
}

}  // namespace jek
