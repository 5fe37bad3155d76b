// Connections and docks (listening endpoints), made by factories for the address kinds they
// understand. The create operations take, besides the address, a number and a flag that the
// managers pass on unchanged and the TCP factories ignore.
#pragma once

#include <cstdint>

#include "foundation/platform/Stream.h"
#include "foundation/platform/net/NetAddress.h"

namespace tolv::net {

class IConnection : public virtual IBase {
public:
    // The connection still holds its socket.
    virtual bool isOpen() const = 0;
    // Null after the stream was closed.
    virtual P<IInStream> getInStream() = 0;
    virtual P<IOutStream> getOutStream() = 0;
    // May be null.
    virtual P<INetAddress> getLocalAddress() = 0;
    virtual P<INetAddress> getRemoteAddress() = 0;
    // Closes the input stream, then the output stream; the socket closes with the second.
    virtual void close() = 0;
};

class IConnectionDock : public virtual IBase {
public:
    // The next incoming connection; null when none is waiting.
    virtual P<IConnection> accept() = 0;
    virtual P<INetAddress> getLocalAddress() = 0;
    // Closes the listening socket; the system's result, -1 when it was closed already.
    virtual std::int32_t close() = 0;
};

class IConnectionFactory : public virtual IBase {
public:
    // Null when the address is not of a kind this factory serves.
    virtual P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t number,
                                               bool flag) = 0;
    virtual P<IConnection> mustCreateConnection(const INetAddress* address, std::int32_t number,
                                                bool flag) = 0;
};

class IConnectionManager : public virtual IConnectionFactory {
public:
    // The manager holds a reference to the factory.
    virtual void addFactory(IConnectionFactory* factory) = 0;
    // False when the factory was not registered.
    virtual bool removeFactory(IConnectionFactory* factory) = 0;

    // Set while the package "tolv::net" is loaded.
    static P<IConnectionManager> global;
};

class IConnectionDockFactory : public virtual IBase {
public:
    virtual P<IConnectionDock> tryCreateDock(const INetAddress* address, std::int32_t number,
                                             bool flag) = 0;
    virtual P<IConnectionDock> mustCreateDock(const INetAddress* address, std::int32_t number,
                                              bool flag) = 0;
};

class IConnectionDockManager : public virtual IConnectionDockFactory {
public:
    virtual void addFactory(IConnectionDockFactory* factory) = 0;
    virtual bool removeFactory(IConnectionDockFactory* factory) = 0;

    // Set while the package "tolv::net" is loaded.
    static P<IConnectionDockManager> global;
};

}  // namespace tolv::net
