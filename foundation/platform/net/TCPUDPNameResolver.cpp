#include "foundation/platform/net/TCPUDPNameResolver.h"

#include "foundation/platform/URIError.h"
#include "foundation/platform/net/TCPAddress.h"

namespace tolv::net {

namespace {

bool handles(const IURI& uri) {
    return uri.isScheme("tcp") || uri.isScheme("udp");
}

// "dns:" and the host of the URI, every other part absent.
P<IURI> dnsURIOf(const IURI& uri) {
    const String none;
    return newObject<CURI>(String("dns"), uri.getHost(), none, none, none, none, none);
}

// The address a resolved host gives for the URI: a TCP address for "tcp", none for "udp".
P<INetAddress> addressFor(const IURI& uri, const P<INetAddress>& host) {
    if (!host || !uri.isScheme("tcp")) return P<INetAddress>();
    return newObject<CTCPAddress>(*mustFindIPAddress(host.get()), uri.getPort());
}

// The URI parser leaves the host out of an authority whose port is not a port number (an
// overflowing one included) rather than cut it to some other port, so there is no name to look
// up. The must forms raise the parse error that a URI made of that port text raises.
void requirePortNumber(const IURI& uri) {
    if (uri.hasHost() || !uri.hasAuthority()) return;
    const String authority = uri.getAuthority();
    const StringPosition colon = authority->findLast(":", -1);
    const String portText = colon.isEnd() ? String::empty() : authority.mid(colon.index + 1);
    const String none;
    newObject<CURI>(String("tcp"), none, String("host"), portText, none, none, none);
}

[[noreturn]] void throwNotSupported(const IURI& uri) {
    throw CURITypeNotSupportedError(PFrail<IURI>(const_cast<IURI*>(&uri), false));
}

}  // namespace

P<INetAddress> CTCPUDPNameResolver::tryResolve(const IURI& uri) {
    if (!handles(uri)) return P<INetAddress>();
    return addressFor(uri, tryResolveName(*dnsURIOf(uri)));
}

P<INetAddress> CTCPUDPNameResolver::mustResolve(const IURI& uri) {
    if (!handles(uri)) throwNotSupported(uri);
    requirePortNumber(uri);
    return addressFor(uri, mustResolveName(*dnsURIOf(uri)));
}

P<INetNameResolution> CTCPUDPNameResolver::tryStartResolution(const IURI& uri) {
    if (!handles(uri)) return P<INetNameResolution>();
    P<INetNameResolution> inner = tryStartNameResolution(*dnsURIOf(uri));
    if (!inner) return P<INetNameResolution>();
    return newObject<CResolution>(uri, std::move(inner));
}

P<INetNameResolution> CTCPUDPNameResolver::mustStartResolution(const IURI& uri) {
    if (!handles(uri)) throwNotSupported(uri);
    requirePortNumber(uri);
    return newObject<CResolution>(uri, resolveName(*dnsURIOf(uri)));
}

CTCPUDPNameResolver::CResolution::CResolution(const IURI& uri, P<INetNameResolution> inner)
    : m_uri(uri.clone()), m_inner(std::move(inner)) {}

P<INetAddress> CTCPUDPNameResolver::CResolution::getResult() {
    if (!m_result) m_result = addressFor(*m_uri, m_inner->getResult());
    return m_result;
}

}  // namespace tolv::net
