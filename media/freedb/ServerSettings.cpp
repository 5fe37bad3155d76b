/*
 * Keeps one set of client settings for the whole process. Each getter and setter takes the same
 * mutex for a single read or write and passes values by copy, so no caller holds a reference into
 * the shared state. Two separate calls are not atomic together: a change can fall between reading
 * the timeout and the deadline.
 */
#include "media/freedb/ServerSettings.h"

#include <mutex>

#include "foundation/core/NumberText.h"
#include "foundation/core/URI.h"

namespace freedb {

namespace {

struct Settings {
    // Guards the three fields below.
    std::mutex mutex;
    std::vector<ServerEntry> servers;
    std::chrono::milliseconds timeout = DefaultExchangeTimeout;
    std::chrono::milliseconds deadline = DefaultCommandDeadline;
};

Settings& settings() {
    // Created on first use, which the language makes thread-safe, and never deleted, so code that
    // runs during process exit can still read it.
    static Settings* const instance = new Settings();
    return *instance;
}

using Limit = std::chrono::milliseconds Settings::*;

// The member pointer picks the field, so both limits share one locking path. Values are stored
// unchecked.
void setLimit(Limit limit, std::chrono::milliseconds value) {
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    s.*limit = value;
}

std::chrono::milliseconds getLimit(Limit limit) {
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    return s.*limit;
}

}  // namespace

void setServers(const std::vector<ServerEntry>& servers) {
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    s.servers = servers;
}

std::vector<ServerEntry> getServers() {
    Settings& s = settings();
    std::lock_guard lock(s.mutex);
    // The default is made on reading and not stored; an empty stored list is what stands for it.
    if (s.servers.empty()) return {ServerEntry{tolv::String(DefaultServerHost), DefaultServerPort}};
    return s.servers;
}

tolv::P<tolv::IArray> newServerURIArray() {
    tolv::P<tolv::IArray> uris = tolv::newArray();
    // Iterates over a copy, so the mutex is free while the URIs are built. Host "db" with port
    // 8880 becomes "//db:8880".
    for (const ServerEntry& server : getServers()) {
        uris->add(tolv::P<tolv::IBase>(tolv::newObject<tolv::CURI>(
            tolv::String(), tolv::String(), server.host, tolv::intToString(server.port),
            tolv::String(), tolv::String(), tolv::String())));
    }
    return uris;
}

void setExchangeTimeout(std::chrono::milliseconds limit) {
    setLimit(&Settings::timeout, limit);
}

std::chrono::milliseconds getExchangeTimeout() {
    return getLimit(&Settings::timeout);
}

void setCommandDeadline(std::chrono::milliseconds limit) {
    setLimit(&Settings::deadline, limit);
}

std::chrono::milliseconds getCommandDeadline() {
    return getLimit(&Settings::deadline);
}

}  // namespace freedb
