// Resolves "tcp" and "udp" URIs (tcp://host:80) by resolving their host as a "dns" URI through
// the name-resolver manager; a "tcp" URI gives a TCP address of the host's IP address and the
// URI's port (-1 without one). A "udp" URI is accepted but resolves to nothing: no UDP address
// kind exists.
#pragma once

#include "foundation/platform/net/NetNameResolver.h"

namespace tolv::net {

class CTCPUDPNameResolver : public CObject, public INetNameResolver {
public:
    class CResolution;

    P<INetAddress> tryResolve(const IURI& uri) override;
    // A URI of another scheme raises CURITypeNotSupportedError, a port that is not a port
    // number (65536 and more included) CParseError; the failures of the "dns" resolution pass
    // on.
    P<INetAddress> mustResolve(const IURI& uri) override;
    P<INetNameResolution> tryStartResolution(const IURI& uri) override;
    // Raises like mustResolve for the URI itself.
    P<INetNameResolution> mustStartResolution(const IURI& uri) override;
};

// Follows the resolution of the "dns" URI and builds the address from its result.
class CTCPUDPNameResolver::CResolution : public CObject, public INetNameResolution {
public:
    CResolution(const IURI& uri, P<INetNameResolution> inner);

    P<IURI> getURI() const override { return m_uri; }
    bool isDone() const override { return m_inner->isDone(); }
    P<INetAddress> getResult() override;
    void cancel() override { m_inner->cancel(); }

private:
    P<IURI> m_uri;
    P<INetNameResolution> m_inner;
    P<INetAddress> m_result;
};

}  // namespace tolv::net
