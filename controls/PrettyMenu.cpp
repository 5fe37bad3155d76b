/*
 * Lays out, paints and tracks the mouse over a vertical list of entries, and turns a completed
 * click into a menu command. Adding an entry or resizing recomputes the rectangles at once, while
 * clearing only sets the dirty flag, which painting and hit testing check before they use a
 * rectangle. Mouse handlers turn the pointer's position into an entry and keep the hovered and the
 * pressed one as references of their own, and painting derives each entry's look from these two. A
 * release on the pressed entry queues the command instead of sending it from the handler.
 */
#include "controls/PrettyMenu.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "wxutil/PendingEvents.h"
#include "wxutil/SkinServices.h"

namespace jek {

namespace {

// The face stays the designed one; fontconfig substitutes what the system has.
wxFont EntryFont(wxFontWeight weight) {
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, weight, false, wxS("Tahoma"));
}

// The height of the text in that font, 0 for no text.
int TextHeight(wxDC& dc, const wxString& text, wxFontWeight weight) {
    // Returning early lets Draw centre a lone title or a lone help line as if the other did not
    // exist.
    if (text.empty()) return 0;
    dc.SetFont(EntryFont(weight));
    return dc.GetTextExtent(text).y;
}

// The skin slot of the flat frame's colour.
constexpr int FrameColourSlot = 8;

}  // namespace

tolv::P<CPrettyMenuItem> CPrettyMenuItem::NewInstance(const wxString& text,
                                                      const wxString& helpText,
                                                      const wxBitmap& bitmap, int id) {
    return tolv::P<CPrettyMenuItem>(new CPrettyMenuItem(text, helpText, bitmap, id), tolv::adopt);
}

CPrettyMenuItem::CPrettyMenuItem(const wxString& text, const wxString& helpText,
                                 const wxBitmap& bitmap, int id)
    : m_id(id), m_text(text), m_helpText(helpText), m_bitmap(bitmap) {}

// Only the height comes from the content; the width is handed back as given. With rows of 35, a
// gap gets 35 / 2 = 17, a 24 pixel picture beside two 13 pixel lines needs 26 and gets 35, and a
// 48 pixel picture needs 50 and gets 50.
wxSize CPrettyMenuItem::Measure(int width, int rowHeight, wxDC& dc) const {
    if (IsGap()) return wxSize(width, rowHeight / 2);
    wxRect bounds;
    const auto unite = [&bounds](const wxRect& rect) {
        // A part without area must not stretch the union towards its origin.
        if (rect.width == 0 || rect.height == 0) return;
        bounds = bounds.IsEmpty() ? rect : bounds.Union(rect);
    };
    int tx = 0;
    if (m_bitmap.IsOk()) {
        unite(wxRect(2, 0, m_bitmap.GetWidth() + 4, m_bitmap.GetHeight() + 2));
        tx = m_bitmap.GetWidth() + 4;
    }
    int th = 0;
    if (!m_text.empty()) {
        dc.SetFont(EntryFont(wxFONTWEIGHT_BOLD));
        const wxSize extent = dc.GetTextExtent(m_text);
        th = extent.y;
        unite(wxRect(tx, 0, extent.x, extent.y));
    }
    if (!m_helpText.empty()) {
        dc.SetFont(EntryFont(wxFONTWEIGHT_NORMAL));
        const wxSize extent = dc.GetTextExtent(m_helpText);
        unite(wxRect(tx, th, extent.x, extent.y));
    }
    return wxSize(width, std::max(bounds.height, rowHeight));
}

void CPrettyMenuItem::Draw(int frameStyle, int flags, wxDC& dc) const {
    if (IsGap()) return;
    const wxRect& r = m_rect;
    // Pressed changes the look only together with Hover, so a pressed entry loses its highlight
    // while the pointer is elsewhere.
    if (flags & Hover) {
        if (frameStyle == 1) {
            const wxColour fill(170, 194, 200);
            dc.SetBrush(wxBrush(fill));
            dc.SetPen(wxPen(fill, 1));
        } else {
            dc.SetBrush(wxBrush((flags & Pressed) ? wxColour(152, 181, 226)
                                                  : wxColour(193, 210, 238)));
            dc.SetPen(wxPen(wxColour(49, 106, 197), 1));
        }
        dc.DrawRectangle(r);
    }
    int tx = r.x;
    if (m_bitmap.IsOk()) {
        dc.DrawBitmap(m_bitmap, r.x + 2, r.y + (r.height - m_bitmap.GetHeight()) / 2, true);
        tx = r.x + m_bitmap.GetWidth() + 4;
    }
    const int th = TextHeight(dc, m_text, wxFONTWEIGHT_BOLD);
    const int hh = TextHeight(dc, m_helpText, wxFONTWEIGHT_NORMAL);
    // Title and help text are centred as one block: in a row of 35 with two lines of 13 the title
    // starts 4 below the top and the help text 17 below it.
    const int y0 = r.y + (r.height - th - hh) / 2;
    if (!m_text.empty()) {
        // Measuring left the help text's font in the context, so the bold one has to be selected
        // again.
        dc.SetFont(EntryFont(wxFONTWEIGHT_BOLD));
        dc.DrawText(m_text, tx, y0);
    }
    if (!m_helpText.empty()) {
        dc.SetFont(EntryFont(wxFONTWEIGHT_NORMAL));
        dc.DrawText(m_helpText, tx, y0 + th);
    }
}

CPrettyMenu::CPrettyMenu(wxWindow* parent, const wxString& name)
    : CCustomWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name),
      m_hand(wxCURSOR_HAND) {
    Bind(wxEVT_MOTION, &CPrettyMenu::OnMouseMove, this);
    Bind(wxEVT_LEAVE_WINDOW, &CPrettyMenu::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CPrettyMenu::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CPrettyMenu::OnLeftUp, this);
    Bind(wxEVT_SIZE, &CPrettyMenu::OnSize, this);
}

CPrettyMenu::~CPrettyMenu() = default;

tolv::P<CPrettyMenuItem> CPrettyMenu::AddItem(const wxString& text, const wxString& helpText,
                                              const wxBitmap& bitmap, int id) {
    tolv::P<CPrettyMenuItem> item = CPrettyMenuItem::NewInstance(text, helpText, bitmap, id);
    m_items.push_back(item);
    m_dirty = true;
    Layout();
    return item;
}

void CPrettyMenu::Clear() {
    m_items.clear();
    m_dirty = true;
}

// Layout takes the origin and the width from here, and DoGetBestSize the height. Entries are not
// cut off at the height: rows that do not fit still get rectangles below it.
wxRect CPrettyMenu::GetInnerRect() {
    const int b = borderWidth;
    const wxSize client = GetClientSize();
    if (frameStyle == 1) return wxRect(b + 2, b + 2, client.x - b - 4, client.y - b - 4);
    return wxRect(b + 1, b + 1, client.x - 2 * b - 2, client.y + b - 4);
}

// Stacks the rows without space between them: from y = 2, a row of 35, a gap of 17 and another row
// start at 2, 37 and 54.
bool CPrettyMenu::Layout() {
    const wxRect inner = GetInnerRect();
    wxClientDC dc(this);
    PrepareDC(dc);
    int y = inner.y;
    for (const tolv::P<CPrettyMenuItem>& item : m_items) {
        const wxSize size = item->Measure(inner.width, rowHeight, dc);
        item->SetRect(wxRect(inner.x, y, size.x, size.y));
        y += size.y;
    }
    m_dirty = false;
    return true;
}

void CPrettyMenu::Draw(wxDC& dc) {
    if (m_dirty) Layout();
    const wxSize client = GetClientSize();
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBrush(wxBrush(window));
    dc.SetPen(wxPen(window, 1));
    dc.DrawRectangle(0, 0, client.x, client.y);
    const int w = client.x;
    const int h = client.y;
    if (frameStyle != 1) {
        // The background is already filled, so the frame is drawn as an outline only.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(SkinColour(FrameColourSlot), 1));
        dc.DrawRectangle(0, 0, w, h);
    } else {
        dc.SetPen(wxPen(wxColour(172, 168, 153), 1));
        dc.DrawLine(0, 0, w - 1, 0);
        dc.DrawLine(0, 0, 0, h - 1);
        dc.SetPen(wxPen(wxColour(113, 111, 100), 1));
        dc.DrawLine(1, 1, w - 2, 1);
        dc.DrawLine(1, 1, 1, h - 2);
        dc.SetPen(wxPen(wxColour(255, 255, 255), 1));
        // DrawLine leaves out its end point, so the light lines start in the bottom right corner
        // to be sure of colouring it.
        dc.DrawLine(w - 1, h - 1, w - 1, 0);
        dc.DrawLine(w - 1, h - 1, 0, h - 1);
        dc.SetPen(wxPen(wxColour(241, 239, 226), 1));
        dc.DrawLine(w - 2, h - 2, w - 2, 0);
        dc.DrawLine(w - 2, h - 2, 0, h - 2);
    }
    for (const tolv::P<CPrettyMenuItem>& item : m_items) {
        int flags = 0;
        if (item.get() == m_hover.get()) flags |= CPrettyMenuItem::Hover;
        if (item.get() == m_pressed.get()) flags |= CPrettyMenuItem::Pressed;
        item->Draw(frameStyle, flags, dc);
    }
}

CPrettyMenuItem* CPrettyMenu::HitItem(int x, int y) {
    if (m_dirty) Layout();
    for (const tolv::P<CPrettyMenuItem>& item : m_items) {
        if (item->GetRect().Contains(x, y)) return item.get();
    }
    return nullptr;
}

// The space around the entries is added to the last one's bottom edge, and the current client
// height cancels out. In the flat style with a border of 1, one row of 35 gives 2 + 35 + 3 = 40.
// The rectangles are those of the last layout.
wxSize CPrettyMenu::DoGetBestSize() const {
    const wxSize client = GetClientSize();
    if (m_items.empty()) return wxSize(client.x, 0);
    const wxRect& last = m_items.back()->GetRect();
    const wxRect inner = const_cast<CPrettyMenu*>(this)->GetInnerRect();
    return wxSize(client.x, last.y + last.height + client.y - inner.height);
}

void CPrettyMenu::OnActivate(CPrettyMenuItem* item) {
    wxCommandEvent event(wxEVT_MENU, item->GetId());
    event.SetInt(item->GetId());
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

CPrettyMenuItem* CPrettyMenu::ItemAt(const wxMouseEvent& event) {
    wxClientDC dc(this);
    PrepareDC(dc);
    // Entry rectangles are in the logical coordinates of a prepared context, so the mouse position
    // is converted the same way before the two are compared.
    const wxPoint point = event.GetLogicalPosition(dc);
    return HitItem(point.x, point.y);
}

void CPrettyMenu::SetHover(CPrettyMenuItem* item) {
    m_hover = tolv::P<CPrettyMenuItem>(item);
    if (frameStyle != 1) SetCursor(item ? m_hand : *wxSTANDARD_CURSOR);
    // No erase is needed, because Draw fills the whole client area first.
    Refresh(false);
}

void CPrettyMenu::SetPressed(CPrettyMenuItem* item) {
    m_pressed = tolv::P<CPrettyMenuItem>(item);
    Refresh(false);
}

void CPrettyMenu::OnMouseMove(wxMouseEvent& event) {
    // Leaving reports a point outside, which clears the hover item.
    CPrettyMenuItem* item = event.GetEventType() == wxEVT_LEAVE_WINDOW ? nullptr : ItemAt(event);
    // Repaints only when the entry changes, not at each motion within it.
    if (item != m_hover.get()) SetHover(item);
}

void CPrettyMenu::OnLeftDown(wxMouseEvent& event) {
    CPrettyMenuItem* item = ItemAt(event);
    if (item != m_pressed.get()) SetPressed(item);
}

void CPrettyMenu::OnLeftUp(wxMouseEvent& event) {
    // This counted reference is copied into the queued call, so the entry outlives a Clear that
    // runs before the command.
    const tolv::P<CPrettyMenuItem> item(ItemAt(event));
    // The null check matters: a press and a release that both miss the entries would otherwise
    // compare equal, null with null, and activate nothing through a null pointer.
    const bool activate = item && item.get() == m_pressed.get();
    // Forgotten on every release, so that a press on one entry and a release on another sends no
    // command and leaves no pressed entry behind.
    m_pressed = tolv::P<CPrettyMenuItem>();
    Refresh(false);
    if (!activate) return;
    // The released entry shows before the command runs, which may take long or remove the menu:
    // the command waits until the events queued meanwhile have run, and an operation that one of
    // them started has ended, and is dropped with the menu when that is destroyed first.
    Update();
    CallAfter(
        [this, item] { CallBetweenCommands(*this, [this, item] { OnActivate(item.get()); }); });
}

void CPrettyMenu::OnSize(wxSizeEvent& event) {
    m_dirty = true;
    // Laid out now rather than at the next paint, so that rectangles and best size already fit the
    // new width.
    Layout();
    event.Skip();
    Refresh(false);
}

}  // namespace jek
