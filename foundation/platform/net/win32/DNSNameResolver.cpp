/*
 * Resolves "dns" URIs through host lookups that report their end as a message to the resolver's
 * window. Each resolution owns one lookup and stays on the pending list until onMessage matches
 * its task id and completes it, or until it is cancelled. The waiting forms start the same kind of
 * resolution inside a private lookup context and handle messages themselves until it is done. The
 * resolver's mutex guards the pending list.
 */
#include "foundation/platform/net/win32/DNSNameResolver.h"

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/net/IPAddress.h"
#include "foundation/platform/net/win32/HostLookup.h"
#include "foundation/platform/net/win32/SocketError.h"

namespace tolv::net::win32 {

CDNSNameResolver::CDNSNameResolver() : m_mutex(createMutex()) {
    m_window.getListeners().addFrail(this);
}

CDNSNameResolver::~CDNSNameResolver() {
    m_window.getListeners().remove(this);
}

namespace {

[[noreturn]] void throwNotSupported(const IURI& uri) {
    throw CURIError(Translate("tolv.CDNSNameResolver.UnsupportedNamingScheme",
                              "The network name '%URI%' could not be resolved to an address "
                              "because the naming scheme is not supported."),
                    PFrail<IURI>(const_cast<IURI*>(&uri), false));
}

}  // namespace

bool CDNSNameResolver::handles(const IURI& uri) {
    return uri.isScheme("dns") && !uri.hasHost() && !uri.hasQuery() && !uri.hasFragment() &&
           uri.hasPath();
}

P<CDNSNameResolver::CResolution> CDNSNameResolver::startResolution(const IURI& uri) {
    if (!handles(uri)) return P<CResolution>();
    // Held until the resolution is listed, so a completion handled on another thread cannot search
    // the list before the entry is there.
    CMutexLock lock(m_mutex.get());
    P<CResolution> resolution = newObject<CResolution>(this, uri);
    if (!resolution->isDone()) m_pending.add(resolution.get());
    return resolution;
}

P<INetNameResolution> CDNSNameResolver::tryStartResolution(const IURI& uri) {
    return startResolution(uri);
}

P<INetNameResolution> CDNSNameResolver::mustStartResolution(const IURI& uri) {
    P<INetNameResolution> resolution = tryStartResolution(uri);
    if (!resolution) throwNotSupported(uri);
    return resolution;
}

// Takes the start as a callable so that the lookup begins inside the private context. The callable
// must not return null, which is why both callers check handles first.
template <class Start>
P<CDNSNameResolver::CResolution> CDNSNameResolver::resolveWaiting(Start start) {
    PrivateLookupContext context;
    P<CResolution> resolution = context.startInside(start);
    while (!resolution->isDone()) {
        // The window's messages first: a lookup's completion message is posted while the
        // context runs the lookup's end.
        os::Message message;
        if (os::takeMessage(message, m_window.getHandle())) {
            os::dispatchMessage(message);
        } else {
            context.runOnce();
        }
    }
    return resolution;
}

P<INetAddress> CDNSNameResolver::tryResolve(const IURI& uri) {
    if (!handles(uri)) return P<INetAddress>();
    return resolveWaiting([&] { return startResolution(uri); })->getResult();
}

P<INetAddress> CDNSNameResolver::mustResolve(const IURI& uri) {
    if (!handles(uri)) throwNotSupported(uri);
    const P<CResolution> resolution = resolveWaiting([&] { return startResolution(uri); });
    P<INetAddress> address = resolution->getResult();
    if (!address) throw CSocketError(resolution->getError());
    return address;
}

void CDNSNameResolver::onMessage(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    if (message != CompletionMessage) return;
    CMutexLock lock(m_mutex.get());
    for (CResolution* resolution : m_pending) {
        // A message whose lookup was cancelled in the meantime matches no entry and is dropped.
        if (resolution->getTask() == wParam) {
            // The upper 16 bits carry the error: an lParam of 0x2AF90000 gives 11001. complete
            // takes the entry off the list being walked, so the loop must end right after it.
            resolution->complete(static_cast<std::int32_t>((lParam >> 16) & 0xFFFF));
            return;
        }
    }
}

void CDNSNameResolver::removePending(const CResolution* resolution) {
    CMutexLock lock(m_mutex.get());
    for (std::int32_t i = 0; i < m_pending.getCount(); ++i) {
        if (m_pending[i] == resolution) {
            m_pending.removeAt(i);
            return;
        }
    }
}

CDNSNameResolver::CResolution::CResolution(CDNSNameResolver* resolver, const IURI& uri)
    : m_resolver(resolver), m_uri(uri.clone()) {
    m_lookup = std::make_unique<HostLookup>(toStdString(m_uri->getPath()),
                                            resolver->getWindowHandle(), CompletionMessage);
}

CDNSNameResolver::CResolution::~CResolution() {
    cancel();
}

std::uintptr_t CDNSNameResolver::CResolution::getTask() const {
    return m_lookup ? m_lookup->getId() : 0;
}

// Also the common end of completion and destruction. Once the lookup is gone further calls do
// nothing, so the destructor can call this after either.
void CDNSNameResolver::CResolution::cancel() {
    if (!m_lookup) return;
    m_lookup.reset();
    m_resolver->removePending(this);
}

void CDNSNameResolver::CResolution::complete(std::int32_t error) {
    if (!m_lookup) return;
    m_error = error;
    // Read before cancel below destroys the lookup that supplies it.
    const HostLookup::Answer answer = m_lookup->getAnswer();
    if (error == 0 && answer.found) m_result = newObject<CIPAddress>(answer.address);
    cancel();
}

}  // namespace tolv::net::win32
