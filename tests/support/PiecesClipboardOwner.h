// Another program that owns the system clipboard and hands its data over in pieces, as X programs
// hand over a large selection (INCR): asked for its one format, it answers with a size, then puts
// a piece on the asker's window each time the asker has taken (deleted) the one before, and an
// empty piece after the last. Played on a connection of its own, in a thread of its own, through
// XCB: its errors come back as events, so a piece put on a window the asker has just destroyed is
// no error of the process's (Xlib's handler is the whole process's, the toolkit's among it).
//
// It may send without end, as a program that misbehaves; pause after each piece taken, as a slow
// program; announce a size other than what it sends; or die after some pieces, its connection
// closed with the clipboard still its own. Whatever the asker does, it sends no more than its cap
// and then nothing more, so that a test that finds the asker taking on ends.
// Programs using this link XCB.
#pragma once

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace jek::testing {

class CPiecesClipboardOwner {
public:
    static constexpr std::size_t Endless = SIZE_MAX;

    struct SData {
        // The one format offered besides the list of formats.
        std::string format = "UTF8_STRING";
        // What the pieces hold: this, repeated as far as they go.
        std::string pattern = "lorem ipsum dolor sit amet ";
        // The bytes sent before the empty piece; Endless for a transfer without end.
        std::size_t total = Endless;
        // The size the answer announces (a lower bound, as programs give it).
        std::size_t announced = 0;
        std::size_t piece = std::size_t{64} << 10;
        // Between a piece taken and the next put.
        std::chrono::microseconds pause{0};
        // The most it sends, however the asker takes.
        std::size_t cap = std::size_t{64} << 20;
        // The pieces taken after which its connection closes, as a program that dies; 0 never.
        int dieAfter = 0;
    };

    // What the pieces hold from the start, as far as that many bytes.
    static std::string Bytes(const SData& data, std::size_t size) {
        std::string bytes;
        bytes.reserve(size);
        while (bytes.size() < size)
            bytes.append(data.pattern, 0, std::min(data.pattern.size(), size - bytes.size()));
        return bytes;
    }

    explicit CPiecesClipboardOwner(SData data) : m_data(std::move(data)) {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            throw std::runtime_error("no display for the other program");
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
        // A piece may pass what a request holds without the extension for big ones.
        xcb_prefetch_maximum_request_length(m_connection);
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = Intern("CLIPBOARD");
        m_targets = Intern("TARGETS");
        m_incr = Intern("INCR");
        m_format = Intern(m_data.format.c_str());
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        // Known to the server before anyone asks.
        free(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr));
        m_thread = std::thread([this] { Serve(); });
    }
    // Gives the clipboard up with its window, unless it died.
    ~CPiecesClipboardOwner() {
        m_stop = true;
        m_thread.join();
        if (!m_dead) xcb_disconnect(m_connection);
    }
    CPiecesClipboardOwner(const CPiecesClipboardOwner&) = delete;
    CPiecesClipboardOwner& operator=(const CPiecesClipboardOwner&) = delete;

    // The bytes put on the asker's windows so far.
    std::size_t Sent() const { return m_sent; }
    // The pieces the asker took.
    int Taken() const { return m_taken; }
    // Whether an asker's window went before its transfer ended: the asker stopped taking.
    bool AskerGone() const { return m_askerGone; }
    // Whether the empty piece after the last was taken.
    bool Finished() const { return m_finished; }
    // Whether it stopped at its cap.
    bool Capped() const { return m_capped; }
    bool Dead() const { return m_dead; }

private:
    struct STransfer {
        xcb_window_t window = 0;
        xcb_atom_t property = XCB_ATOM_NONE;
        xcb_atom_t target = XCB_ATOM_NONE;
        std::size_t sent = 0;
        // Whether a piece of the data, rather than the announcement, waits to be taken.
        bool pieceOut = false;
        // Whether the empty piece was put.
        bool ended = false;
        // When the next piece is due, once the one before was taken.
        std::optional<std::chrono::steady_clock::time_point> due;
    };

    xcb_atom_t Intern(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
        xcb_selection_notify_event_t answer{};
        answer.response_type = XCB_SELECTION_NOTIFY;
        answer.time = request.time;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.property = property;
        // An event goes as 32 bytes.
        char event[32] = {};
        std::memcpy(event, &answer, sizeof answer);
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
    }

    void OnRequest(const xcb_selection_request_event_t& request) {
        // Old askers name no property: the target is theirs.
        const xcb_atom_t property =
            request.property == XCB_ATOM_NONE ? request.target : request.property;
        if (request.target == m_targets) {
            const xcb_atom_t formats[] = {m_targets, m_format};
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, 2, formats);
            Notify(request, property);
        } else if (request.target == m_format) {
            // Told of the asker's deletions, and of its window's going.
            const std::uint32_t mask =
                XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
            const auto announced =
                std::uint32_t(std::min<std::size_t>(m_data.announced, 0xFFFFFFFF));
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                m_incr, 32, 1, &announced);
            STransfer transfer;
            transfer.window = request.requestor;
            transfer.property = property;
            transfer.target = request.target;
            m_transfers[{request.requestor, property}] = transfer;
            Notify(request, property);
        } else {
            Notify(request, XCB_ATOM_NONE);
        }
        xcb_flush(m_connection);
    }

    // The asker took what was put: the announcement, a piece or the empty piece.
    void OnDeleted(STransfer& transfer) {
        if (transfer.ended) {
            m_finished = true;
            m_transfers.erase({transfer.window, transfer.property});
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        transfer.due = transfer.pieceOut ? now + m_data.pause : now;
        if (transfer.pieceOut) ++m_taken;
        transfer.pieceOut = false;
        if (m_data.dieAfter > 0 && m_taken >= m_data.dieAfter) Die();
    }

    // Puts the next piece, or the empty one after the last; nothing past the cap.
    void Put(STransfer& transfer) {
        transfer.due.reset();
        const std::size_t left =
            m_data.total == Endless ? m_data.piece : m_data.total - transfer.sent;
        const std::size_t count = std::min(left, m_data.piece);
        if (m_sent + count > m_data.cap) {
            m_capped = true;
            return;
        }
        m_buffer.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            m_buffer[i] = m_data.pattern[(transfer.sent + i) % m_data.pattern.size()];
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, transfer.window, transfer.property,
                            transfer.target, 8, std::uint32_t(count), m_buffer.data());
        xcb_flush(m_connection);
        transfer.sent += count;
        m_sent += count;
        transfer.pieceOut = count > 0;
        transfer.ended = count == 0;
    }

    // As a program that dies: its connection goes with the clipboard still its own.
    void Die() {
        xcb_disconnect(m_connection);
        m_dead = true;
    }

    void Serve() {
        while (!m_stop && !m_dead) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const std::uint8_t type = event->response_type & 0x7F;
                if (type == XCB_SELECTION_REQUEST) {
                    OnRequest(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
                    const auto found = m_transfers.find({change.window, change.atom});
                    if (change.state == XCB_PROPERTY_DELETE && found != m_transfers.end())
                        OnDeleted(found->second);
                } else if (type == XCB_DESTROY_NOTIFY) {
                    const auto& gone = *reinterpret_cast<xcb_destroy_notify_event_t*>(event);
                    for (auto at = m_transfers.begin(); at != m_transfers.end();) {
                        if (at->second.window == gone.window) {
                            m_askerGone = true;
                            at = m_transfers.erase(at);
                        } else {
                            ++at;
                        }
                    }
                }
                // Errors (type 0), a piece put on a window already gone among them, are
                // nothing to this program.
                free(event);
                if (m_dead) return;
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto& [key, transfer] : m_transfers)
                if (transfer.due && *transfer.due <= now) Put(transfer);
            if (xcb_connection_has_error(m_connection)) return;
            pollfd wait{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&wait, 1, 2);
        }
    }

    const SData m_data;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    xcb_atom_t m_format = XCB_ATOM_NONE;
    std::map<std::pair<xcb_window_t, xcb_atom_t>, STransfer> m_transfers;
    std::vector<char> m_buffer;
    std::atomic<std::size_t> m_sent{0};
    std::atomic<int> m_taken{0};
    std::atomic<bool> m_askerGone{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_capped{false};
    std::atomic<bool> m_dead{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace jek::testing
