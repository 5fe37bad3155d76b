#include "wxutil/ClipboardRead.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "wxutil/BetweenActs.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/ErrorReport.h"
#include "wxutil/SelectionTransfer.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Past this the read shows the status window: an owner answers a paste at once when it answers.
constexpr int ShowAfterMilliseconds = 400;
// An owner silent this long since it last answered (a piece of a large selection is an answer) is
// taken for one that no longer answers. A live owner hands even a piece of a large picture over
// well within it.
constexpr int GiveUpAfterMilliseconds = 15000;
// How long a word about a paste stays up.
constexpr int NoticeMilliseconds = 3000;

const wxString StatusPicture = wxS("24x24_Open.png");

bool IsText(const wxDataFormat& format) {
    return format == wxDataFormat(wxDF_UNICODETEXT) || format == wxDataFormat(wxDF_TEXT);
}

// A text refused is named by at most this many of its first bytes: a few words.
constexpr std::size_t NameByteCount = 256;

// How many of the first bytes held of a text of `whole` bytes name it in a refusal: a few words,
// cut before a character whose UTF-8 bytes are not all there.
std::size_t NameBytes(const std::uint8_t* bytes, std::size_t held, std::size_t whole) {
    const std::size_t end = std::min({held, whole, NameByteCount});
    if (end == whole) return end;
    // The start of the character the cut falls in or after.
    std::size_t start = end;
    while (start > 0 && (bytes[start - 1] & 0xC0) == 0x80) --start;
    if (start == 0) return 0;
    const std::uint8_t lead = bytes[start - 1];
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return end - (start - 1) >= length ? end : start - 1;
}

std::size_t LimitOf(const SClipboardLimits& limits, const wxDataFormat& format) {
    if (IsText(format)) return limits.text;
    if (format == wxDataFormat(wxDF_BITMAP)) return limits.picture;
    return limits.other;
}

// Whether the window is gone for a paste: destroyed, or its frame closing (a frame closed is
// destroyed only once the loop is idle, its windows still there meanwhile).
bool Closing(const wxWindow* window) {
    if (!window || window->IsBeingDeleted()) return true;
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window));
    return top && (top->IsBeingDeleted() || wxPendingDelete.Member(const_cast<wxWindow*>(top)));
}

class CReader : public wxEventFilter {
public:
    static CReader& Get() {
        // Kept until the process ends: the toolkit's answers may come after any window went.
        static CReader* const reader = new CReader;
        return *reader;
    }

    bool Start(wxWindow& requester, const std::vector<ClipboardChoice>& choices,
               ClipboardReadDone done, const SClipboardLimits& limits) {
        if (!wxTheApp) return false;
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return false;
        if (!m_clipboard) {
            m_clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
            g_signal_connect(m_clipboard, "owner-change", G_CALLBACK(&CReader::OnOwnerChange),
                             nullptr);
        }
        // One read at a time: the paste the user asked for last is the one that waits.
        const bool replaced = m_read.has_value();
        if (replaced) End(Ending::GivenUp);
        m_read.emplace(SRead{&requester, choices, 0, 0, {}, std::move(done), limits, ++m_serial});
        // The read ends with its window; the handler goes when the read ends first.
        requester.Bind(wxEVT_DESTROY, &CWatch::OnDestroy, &m_watch);
        wxEvtHandler::AddFilter(this);
        m_showDue = false;
        if (replaced) {
            Tell(&requester, ReplacedText());
        } else {
            // A word about an earlier paste gives way to this one's.
            m_notice.reset();
            m_noticeEnd.Stop();
        }
        m_show.StartOnce(ShowAfterMilliseconds);
        m_giveUp.StartOnce(GiveUpAfterMilliseconds);
        AskNext();
        return true;
    }

    bool IsReading() const { return m_read.has_value(); }

    void GiveUpFor(wxWindow& pasting) {
        if (!m_read) return;
        End(Ending::GivenUp);
        Tell(&pasting, ReplacedText());
    }

    void Tell(wxWindow* parent, const wxString& message) {
        m_notice.reset();
        m_noticeEnd.Stop();
        // A frame that closes is not spoken to: the notice would go with it, or stand alone.
        if (parent && Closing(parent)) return;
        m_notice = CStatusDisplay::Notice(parent ? wxGetTopLevelParent(parent) : nullptr, message,
                                          StatusPicture);
        m_noticeEnd.StartOnce(NoticeMilliseconds);
    }

    // Escape gives the read up where the user asked for it: in the asking window's frame or in
    // the read's own windows. Elsewhere (a window opened meanwhile) it does what it always does.
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (!m_read || (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN)) return Event_Skip;
        if (static_cast<wxKeyEvent&>(event).GetKeyCode() != WXK_ESCAPE) return Event_Skip;
        const auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window || !Asking(*window)) return Event_Skip;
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
        std::vector<ClipboardChoice> choices;
        // The choice asked now, and its format.
        std::size_t choice;
        std::size_t format;
        std::vector<SClipboardBytes> read;
        ClipboardReadDone done;
        SClipboardLimits limits;
        std::uint64_t serial;
    };
    enum class Ending { Answered, GivenUp };

    // Hears of the requester's destruction.
    class CWatch : public wxEvtHandler {
    public:
        void OnDestroy(wxWindowDestroyEvent& event) {
            event.Skip();
            CReader& reader = Get();
            if (reader.m_read && event.GetEventObject() == reader.m_read->requester.get())
                reader.End(Ending::GivenUp);
        }
    };

    CReader() {
        m_show.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_showDue = true;
            ShowStatus();
        });
        m_giveUp.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // What came before the owner fell silent is pasted; nothing came is told so. A
            // transfer left in the middle brought nothing whole.
            if (!m_read) return;
            if (m_transfer && m_transfer->InPieces()) {
                CutShort();
            } else {
                End(Ending::Answered);
            }
        });
        m_noticeEnd.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_notice.reset();
            // The wait's own window, held back while the word stood.
            if (m_showDue) ShowStatus();
        });
    }

    // Ends the read for a transfer its owner left unfinished, and tells the user.
    void CutShort() {
        wxWindow* requester = m_read->requester.get();
        End(Ending::GivenUp);
        Tell(requester, TranslateToWx("jek.CClipboard.CutShort",
                                      "The paste was given up: the clipboard's owner stopped "
                                      "before it had sent all of it"));
    }

    // The clipboard's owner went away (its window or its connection to the display): a transfer
    // from it is over, whatever it had sent.
    static void OnOwnerChange(GtkClipboard*, GdkEvent* event, gpointer) {
        CReader& reader = Get();
        if (!reader.m_read || !reader.m_transfer) return;
        if (event && event->owner_change.reason == GDK_OWNER_CHANGE_NEW_OWNER) return;
        if (reader.m_transfer->InPieces()) {
            reader.CutShort();
        } else {
            reader.End(Ending::Answered);
        }
    }

    static wxString ReplacedText() {
        return TranslateToWx("jek.CClipboard.Replaced",
                             "The earlier paste, still waiting for the clipboard's owner, was "
                             "given up for this one");
    }

    // Whether the window is in the asking window's frame or is one of the read's windows.
    bool Asking(const wxWindow& window) const {
        const wxWindow* requester = m_read->requester.get();
        if (!requester) return false;
        const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
        if (top && top == wxGetTopLevelParent(const_cast<wxWindow*>(requester))) return true;
        return (m_status && m_status->Holds(window)) || (m_notice && m_notice->Holds(window));
    }

    void ShowStatus() {
        if (!m_read || m_status || m_notice) return;
        wxWindow* requester = m_read->requester.get();
        if (Closing(requester)) return;
        // A notice: the program goes on taking input, Escape among it.
        m_status = CStatusDisplay::Notice(
            wxGetTopLevelParent(requester),
            TranslateToWx("jek.CClipboard.Waiting",
                          "Waiting for the clipboard's owner to answer (Escape gives up)"),
            StatusPicture);
    }

    // Asks for the next format the owner offers in the choice under way, else in the next
    // choice; ends the read when none is left.
    void AskNext() {
        SRead& read = *m_read;
        while (read.choice < read.choices.size()) {
            const ClipboardChoice& choice = read.choices[read.choice];
            while (read.format < choice.size() && !ClipboardOffers(choice[read.format]))
                ++read.format;
            if (read.format < choice.size()) break;
            ++read.choice;
            read.format = 0;
        }
        if (read.choice == read.choices.size()) {
            End(Ending::Answered);
            return;
        }
        const wxDataFormat& format = read.choices[read.choice][read.format];
        // On an X display, piece by piece; elsewhere the toolkit fetches the whole.
        m_transfer = CSelectionTransfer::Start(
            gtk_clipboard_get_display(m_clipboard), GDK_SELECTION_CLIPBOARD, format.GetFormatId(),
            LimitOf(read.limits, format), IsText(format) ? NameByteCount + 4 : 0,
            [this] { m_giveUp.StartOnce(GiveUpAfterMilliseconds); },
            [this, serial = read.serial](CSelectionTransfer::SResult result) {
                OnTransferEnd(serial, std::move(result));
            });
        if (m_transfer) return;
        gtk_clipboard_request_contents(m_clipboard, format.GetFormatId(), &CReader::OnContents,
                                       new std::uint64_t(read.serial));
    }

    // The end of the transfer of the format asked now; the transfer is let go of here.
    void OnTransferEnd(std::uint64_t serial, CSelectionTransfer::SResult result) {
        if (!m_read || m_read->serial != serial) return;
        SRead& read = *m_read;
        m_giveUp.StartOnce(GiveUpAfterMilliseconds);
        const wxDataFormat format = read.choices[read.choice][read.format];
        using Outcome = CSelectionTransfer::Outcome;
        if (result.outcome == Outcome::OverLimit) {
            // Refused: a text is kept by the words that name it, and the paste refused whole,
            // without asking for more.
            const std::size_t name =
                IsText(format) ? NameBytes(result.bytes.data(), result.bytes.size(), result.offered)
                               : 0;
            result.bytes.resize(name);
            read.read.push_back({format, std::move(result.bytes), result.offered});
            End(Ending::Answered);
            return;
        }
        m_transfer.reset();
        if (result.outcome == Outcome::Given && !result.bytes.empty()) {
            read.read.push_back({format, std::move(result.bytes)});
            // The choice is made: its other formats are not asked.
            ++read.choice;
            read.format = 0;
        } else {
            ++read.format;
        }
        AskNext();
    }

    // The owner's answer, or the toolkit's empty one when it gave up on the owner; an answer
    // to a read that has ended is dropped.
    static void OnContents(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
        const std::unique_ptr<std::uint64_t> serial(static_cast<std::uint64_t*>(data));
        CReader& reader = Get();
        if (!reader.m_read || reader.m_read->serial != *serial) return;
        SRead& read = *reader.m_read;
        // The owner lives: its silence is counted again from here.
        reader.m_giveUp.StartOnce(GiveUpAfterMilliseconds);
        const gint length = selection ? gtk_selection_data_get_length(selection) : -1;
        const guchar* bytes = selection ? gtk_selection_data_get_data(selection) : nullptr;
        if (length > 0 && bytes) {
            const wxDataFormat format = read.choices[read.choice][read.format];
            const auto size = std::size_t(length);
            if (size > LimitOf(read.limits, format)) {
                // Refused from its size: a text made of it, several times its bytes, would
                // take the program's memory before a limit counted it.
                const std::size_t name = IsText(format) ? NameBytes(bytes, size, size) : 0;
                read.read.push_back({format, {bytes, bytes + name}, size});
                reader.End(Ending::Answered);
                return;
            }
            read.read.push_back({format, {bytes, bytes + size}});
            // The choice is made: its other formats are not asked.
            ++read.choice;
            read.format = 0;
        } else {
            ++read.format;
        }
        reader.AskNext();
    }

    void End(Ending ending) {
        // The transfer under way ends with the read: nothing more is taken from the owner.
        m_transfer.reset();
        SRead read = std::move(*m_read);
        m_read.reset();
        m_show.Stop();
        m_giveUp.Stop();
        m_showDue = false;
        wxEvtHandler::RemoveFilter(this);
        if (wxWindow* requester = read.requester.get())
            requester->Unbind(wxEVT_DESTROY, &CWatch::OnDestroy, &m_watch);
        m_status.reset();
        if (ending == Ending::GivenUp) return;
        wxWindow* asking = read.requester.get();
        if (!asking) return;
        // From the main loop, after whatever asked (an answer may come inside the ask), and
        // between the user's acts: under an open menu or a held press the paste would become what
        // the menu's command or the drag acts on, and inside an operation's work a step recorded
        // before it would take it back. Handed only to a window that is still there for the user.
        CallBetweenActs(*asking, [read = std::move(read)] {
            wxWindow* requester = read.requester.get();
            if (Closing(requester)) return;
            if (!requester->IsShownOnScreen()) {
                Get().Tell(requester,
                           TranslateToWx("jek.CClipboard.Left",
                                         "The paste was given up: the place it was asked for no "
                                         "longer shows"));
                return;
            }
            // Outside any handler of the toolkit's: a refusal the paste throws is told here, over
            // the window that asked.
            try {
                read.done(read.read);
            } catch (const tolv::CException& error) {
                ShowErrorMessageBox(ToWxString(ErrorDialogText(error)), requester);
            }
        });
    }

    GtkClipboard* m_clipboard = nullptr;
    std::optional<SRead> m_read;
    // The fetch of the format asked now, on an X display.
    std::unique_ptr<CSelectionTransfer> m_transfer;
    std::uint64_t m_serial = 0;
    CWatch m_watch;
    wxTimer m_show;
    // Whether the read has lasted long enough to show its status.
    bool m_showDue = false;
    wxTimer m_giveUp;
    std::unique_ptr<CStatusDisplay> m_status;
    std::unique_ptr<CStatusDisplay> m_notice;
    wxTimer m_noticeEnd;
};

}  // namespace

bool ReadClipboard(wxWindow& requester, const std::vector<ClipboardChoice>& choices,
                   ClipboardReadDone done, const SClipboardLimits& limits) {
    return CReader::Get().Start(requester, choices, std::move(done), limits);
}

bool IsReadingClipboard() {
    return CReader::Get().IsReading();
}

void GiveUpClipboardReadFor(wxWindow& pasting) {
    CReader::Get().GiveUpFor(pasting);
}

wxString ClipboardText(const SClipboardBytes& read) {
    std::size_t size = read.bytes.size();
    while (size > 0 && read.bytes[size - 1] == 0) --size;
    const auto* text = reinterpret_cast<const char*>(read.bytes.data());
    if (read.format == wxDataFormat(wxDF_TEXT)) return wxString(text, wxConvISO8859_1, size);
    return wxString::FromUTF8(text, size);
}

void TellNothingPasted(wxWindow* parent) {
    TellAboutPaste(parent, TranslateToWx("jek.CClipboard.NothingPasted",
                                         "The clipboard gave nothing to paste"));
}

void TellNothingPasted(wxWindow* parent, const std::vector<SClipboardBytes>& read) {
    const bool came = std::any_of(read.begin(), read.end(),
                                  [](const SClipboardBytes& data) { return !data.bytes.empty(); });
    if (!came) return TellNothingPasted(parent);
    TellAboutPaste(parent, TranslateToWx("jek.CClipboard.Unreadable",
                                         "The clipboard's owner gave data that could not be "
                                         "read: nothing was pasted"));
}

void TellAboutPaste(wxWindow* parent, const wxString& message) {
    CReader::Get().Tell(parent, message);
}

}  // namespace jek
