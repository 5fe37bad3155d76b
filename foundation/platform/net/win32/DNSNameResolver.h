// Resolves "dns" URIs whose path is a host name (dns:host) to an IP address with the system's
// asynchronous host-name lookup. A lookup's completion arrives as message 2024 on the resolver's
// own hidden window, through whatever loop serves the thread's messages; the waiting forms serve
// only their own lookup and that window while they wait.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/core/Mutex.h"
#include "foundation/core/SimpleArray.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "foundation/platform/win32/MessageWindow.h"

namespace tolv::net::win32 {

class HostLookup;

class CDNSNameResolver : public CObject,
                         public tolv::net::INetNameResolver,
                         public tolv::win32::CMessageWindow::IMessageListener {
public:
    static constexpr std::uint32_t CompletionMessage = 2024;

    class CResolution;

    // Makes the resolver's window on the calling thread, which then serves the resolver.
    CDNSNameResolver();
    ~CDNSNameResolver() override;

    // Null for a URI the resolver does not handle and for a name without an IPv4 address;
    // waits without time limit.
    P<INetAddress> tryResolve(const IURI& uri) override;
    // A URI the resolver does not handle raises CURIError; a name that is not found raises
    // CSocketError with the lookup's code (0 when the name has no IPv4 address).
    P<INetAddress> mustResolve(const IURI& uri) override;
    P<INetNameResolution> tryStartResolution(const IURI& uri) override;
    // A URI the resolver does not handle raises CURIError.
    P<INetNameResolution> mustStartResolution(const IURI& uri) override;

    // Completes the running resolution whose lookup the message names; any other message, and
    // a lookup no running resolution has, is ignored.
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // Takes a resolution off the running ones; nothing when it is not among them.
    void removePending(const CResolution* resolution);
    os::WindowHandle getWindowHandle() const { return m_window.getHandle(); }

private:
    // "dns" with a path and without host, query or fragment.
    static bool handles(const IURI& uri);
    P<CResolution> startResolution(const IURI& uri);
    // Starts a resolution of a URI the resolver handles and serves the resolver's window and the
    // lookup until it is done.
    template <class Start>
    P<CResolution> resolveWaiting(Start start);

    TSimpleArray<CResolution*> m_pending;
    tolv::win32::CMessageWindow m_window;
    P<IMutex> m_mutex;
};

class CDNSNameResolver::CResolution : public CObject, public tolv::net::INetNameResolution {
public:
    // Starts the lookup of the URI's decoded path on the calling thread's default context.
    CResolution(CDNSNameResolver* resolver, const IURI& uri);
    // Cancels a running lookup.
    ~CResolution() override;

    P<IURI> getURI() const override { return m_uri; }
    bool isDone() const override { return !m_lookup; }
    P<INetAddress> getResult() override { return m_result; }
    void cancel() override;

    // The running lookup's id; 0 once done.
    std::uintptr_t getTask() const;
    // The lookup's error code; 0 when there is none.
    std::int32_t getError() const { return m_error; }
    // The end of the lookup with the error code of its completion message. Nothing happens when
    // the resolution has ended already.
    void complete(std::int32_t error);

private:
    P<CDNSNameResolver> m_resolver;
    P<IURI> m_uri;
    std::unique_ptr<HostLookup> m_lookup;
    P<INetAddress> m_result;
    std::int32_t m_error = 0;
};

}  // namespace tolv::net::win32
