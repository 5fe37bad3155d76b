/*
 * Looks up a host name through GIO and reports the outcome to a window. The constructor starts the
 * lookup, lookupDone stores the first IPv4 address in the shared State and then posts the message,
 * after which getAnswer gives the result. The callback holds State through a shared_ptr of its
 * own, so a HostLookup may be destroyed before GIO comes back. PrivateLookupContext lets a waiting
 * caller run such callbacks apart from the thread's other work.
 */
#include "foundation/platform/net/win32/HostLookup.h"

#include <gio/gio.h>

#include <atomic>

#include "foundation/platform/net/win32/SocketError.h"

namespace tolv::net::win32 {

struct HostLookup::State {
    std::uintptr_t id = 0;
    os::WindowHandle window = 0;
    std::uint32_t message = 0;
    GCancellable* cancellable = nullptr;
    std::atomic<bool> cancelled = false;
    Answer answer;

    ~State() {
        if (cancellable) g_object_unref(cancellable);
    }
};

namespace {

// Increments before returning, so the first id is 1 and 0 stays free to mean no lookup.
std::uintptr_t nextLookupId() {
    static std::atomic<std::uintptr_t> last = 0;
    return ++last;
}

std::int32_t codeOf(const GError* error) {
    if (error->domain == G_RESOLVER_ERROR) {
        if (error->code == G_RESOLVER_ERROR_TEMPORARY_FAILURE) return LookupTryAgain;
        if (error->code == G_RESOLVER_ERROR_INTERNAL) return LookupNoRecovery;
    }
    // Not found, and names the resolver refuses outright.
    return HostNotFound;
}

// The shift leaves the low 16 bits zero: 11001 is sent as 11001 * 65536 = 720961536, and success
// as 0.
void post(const HostLookup::State& state, std::int32_t code) {
    // A resolver destroyed meanwhile took its window along: nobody waits for the answer then.
    [[maybe_unused]] const os::Result<void> posted = os::postMessage(
        state.window, state.message, state.id, static_cast<std::intptr_t>(code) << 16);
}

// Runs on the context that was the thread's default when the lookup started.
void lookupDone(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes over the shared_ptr allocated by the constructor, so every return path drops the
    // callback's hold on the state.
    const std::unique_ptr<std::shared_ptr<HostLookup::State>> holder(
        static_cast<std::shared_ptr<HostLookup::State>*>(data));
    HostLookup::State& state = **holder;
    GError* error = nullptr;
    GList* addresses =
        g_resolver_lookup_by_name_with_flags_finish(G_RESOLVER(source), result, &error);
    // Checked only after the finish call, which hands over an error or a list that must be freed
    // even when nobody wants the answer.
    if (state.cancelled) {
        if (error) g_error_free(error);
        g_resolver_free_addresses(addresses);
        return;
    }
    std::int32_t code = 0;
    if (error) {
        code = codeOf(error);
        g_error_free(error);
    }
    // A list without an IPv4 entry leaves the code 0 and found false, which sets that outcome
    // apart from a failed lookup.
    for (GList* item = addresses; item; item = item->next) {
        GInetAddress* address = G_INET_ADDRESS(item->data);
        if (g_inet_address_get_family(address) != G_SOCKET_FAMILY_IPV4) continue;
        const guint8* bytes = g_inet_address_to_bytes(address);
        state.answer.address = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                               (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
        state.answer.found = true;
        break;
    }
    g_resolver_free_addresses(addresses);
    post(state, code);
}

}  // namespace

HostLookup::HostLookup(const std::string& name, os::WindowHandle window, std::uint32_t message)
    : m_state(std::make_shared<State>()) {
    m_state->id = nextLookupId();
    m_state->window = window;
    m_state->message = message;
    // No callback will run for such a name, so the message is posted here and cancellable stays
    // null, which cancel and ~State allow for.
    if (name.find('\0') != std::string::npos) {
        post(*m_state, HostNotFound);
        return;
    }
    m_state->cancellable = g_cancellable_new();
    GResolver* resolver = g_resolver_get_default();
    g_resolver_lookup_by_name_with_flags_async(
        resolver, name.c_str(), G_RESOLVER_NAME_LOOKUP_FLAGS_IPV4_ONLY, m_state->cancellable,
        &lookupDone, new std::shared_ptr<State>(m_state));
    g_object_unref(resolver);
}

HostLookup::~HostLookup() {
    cancel();
}

std::uintptr_t HostLookup::getId() const {
    return m_state->id;
}

void HostLookup::cancel() {
    // The flag is set before GIO is told, so a callback already queued with a good result still
    // sees it and posts nothing.
    if (m_state->cancelled.exchange(true)) return;
    if (m_state->cancellable) g_cancellable_cancel(m_state->cancellable);
}

HostLookup::Answer HostLookup::getAnswer() const {
    return m_state->answer;
}

PrivateLookupContext::PrivateLookupContext() : m_context(g_main_context_new()) {}

PrivateLookupContext::~PrivateLookupContext() {
    // Ends whatever of a cancelled lookup has come back already.
    while (g_main_context_iteration(m_context, FALSE)) {
    }
    g_main_context_unref(m_context);
}

// One call may run something other than the awaited completion, so a caller has to repeat it until
// its lookup is done.
void PrivateLookupContext::runOnce() {
    g_main_context_iteration(m_context, TRUE);
}

PrivateLookupContext::Scope::Scope(GMainContext* context) : m_context(context) {
    g_main_context_push_thread_default(m_context);
}

PrivateLookupContext::Scope::~Scope() {
    g_main_context_pop_thread_default(m_context);
}

}  // namespace tolv::net::win32
