// Asynchronous lookups of a host name's IPv4 address by the system's resolver (GIO). A lookup
// runs outside the calling thread; its end is delivered on the GLib main context that was the
// thread's default when it started. There the answer is stored and the completion message is
// posted to the window, with the lookup's id as wParam and its error code (0, or one of the
// lookup codes of CSocketError) in the high 16 bits of lParam.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/platform/os/MessageQueue.h"

struct _GMainContext;

namespace tolv::net::win32 {

class HostLookup {
public:
    // What the lookup and its completion share; it outlives a cancelled lookup until the
    // resolver has come back.
    struct State;

    struct Answer {
        bool found = false;
        // Host order.
        std::uint32_t address = 0;
    };

    // Starts the lookup of the name (UTF-8; names in other scripts are looked up in their
    // ASCII form). A name holding a NUL character is not looked up (the resolver would look up
    // only the part before it) and ends as not found.
    HostLookup(const std::string& name, os::WindowHandle window, std::uint32_t message);
    // Cancels a lookup that is still running.
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Unique in the process and never 0.
    std::uintptr_t getId() const;
    // Nothing is stored or posted for the lookup after this.
    void cancel();
    // Stored before the completion message is posted.
    Answer getAnswer() const;

private:
    std::shared_ptr<State> m_state;
};

// A GLib main context of its own for the waiting forms of resolution: lookups started inside
// `startInside` deliver their end only while `runOnce` runs, so a wait serves its own lookup and
// nothing else of the thread.
class PrivateLookupContext {
public:
    PrivateLookupContext();
    ~PrivateLookupContext();
    PrivateLookupContext(const PrivateLookupContext&) = delete;
    PrivateLookupContext& operator=(const PrivateLookupContext&) = delete;

    template <class Start>
    auto startInside(Start start) {
        Scope scope(m_context);
        return start();
    }

    // Waits, without time limit, until something of this context is due, and runs it.
    void runOnce();

private:
    // The context is the thread's default for the extent of the scope.
    class Scope {
    public:
        explicit Scope(_GMainContext* context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        _GMainContext* m_context;
    };

    _GMainContext* m_context;
};

}  // namespace tolv::net::win32
