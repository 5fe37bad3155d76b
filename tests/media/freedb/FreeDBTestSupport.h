// What the CD-database client's tests share: a handler that records what it is told and
// answers choices as the test decides, the proxy variables cleared for the life of a fixture,
// and scripted servers of the protocol on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "media/freedb/FreeDBHandler.h"
#include "media/freedb/ServerSettings.h"
#include "tests/foundation/platform/net/LoopbackServer.h"

namespace freedb::testing {

inline std::string text(const tolv::String& s) {
    return tolv::toStdString(s);
}

class CTestHandler : public IFreeDBHandler {
public:
    struct Error {
        std::string message;
        std::string context;
    };
    struct Choice {
        std::vector<std::string> titles;
        bool exact;
    };

    void onError(const tolv::CException& error, const tolv::String& context) override {
        errors.push_back({text(error.getMessage()), text(context)});
    }

    tolv::P<CFreeDBDiscDesc> selectDisc(tolv::P<tolv::IConstEnum> matches, bool exact) override {
        Choice choice{{}, exact};
        std::vector<tolv::P<CFreeDBDiscDesc>> offered;
        while (matches->hasMore()) {
            const tolv::PC<tolv::IBase> element = matches->next();
            const tolv::P<CFreeDBDiscDesc> match =
                tolv::queryInterface<CFreeDBDiscDesc>(element.get());
            choice.titles.push_back(match ? text(match->getTitle()) : "<not a match>");
            offered.push_back(match);
        }
        choices.push_back(choice);
        if (throwOnSelect) throw tolv::CError("no dialog today");
        if (pick < 0 || pick >= static_cast<int>(offered.size())) return tolv::P<CFreeDBDiscDesc>();
        return offered[static_cast<std::size_t>(pick)];
    }

    void abortSelection() override { ++aborts; }

    // The index of the match selectDisc answers; anything outside the matches chooses none.
    int pick = -1;
    bool throwOnSelect = false;
    std::vector<Error> errors;
    std::vector<Choice> choices;
    int aborts = 0;
};

// Clears the proxy variables (a machine may set them) and keeps the client's settings at their
// defaults; restores both afterwards.
class CleanEnvironment {
public:
    CleanEnvironment() {
        for (const char* name : Names) {
            if (const char* value = std::getenv(name)) m_saved[name] = value;
            ::unsetenv(name);
        }
    }
    ~CleanEnvironment() {
        for (const char* name : Names) ::unsetenv(name);
        for (const auto& [name, value] : m_saved) ::setenv(name.c_str(), value.c_str(), 1);
        setServers({});
        setExchangeTimeout(DefaultExchangeTimeout);
        setCommandDeadline(DefaultCommandDeadline);
    }
    CleanEnvironment(const CleanEnvironment&) = delete;
    CleanEnvironment& operator=(const CleanEnvironment&) = delete;

private:
    static constexpr const char* Names[] = {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"};
    std::map<std::string, std::string> m_saved;
};

// An HTTP reply with the body sized by Content-Length.
inline std::string httpReply(const std::string& body, const std::string& status = "200 OK") {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A server of the protocol on 127.0.0.1 that answers its connections, one after the other,
// with the scripted replies in order, and keeps the request bodies it received. It waits for the
// next connection as long as the idle limit.
class ScriptedServer {
public:
    explicit ScriptedServer(std::vector<std::string> replies,
                            int idleLimitMs = tolv::testing::WaitLimitMs())
        : m_replies(std::move(replies)),
          m_server(
              [this](int fd) {
                  const std::string request = tolv::testing::receiveRequest(fd);
                  std::string reply;
                  {
                      std::lock_guard lock(m_mutex);
                      const std::size_t headerEnd = request.find("\r\n\r\n");
                      m_bodies.push_back(
                          headerEnd == std::string::npos ? request : request.substr(headerEnd + 4));
                      reply = m_replies.at(m_bodies.size() - 1);
                  }
                  tolv::testing::sendAll(fd, reply);
              },
              static_cast<int>(m_replies.size()), idleLimitMs) {}

    std::uint16_t port() const { return m_server.port(); }
    ServerEntry entry() const { return {"127.0.0.1", port()}; }
    std::vector<std::string> bodies() const {
        std::lock_guard lock(m_mutex);
        return m_bodies;
    }

private:
    std::vector<std::string> m_replies;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_bodies;
    tolv::testing::LoopbackServer m_server;
};

}  // namespace freedb::testing
