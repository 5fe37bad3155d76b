// Short forms for building menus and tool bars, and two window and list queries that the editor
// and the pages share.
#pragma once

#include <wx/bitmap.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/string.h>
#include <wx/toolbar.h>
#include <wx/window.h>

namespace jek {

// The window itself or its nearest top-level ancestor; null when there is none.
wxWindow* FindTopLevelParent(wxWindow* window);

// The index of the first selected item, -1 when none is.
long GetFirstSelectedItem(const wxListCtrl& list);

// Each appends a new item to the menu, which owns it, and returns it. The label is the text,
// followed by a tab and the accelerator when there is one; a bitmap is set before the item is
// appended (the toolkit ignores it afterwards).
wxMenuItem* AppendMenuItem(wxMenu* menu, int id, const wxString& text, const wxString& accelerator,
                           const wxBitmap* bitmap);
wxMenuItem* AppendTextMenuItem(wxMenu* menu, int id, const wxString& text);
wxMenuItem* AppendBitmapMenuItem(wxMenu* menu, int id, const wxString& text,
                                 const wxBitmap* bitmap);
wxMenuItem* AppendCheckMenuItem(wxMenu* menu, int id, const wxString& text,
                                const wxString& accelerator);
wxMenuItem* AppendSubMenu(wxMenu* menu, wxMenu* subMenu, const wxString& text,
                          const wxBitmap* bitmap);

// A normal tool labelled like a menu item, whose tooltip is the text alone.
wxToolBarToolBase* AddToolWithAccelerator(wxToolBar* toolBar, int id, const wxString& text,
                                          const wxBitmap& bitmap, const wxString& accelerator);
wxToolBarToolBase* AddTool(wxToolBar* toolBar, int id, const wxString& text,
                           const wxBitmap& bitmap);

}  // namespace jek
