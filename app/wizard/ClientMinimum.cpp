#include "app/wizard/ClientMinimum.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include "wxutil/WorkArea.h"

namespace jek {

namespace {

// After the toolkit's own handler, which takes the new frame in (and sets the smallest size for
// it as it sees fit).
gboolean OnPropertyNotify(GtkWidget*, GdkEventProperty* event, gpointer minimum) {
    if (event->state == GDK_PROPERTY_NEW_VALUE &&
        event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        static_cast<CClientMinimum*>(minimum)->FrameChanged();
    }
    return FALSE;
}

bool ShownWithNormalFrame(wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!native || !gdk_window_is_viewable(native)) return false;
    const GdkWindowState state = gdk_window_get_state(native);
    return (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                     GDK_WINDOW_STATE_ICONIFIED)) == 0;
}

}  // namespace

CClientMinimum::CClientMinimum(wxTopLevelWindow& window)
    : m_window(window), m_normalMinimum(window.GetMinSize()) {
    if (GtkWidget* widget = window.GetHandle()) {
        gtk_widget_add_events(widget, GDK_PROPERTY_CHANGE_MASK);
        m_handler = g_signal_connect_after(widget, "property-notify-event",
                                           G_CALLBACK(OnPropertyNotify), this);
    }
}

CClientMinimum::~CClientMinimum() {
    GtkWidget* widget = m_window.GetHandle();
    if (widget && m_handler) g_signal_handler_disconnect(widget, m_handler);
}

bool CClientMinimum::NeedClientHeight(int height) {
    const wxSize before = m_window.GetMinSize();
    if (height > m_clientHeight) m_clientHeight = height;
    Apply();
    return m_window.GetMinSize().GetHeight() > before.GetHeight();
}

void CClientMinimum::FrameChanged() {
    // The first frame the window shows with is its normal one: the window opens neither
    // maximised nor full screen.
    const wxSize frame = m_window.GetSize() - m_window.GetClientSize();
    if (m_normalFrame == wxDefaultSize && ShownWithNormalFrame(m_window) &&
        (frame.x > 0 || frame.y > 0)) {
        m_normalFrame = frame;
    }
    Apply();
}

void CClientMinimum::Apply() {
    const wxSize frame = m_window.GetSize() - m_window.GetClientSize();
    wxSize least = m_normalMinimum;
    // The same client size within the frame of the moment.
    if (m_normalFrame != wxDefaultSize) least += frame - m_normalFrame;
    least.IncTo(wxSize(0, m_clientHeight + frame.y));
    const wxRect area = WorkAreaOf(&m_window);
    if (!area.IsEmpty()) least.DecTo(area.GetSize());
    if (least != m_window.GetMinSize()) m_window.SetMinSize(least);
}

}  // namespace jek
