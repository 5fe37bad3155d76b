// The process-wide settings of the CD-database client: the servers to ask, in order, how long
// an exchange may go without progress and how long it may take at all. The application fills them
// from its configuration; until it does, the client asks one public server of the protocol.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "foundation/core/IArray.h"
#include "foundation/core/String.h"

namespace freedb {

struct ServerEntry {
    tolv::String host;
    std::int32_t port = 80;
};

// The server asked while no other list is set.
inline constexpr const char* DefaultServerHost = "gnudb.gnudb.org";
inline constexpr std::int32_t DefaultServerPort = 80;

// An empty list restores the built-in server.
void setServers(const std::vector<ServerEntry>& servers);
std::vector<ServerEntry> getServers();
// The servers as URIs without scheme ("//host:port"), a new array of tolv::IURI each call.
tolv::P<tolv::IArray> newServerURIArray();

// An exchange that neither resolves, sends nor receives anything for this long is given up.
inline constexpr std::chrono::milliseconds DefaultExchangeTimeout{30000};
void setExchangeTimeout(std::chrono::milliseconds limit);
std::chrono::milliseconds getExchangeTimeout();

// However steadily it progresses, a command's exchange is given up once it has taken this long:
// a server that drips its reply a byte at a time cannot hold a lookup open.
inline constexpr std::chrono::milliseconds DefaultCommandDeadline{60000};
void setCommandDeadline(std::chrono::milliseconds limit);
std::chrono::milliseconds getCommandDeadline();

}  // namespace freedb
