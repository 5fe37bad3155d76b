#include "app/wizard/SplashFrame.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/settings.h>

#include <algorithm>

#include "app/skin/SkinManager.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

namespace jek {

namespace {
const wxString SplashPicture = wxS("Splash.png");
// The status line's place from the frame's left and bottom edges, and its colour.
constexpr int StatusMargin = 12;
const wxColour StatusColour(60, 80, 110);
// How often the manager is asked whether it still keeps the splash, while nothing else comes.
constexpr std::chrono::milliseconds LetGoLook{10};

#ifdef GDK_WINDOWING_X11
// The splash's window on the display, 0 when the display is no X server's.
unsigned long DisplayWindowOf(wxWindow& window) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return 0;
    return GDK_WINDOW_XID(gdkWindow);
}

// Whether the window manager lists the window among the windows it manages. No manager, or one
// that keeps no list, lists none. The reply comes after every event sent before it, so once the
// window is no longer listed, whatever the manager sent it before letting it go has been read.
bool ListedByManager(unsigned long window) {
    GdkDisplay* display = gdk_display_get_default();
    if (window == 0 || !display || !GDK_IS_X11_DISPLAY(display)) return false;
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    const Atom list = XInternAtom(x, "_NET_CLIENT_LIST", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(display);
    const int status = XGetWindowProperty(x, DefaultRootWindow(x), list, 0, 1L << 16, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    gdk_x11_display_error_trap_pop_ignored(display);
    bool listed = false;
    if (status == Success && data && format == 32) {
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !listed; ++i) listed = windows[i] == window;
    }
    if (data) XFree(data);
    return listed;
}
#else
unsigned long DisplayWindowOf(wxWindow&) {
    return 0;
}
bool ListedByManager(unsigned long) {
    return false;
}
#endif
}  // namespace

CSplashFrame::CSplashFrame()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP,
              wxS("frame")) {
    Bind(wxEVT_PAINT, &CSplashFrame::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &CSplashFrame::OnClose, this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) SetClientSize(splash->GetWidth(), splash->GetHeight());
    }
    Layout();
}

void CSplashFrame::SetStatus(const wxString& status) {
    m_status = status;
    Refresh(false);
    Update();
}

void CSplashFrame::OnClose(wxCloseEvent& event) {
    // The toolkit's own answer destroyed the frame, which the start-up then deleted a second
    // time; the start-up, which may be opening a project meanwhile, ends once that is done.
    m_closed = true;
    Hide();
    if (event.CanVeto()) event.Veto();
}

void CSplashFrame::TakeDown(std::chrono::milliseconds patience) {
    const unsigned long window = DisplayWindowOf(*this);
    Hide();
    // A loop of its own, as the splash's time has: the start runs before the program's loop.
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool letGo = false;
    while (!m_closed) {
        if (!letGo) letGo = !ListedByManager(window);
        // What came before the manager let it go is read by now, but not yet dispatched.
        const bool pending = gdk_events_pending();
        if (letGo && !pending) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        loop.DispatchTimeout(
            pending ? 0 : static_cast<unsigned long>(std::min(left, LetGoLook).count()));
    }
}

void CSplashFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) dc.DrawBitmap(*splash, 0, 0, false);
    }
    if (m_status.empty()) return;
    // Below the picture's own words, in their colour.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(StatusColour);
    const wxSize client = GetClientSize();
    const wxSize text = dc.GetTextExtent(m_status);
    dc.DrawText(m_status, StatusMargin, client.GetHeight() - StatusMargin - text.GetHeight());
}

}  // namespace jek
