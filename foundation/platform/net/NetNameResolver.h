// Name resolution: turning a URI that names a network endpoint ("dns:host", "tcp://host:80")
// into an address object, either at once, waiting for the answer, or as a resolution that the
// caller polls while its loop runs.
#pragma once

#include "foundation/core/URI.h"
#include "foundation/platform/net/NetAddress.h"

namespace tolv::net {

class INetNameResolution : public virtual IBase {
public:
    // The resolution's own copy of the URI being resolved.
    virtual P<IURI> getURI() const = 0;
    // The resolution has ended, with or without a result.
    virtual bool isDone() const = 0;
    // Null while not done and when nothing was found.
    virtual P<INetAddress> getResult() = 0;
    // Ends a resolution that is still running; afterwards it is done without a result.
    virtual void cancel() = 0;
};

class INetNameResolver : public virtual IBase {
public:
    // Waits until the address is known. Null when the resolver does not handle the URI or finds
    // nothing.
    virtual P<INetAddress> tryResolve(const IURI& uri) = 0;
    // The same, but failures raise.
    virtual P<INetAddress> mustResolve(const IURI& uri) = 0;
    // Starts a resolution and returns at once; null when the resolver does not handle the URI.
    virtual P<INetNameResolution> tryStartResolution(const IURI& uri) = 0;
    // The same, but a URI the resolver does not handle raises.
    virtual P<INetNameResolution> mustStartResolution(const IURI& uri) = 0;
};

// Asks the registered resolvers, the last registered first; the first answer wins.
class INetNameResolverManager : public virtual INetNameResolver {
public:
    // The manager holds a reference to the resolver.
    virtual void addResolver(INetNameResolver* resolver) = 0;
    // False when the resolver was not registered.
    virtual bool removeResolver(INetNameResolver* resolver) = 0;

    // Set while the package "tolv::net" is loaded.
    static P<INetNameResolverManager> global;
};

// The operations of INetNameResolverManager::global, which must be set.
P<INetAddress> tryResolveName(const IURI& uri);
P<INetAddress> mustResolveName(const IURI& uri);
P<INetNameResolution> tryStartNameResolution(const IURI& uri);
// Starts a resolution; a URI that no resolver handles raises.
P<INetNameResolution> resolveName(const IURI& uri);

}  // namespace tolv::net
