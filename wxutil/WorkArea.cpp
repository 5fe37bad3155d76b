/*
 * Sizes and places top-level windows against the client area of their display. KeepToolBarWhole
 * widens at once, then listens to the bar's size events and widens again when the bar comes out
 * too narrow. An empty work area means no display is known: fitting is then skipped, and widening
 * goes on without a limit.
 */
#include "wxutil/WorkArea.h"

#include <wx/display.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace jek {

wxRect WorkAreaOf(const wxWindow* window) {
    if (wxDisplay::GetCount() == 0) return wxRect();
    int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    if (index == wxNOT_FOUND) index = 0;
    return wxDisplay(static_cast<unsigned>(index)).GetClientArea();
}

// The smallest size is lowered before the size, as it could otherwise hold the window larger than
// the area.
void KeepInsideWorkArea(wxTopLevelWindow& window) {
    const wxRect area = WorkAreaOf(&window);
    if (area.IsEmpty()) return;
    wxSize min = window.GetMinSize();
    if (min.x > area.width || min.y > area.height) {
        min.DecTo(area.GetSize());
        window.SetMinSize(min);
    }
    wxSize size = window.GetSize();
    if (size.x > area.width || size.y > area.height) {
        size.DecTo(area.GetSize());
        window.SetSize(size);
    }
    const wxPoint at = window.GetPosition();
    // GetRight() is the last pixel inside, hence the + 1: in an area from 0 to 1279, a window 400
    // wide at 1000 moves to 880. The inner max keeps the upper bound from falling below the lower,
    // which std::clamp requires.
    const wxPoint inside(std::clamp(at.x, area.x, std::max(area.x, area.GetRight() + 1 - size.x)),
                         std::clamp(at.y, area.y, std::max(area.y, area.GetBottom() + 1 - size.y)));
    if (inside != at) window.Move(inside);
}

namespace {

// The window's width that shows the whole bar.
int WidthForToolBar(const wxTopLevelWindow& window, const wxToolBar& tools) {
    // Borders and whatever else lies outside the client area.
    const int frame = window.GetSize().x - window.GetClientSize().x;
    return tools.GetBestSize().x + frame;
}

// The bar whole now, and the window no narrower than that from now on.
void WidenAndHold(wxTopLevelWindow& window, const wxToolBar& tools) {
    WidenForToolBar(window, tools);
    const wxRect area = WorkAreaOf(&window);
    int width = WidthForToolBar(window, tools);
    if (area.width > 0) width = std::min(width, area.width);
    const wxSize least = window.GetMinSize();
    if (least.x < width) window.SetMinSize(wxSize(width, least.y));
}

}  // namespace

void WidenForToolBar(wxTopLevelWindow& window, const wxToolBar& tools) {
    const wxRect area = WorkAreaOf(&window);
    int width = std::max(window.GetSize().x, WidthForToolBar(window, tools));
    if (area.width > 0) width = std::min(width, area.width);
    // This also ends the repeats: a window already as wide as the area allows causes no new size
    // event, even if the bar stays cut off.
    if (width == window.GetSize().x) return;
    window.SetSize(width, window.GetSize().y);
    if (area.width > 0 && window.GetPosition().x + width > area.GetRight() + 1) {
        window.Move(area.GetRight() + 1 - width, window.GetPosition().y);
    }
    window.Layout();
}

void KeepToolBarWhole(wxTopLevelWindow& window, wxToolBar& tools) {
    WidenAndHold(window, tools);
    tools.Bind(wxEVT_SIZE, [&window, &tools](wxSizeEvent& event) {
        // Lets the bar's own size handling run too.
        event.Skip();
        // Measured anew: the size the bar gave before the window was realised may be stale.
        tools.InvalidateBestSize();
        if (tools.GetSize().x >= tools.GetBestSize().x) return;
        // Not while the toolkit is still laying the window out.
        window.CallAfter([&window, &tools] { WidenAndHold(window, tools); });
    });
}

}  // namespace jek
