#include "wxutil/ClipboardRead.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "wxutil/ClipboardOffer.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Past this the read shows the status window: an owner answers a paste at once when it answers.
constexpr int ShowAfterMilliseconds = 400;
// Past this the owner is taken for one that no longer answers. A live owner hands even a large
// picture over well within it.
constexpr int GiveUpAfterMilliseconds = 15000;
// How long the word that a paste brought nothing stays up.
constexpr int NoticeMilliseconds = 3000;

const wxString StatusPicture = wxS("24x24_Open.png");

class CReader : public wxEventFilter {
public:
    static CReader& Get() {
        // Kept until the process ends: the toolkit's answers may come after any window went.
        static CReader* const reader = new CReader;
        return *reader;
    }

    bool Start(wxWindow& requester, const std::vector<wxDataFormat>& formats,
               ClipboardReadDone done) {
        if (m_read || !wxTheApp) return false;
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return false;
        m_clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
        m_read.emplace(SRead{&requester, formats, 0, {}, std::move(done), ++m_serial});
        wxEvtHandler::AddFilter(this);
        m_show.StartOnce(ShowAfterMilliseconds);
        m_giveUp.StartOnce(GiveUpAfterMilliseconds);
        AskNext();
        return true;
    }

    bool IsReading() const { return m_read.has_value(); }

    void Tell(wxWindow* parent) {
        m_notice.reset();
        m_notice = CStatusDisplay::Notice(
            parent ? wxGetTopLevelParent(parent) : nullptr,
            TranslateToWx("jek.CClipboard.NothingPasted", "The clipboard gave nothing to paste"),
            StatusPicture);
        m_noticeEnd.StartOnce(NoticeMilliseconds);
    }

    // Escape gives a read under way up, wherever the keyboard is; no other key is held back.
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (!m_read || (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN)) return Event_Skip;
        if (static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE) return Event_Skip;
        // Not from inside the filter: the end removes it.
        const std::uint64_t serial = m_read->serial;
        wxTheApp->CallAfter([this, serial] {
            if (m_read && m_read->serial == serial) End(Ending::GivenUp);
        });
        return Event_Processed;
    }

private:
    struct SRead {
        wxWeakRef<wxWindow> requester;
        std::vector<wxDataFormat> formats;
        std::size_t next;
        std::vector<SClipboardBytes> read;
        ClipboardReadDone done;
        std::uint64_t serial;
    };
    enum class Ending { Answered, GivenUp };

    CReader() {
        m_show.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowStatus(); });
        m_giveUp.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_read) return;
            // Told as a read that brought nothing.
            m_read->read.clear();
            End(Ending::Answered);
        });
        m_noticeEnd.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_notice.reset(); });
    }

    void ShowStatus() {
        if (!m_read) return;
        wxWindow* requester = m_read->requester.get();
        // A notice: the program goes on taking input, Escape among it.
        m_status = CStatusDisplay::Notice(
            requester ? wxGetTopLevelParent(requester) : nullptr,
            TranslateToWx("jek.CClipboard.Waiting",
                          "Waiting for the clipboard's owner to answer (Escape gives up)"),
            StatusPicture);
    }

    // Asks for the next format the owner offers; ends the read when none is left.
    void AskNext() {
        SRead& read = *m_read;
        while (read.next < read.formats.size() && !ClipboardOffers(read.formats[read.next]))
            ++read.next;
        if (read.next == read.formats.size()) {
            End(Ending::Answered);
            return;
        }
        const GdkAtom format = read.formats[read.next].GetFormatId();
        gtk_clipboard_request_contents(m_clipboard, format, &CReader::OnContents,
                                       new std::uint64_t(read.serial));
    }

    // The owner's answer, or the toolkit's empty one when it gave up on the owner; an answer
    // to a read that has ended is dropped.
    static void OnContents(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
        const std::unique_ptr<std::uint64_t> serial(static_cast<std::uint64_t*>(data));
        CReader& reader = Get();
        if (!reader.m_read || reader.m_read->serial != *serial) return;
        SRead& read = *reader.m_read;
        const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
        const guchar* bytes = selection ? gtk_selection_data_get_data(selection) : nullptr;
        if (length > 0 && bytes)
            read.read.push_back({read.formats[read.next], {bytes, bytes + length}});
        ++read.next;
        reader.AskNext();
    }

    void End(Ending ending) {
        SRead read = std::move(*m_read);
        m_read.reset();
        m_show.Stop();
        m_giveUp.Stop();
        wxEvtHandler::RemoveFilter(this);
        m_status.reset();
        if (ending == Ending::GivenUp) return;
        // From the main loop, after whatever asked: an answer may come inside the ask.
        wxTheApp->CallAfter([read = std::move(read)] {
            if (read.requester) read.done(read.read);
        });
    }

    GtkClipboard* m_clipboard = nullptr;
    std::optional<SRead> m_read;
    std::uint64_t m_serial = 0;
    wxTimer m_show;
    wxTimer m_giveUp;
    std::unique_ptr<CStatusDisplay> m_status;
    std::unique_ptr<CStatusDisplay> m_notice;
    wxTimer m_noticeEnd;
};

}  // namespace

bool ReadClipboard(wxWindow& requester, const std::vector<wxDataFormat>& formats,
                   ClipboardReadDone done) {
    return CReader::Get().Start(requester, formats, std::move(done));
}

bool IsReadingClipboard() {
    return CReader::Get().IsReading();
}

wxString ClipboardText(const SClipboardBytes& read) {
    std::size_t size = read.bytes.size();
    while (size > 0 && read.bytes[size - 1] == 0) --size;
    const auto* text = reinterpret_cast<const char*>(read.bytes.data());
    if (read.format == wxDataFormat(wxDF_TEXT)) return wxString(text, wxConvISO8859_1, size);
    return wxString::FromUTF8(text, size);
}

void TellNothingPasted(wxWindow* parent) {
    CReader::Get().Tell(parent);
}

}  // namespace jek
