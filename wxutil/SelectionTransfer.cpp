#include "wxutil/SelectionTransfer.h"

// The window system's headers last: they define names (None, Status, Success) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace jek {

namespace {

// A property is read in chunks of this many 32-bit units (1 MiB): besides what it took, a read
// holds at most one chunk of the display's, whatever the owner put there.
constexpr long ChunkUnits = 256 * 1024;
// How long a refusal from the announced size waits for the first piece, which names the data.
constexpr guint NameWaitMilliseconds = 1000;

}  // namespace

struct CSelectionTransfer::SState {
    enum class Stage { Asked, InPieces, Naming, Over };

    // What a property holds, measured without taking it.
    struct SProperty {
        bool exists = false;
        Atom type = None;
        std::size_t size = 0;
    };

    Display* display = nullptr;
    Window window = None;
    Atom selection = None;
    Atom target = None;
    Atom property = None;
    Atom incr = None;
    std::size_t limit = 0;
    std::size_t nameBytes = 0;
    Heard heard;
    Ended ended;
    Stage stage = Stage::Asked;
    std::vector<std::uint8_t> bytes;
    std::size_t offered = 0;
    guint nameWait = 0;

    static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer data) {
        auto& state = *static_cast<SState*>(data);
        const XEvent& event = *static_cast<const XEvent*>(native);
        if (event.xany.window != state.window || event.xany.display != state.display)
            return GDK_FILTER_CONTINUE;
        // Each handler may end the transfer, and its object with it: nothing is touched after.
        if (event.type == SelectionNotify) {
            if (state.stage == Stage::Asked && event.xselection.selection == state.selection)
                state.OnAnswer(event.xselection);
            return GDK_FILTER_REMOVE;
        }
        if (event.type == PropertyNotify) {
            // The owner's own writing of its answer comes before the answer, and each deletion
            // of ours is told too: only a new piece while pieces are awaited counts.
            if (event.xproperty.atom == state.property &&
                event.xproperty.state == PropertyNewValue &&
                (state.stage == Stage::InPieces || state.stage == Stage::Naming)) {
                state.OnPiece();
            }
            return GDK_FILTER_REMOVE;
        }
        return GDK_FILTER_CONTINUE;
    }

    static gboolean OnNameWait(gpointer data) {
        auto& state = *static_cast<SState*>(data);
        state.nameWait = 0;
        // Refused unnamed: the owner was slow to give even its first piece.
        state.Finish(Outcome::OverLimit);
        return G_SOURCE_REMOVE;
    }

    SProperty Measure() const {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const int status =
            XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType, &type,
                               &format, &items, &after, &data);
        if (data) XFree(data);
        if (status != Success || type == None) return {};
        return {true, type, std::size_t(after)};
    }

    // Appends at most count bytes of the property, from its start, to out, a chunk at a time;
    // the bytes appended.
    std::size_t Read(std::size_t count, std::vector<std::uint8_t>& out) const {
        std::size_t read = 0;
        while (read < count) {
            const long units = long(std::min<std::size_t>((count - read + 3) / 4, ChunkUnits));
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, window, property, long(read / 4), units, False,
                                   AnyPropertyType, &type, &format, &items, &after,
                                   &data) != Success) {
                break;
            }
            const std::size_t wanted = count - read;
            std::size_t got = 0;
            if (data && format == 32) {
                // The display hands 32-bit items over as longs; each is four bytes of the data.
                const auto* values = reinterpret_cast<const long*>(data);
                for (unsigned long i = 0; i < items && got < wanted; ++i) {
                    const auto value = std::uint32_t(values[i]);
                    const std::size_t take = std::min<std::size_t>(4, wanted - got);
                    const auto* valueBytes = reinterpret_cast<const std::uint8_t*>(&value);
                    out.insert(out.end(), valueBytes, valueBytes + take);
                    got += take;
                }
            } else if (data && (format == 8 || format == 16)) {
                got = std::min<std::size_t>(items * std::size_t(format / 8), wanted);
                out.insert(out.end(), data, data + got);
            }
            if (data) XFree(data);
            read += got;
            if (after == 0 || got == 0) break;
        }
        return read;
    }

    // Room for that many bytes, growing by half at least, never past the limit: what the owner
    // announced is only a lower bound, and a growth by doubling would hold three times the data.
    void Reserve(std::size_t needed) {
        if (needed <= bytes.capacity()) return;
        bytes.reserve(std::min(limit, std::max(needed, bytes.capacity() + bytes.capacity() / 2)));
    }

    // Takes the piece under way from the owner: it deletes the property, the owner's sign for
    // the next.
    void Consume() {
        XDeleteProperty(display, window, property);
        XFlush(display);
    }

    void OnAnswer(const XSelectionEvent& answer) {
        if (answer.property == None) return Finish(Outcome::Declined);
        const SProperty found = Measure();
        if (!found.exists) return Finish(Outcome::Declined);
        if (found.type == incr) {
            std::vector<std::uint8_t> size;
            std::uint32_t announced = 0;
            if (Read(4, size) == 4) std::memcpy(&announced, size.data(), 4);
            offered = announced;
            // The owner sends the first piece once its announcement is gone.
            Consume();
            heard();
            if (announced > limit) {
                if (nameBytes == 0) return Finish(Outcome::OverLimit);
                stage = Stage::Naming;
                nameWait = g_timeout_add(NameWaitMilliseconds, &SState::OnNameWait, this);
                return;
            }
            bytes.reserve(announced);
            stage = Stage::InPieces;
            return;
        }
        // The whole at once, measured before it is taken.
        if (found.size > limit) {
            offered = found.size;
            Read(std::min(nameBytes, found.size), bytes);
            return Finish(Outcome::OverLimit);
        }
        bytes.reserve(found.size);
        Read(found.size, bytes);
        Consume();
        Finish(Outcome::Given);
    }

    void OnPiece() {
        const SProperty piece = Measure();
        if (!piece.exists) return;
        if (stage == Stage::Naming) {
            Read(std::min(nameBytes, piece.size), bytes);
            return Finish(Outcome::OverLimit);
        }
        // An empty piece ends the transfer.
        if (piece.size == 0) {
            Consume();
            return Finish(Outcome::Given);
        }
        if (piece.size > limit - bytes.size()) {
            offered = bytes.size() + piece.size;
            if (bytes.size() < nameBytes)
                Read(std::min(nameBytes - bytes.size(), piece.size), bytes);
            // What came is let go of at once, but for the bytes that name it.
            bytes = std::vector<std::uint8_t>(
                bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(bytes.size(), nameBytes)));
            return Finish(Outcome::OverLimit);
        }
        Reserve(bytes.size() + piece.size);
        Read(piece.size, bytes);
        Consume();
        heard();
    }

    void Finish(Outcome outcome) {
        stage = Stage::Over;
        if (nameWait) {
            g_source_remove(nameWait);
            nameWait = 0;
        }
        SResult result{outcome, std::move(bytes), offered};
        bytes = {};
        // A copy: the callee may end the transfer, and this object with it.
        const Ended done = ended;
        done(std::move(result));
    }
};

std::unique_ptr<CSelectionTransfer> CSelectionTransfer::Start(GdkDisplay* display,
                                                              GdkAtom selection, GdkAtom target,
                                                              std::size_t limit,
                                                              std::size_t nameBytes, Heard heard,
                                                              Ended ended) {
    if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    auto state = std::make_unique<SState>();
    state->display = GDK_DISPLAY_XDISPLAY(display);
    state->selection = gdk_x11_atom_to_xatom_for_display(display, selection);
    state->target = gdk_x11_atom_to_xatom_for_display(display, target);
    state->property = gdk_x11_get_xatom_by_name_for_display(display, "JEK_SELECTION");
    state->incr = gdk_x11_get_xatom_by_name_for_display(display, "INCR");
    state->limit = limit;
    state->nameBytes = nameBytes;
    state->heard = std::move(heard);
    state->ended = std::move(ended);
    // A window of the transfer's own, never shown: the owner writes there, and its going ends
    // the transfer for the owner too.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    state->window =
        XCreateWindow(state->display, DefaultRootWindow(state->display), -1, -1, 1, 1, 0,
                      CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
    gdk_window_add_filter(nullptr, &SState::Filter, state.get());
    XConvertSelection(state->display, state->selection, state->target, state->property,
                      state->window, CurrentTime);
    XFlush(state->display);
    return std::unique_ptr<CSelectionTransfer>(new CSelectionTransfer(std::move(state)));
}

CSelectionTransfer::CSelectionTransfer(std::unique_ptr<SState> state) : m_state(std::move(state)) {}

CSelectionTransfer::~CSelectionTransfer() {
    SState& state = *m_state;
    if (state.nameWait) g_source_remove(state.nameWait);
    // Safe from inside the filter itself: the toolkit lets go of a filter only once it has run.
    gdk_window_remove_filter(nullptr, &SState::Filter, &state);
    XDestroyWindow(state.display, state.window);
    XFlush(state.display);
}

bool CSelectionTransfer::InPieces() const {
    return m_state->stage == SState::Stage::InPieces || m_state->stage == SState::Stage::Naming;
}

}  // namespace jek
