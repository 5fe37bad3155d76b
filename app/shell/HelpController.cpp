#include "app/shell/HelpController.h"

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <functional>

#include "wxutil/WorkArea.h"

namespace jek {

namespace {

// The title bar and borders that the window manager adds around a frame: its size less its
// client size and its menu, tool and status bars. None while the window manager has not framed
// it yet.
wxSize Decorations(const wxWindow& window) {
    const auto* frame = dynamic_cast<const wxFrame*>(&window);
    if (!frame) return wxSize(0, 0);
    int bars = 0;
    if (const wxMenuBar* menus = frame->GetMenuBar()) bars += menus->GetSize().y;
    if (const wxToolBar* tools = frame->GetToolBar()) bars += tools->GetSize().y;
    if (const wxStatusBar* status = frame->GetStatusBar()) bars += status->GetSize().y;
    return frame->GetSize() - frame->GetClientSize() - wxSize(0, bars);
}

// How much wider than its best size the list must be to show every entry whole: the toolkit
// measures only the last entry of each level, and a longer one before it was cut.
int MissingWidth(wxTreeCtrl& list) {
    list.GetBestSize();  // lays the entries out
    const auto right = [&list](const wxTreeItemId& item) {
        wxRect rect;
        return list.GetBoundingRect(item, rect, true) ? rect.GetRight() : 0;
    };
    int measured = 0;
    for (wxTreeItemId item = list.GetLastChild(list.GetRootItem()); item.IsOk();
         item = list.GetLastChild(item)) {
        measured = std::max(measured, right(item));
    }
    int widest = 0;
    const std::function<void(const wxTreeItemId&)> visit = [&](const wxTreeItemId& parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = list.GetFirstChild(parent, cookie); item.IsOk();
             item = list.GetNextChild(parent, cookie)) {
            widest = std::max(widest, right(item));
            if (list.IsExpanded(item)) visit(item);
        }
    };
    visit(list.GetRootItem());
    return std::max(0, widest - measured);
}

// Sizes the frame, within the largest size given (its parts wxDefaultCoord where there is no
// limit), so that its list of contents shows every
// entry, each whole, beside a page as wide as the toolkit makes it: the toolkit's own size cut
// the list at the bottom and at the right.
void FitContents(wxHtmlHelpFrame& frame, const wxSize& largest) {
    wxHtmlHelpWindow* help = frame.GetHelpWindow();
    wxTreeCtrl* contents = help ? help->GetTreeCtrl() : nullptr;
    wxSplitterWindow* splitter = help ? help->GetSplitterWindow() : nullptr;
    if (!contents || !splitter || !splitter->IsSplit()) return;
    // A book shows its pages only once opened; whole, the list shows them all.
    contents->ExpandAll();
    contents->InvalidateBestSize();
    const wxSize side = splitter->GetWindow1()->GetBestSize() + wxSize(MissingWidth(*contents), 0);
    const int page = frame.GetClientSize().x - splitter->GetSashPosition();
    const int sash = std::max(splitter->GetSashPosition(), side.x);
    int height = side.y;
    if (wxToolBar* tools = help->GetToolBar()) height += tools->GetBestSize().y;
    wxSize client(std::max(frame.GetClientSize().x, sash + page),
                  std::max(frame.GetClientSize().y, height));
    wxSize room = largest;
    if (room.x != wxDefaultCoord) room.x -= frame.GetSize().x - frame.GetClientSize().x;
    if (room.y != wxDefaultCoord) room.y -= frame.GetSize().y - frame.GetClientSize().y;
    client.DecToIfSpecified(room);
    frame.SetClientSize(client);
    splitter->SetSashPosition(sash);
    // The toolkit lays the notebook's pages out only once it has shown them: shown first at
    // the size they were made with, the list's scroll bar had less room than nothing.
    auto* notebook = dynamic_cast<wxBookCtrlBase*>(contents->GetParent()->GetParent());
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i) {
        if (wxSizer* sizer = notebook->GetPage(i)->GetSizer())
            sizer->SetDimension(wxPoint(0, 0), notebook->GetClientSize());
    }
}

// Centres the frame of that outer size on the rectangle, inside the work area.
void PlaceOver(wxHtmlHelpFrame& frame, const wxSize& size, const wxRect& below,
               const wxRect& area) {
    wxPoint at(below.x + (below.width - size.x) / 2, below.y + (below.height - size.y) / 2);
    if (!area.IsEmpty()) {
        at.x = std::clamp(at.x, area.x, std::max(area.x, area.GetRight() + 1 - size.x));
        at.y = std::clamp(at.y, area.y, std::max(area.y, area.GetBottom() + 1 - size.y));
    }
    frame.Move(at);
}

}  // namespace

bool CHelpController::DisplayOver(const wxString& page, wxWindow* over) {
    m_over = over;
    return Display(page);
}

wxHtmlHelpFrame* CHelpController::CreateHelpFrame(wxHtmlHelpData* data) {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    const wxWindow* over = m_over && m_over->IsShownOnScreen() ? m_over.get() : nullptr;
    // Not yet shown, the frame is framed like the window it opens over: sized and centred by its
    // own size alone, it came out half a title bar low and could end below the screen.
    const wxSize framing = over ? Decorations(*over) - Decorations(*frame) : wxSize(0, 0);
    const wxRect area = WorkAreaOf(over ? over : frame);
    FitContents(*frame, area.IsEmpty() ? wxDefaultSize : area.GetSize() - framing);
    PlaceOver(*frame, frame->GetSize() + framing, over ? over->GetScreenRect() : area, area);
    return frame;
}

}  // namespace jek
