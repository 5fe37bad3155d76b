// A list of large menu entries that stays open on a page: each entry shows an optional picture,
// a bold title and a line of help text; the entry under the mouse is highlighted, and a press and
// release on one entry sends a menu command with the entry's id. The text "-" makes an entry a
// gap of half a row.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dc.h>
#include <wx/event.h>

#include <vector>

#include "controls/CustomWindow.h"
#include "foundation/core/Object.h"

namespace jek {

class CPrettyMenuItem : public tolv::CObject {
public:
    // State flags of Draw.
    static constexpr int Hover = 1;
    static constexpr int Pressed = 2;

    // An item with an empty rectangle; a null bitmap means none.
    static tolv::P<CPrettyMenuItem> NewInstance(const wxString& text, const wxString& helpText,
                                                const wxBitmap& bitmap, int id);

    // The entry's size at that width: at least the row height, half of it for a gap.
    wxSize Measure(int width, int rowHeight, wxDC& dc) const;
    void Draw(int frameStyle, int flags, wxDC& dc) const;

    int GetId() const { return m_id; }
    const wxString& GetText() const { return m_text; }
    const wxString& GetHelpText() const { return m_helpText; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    const wxRect& GetRect() const { return m_rect; }
    void SetRect(const wxRect& rect) { m_rect = rect; }

private:
    CPrettyMenuItem(const wxString& text, const wxString& helpText, const wxBitmap& bitmap, int id);
    bool IsGap() const { return m_text == wxS("-"); }

    int m_id;
    wxString m_text;
    wxString m_helpText;
    wxBitmap m_bitmap;
    wxRect m_rect;
};

class CPrettyMenu : public CCustomWindow {
public:
    CPrettyMenu(wxWindow* parent, const wxString& name);
    ~CPrettyMenu() override;

    // Appends an entry and lays the menu out at once.
    tolv::P<CPrettyMenuItem> AddItem(const wxString& text, const wxString& helpText,
                                     const wxBitmap& bitmap, int id);
    // Removes every entry; the next paint or hit test lays the empty menu out.
    void Clear();

    void Draw(wxDC& dc) override;
    // The area the entries are laid out in.
    virtual wxRect GetInnerRect();
    // Sends the entry's menu command from the menu; it rises to the parents.
    virtual void OnActivate(CPrettyMenuItem* item);

    // Places the entries from the top of the inner area.
    bool Layout() override;
    // The first entry whose rectangle holds the point, or null.
    CPrettyMenuItem* HitItem(int x, int y);

    const std::vector<tolv::P<CPrettyMenuItem>>& GetItems() const { return m_items; }
    CPrettyMenuItem* GetHoverItem() const { return m_hover.get(); }
    CPrettyMenuItem* GetPressedItem() const { return m_pressed.get(); }

    // 0: flat frame, hand cursor over entries; 1: sunken frame, no cursor changes.
    int frameStyle = 0;
    int borderWidth = 1;
    int rowHeight = 35;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void SetHover(CPrettyMenuItem* item);
    void SetPressed(CPrettyMenuItem* item);
    CPrettyMenuItem* ItemAt(const wxMouseEvent& event);

    std::vector<tolv::P<CPrettyMenuItem>> m_items;
    bool m_dirty = false;
    tolv::P<CPrettyMenuItem> m_hover;
    tolv::P<CPrettyMenuItem> m_pressed;
    wxCursor m_hand;
};

}  // namespace jek
