// One HTTP exchange with a CD-database server: a POST whose form-encoded body is one protocol
// command, run in short steps (resolve the host name, connect, send, receive) so that the
// caller's loop keeps running between them. The reply body goes to the subclass for parsing.
// The proxy comes from the environment (http_proxy, no_proxy), as other programs of the desktop
// take it.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/core/Exception.h"
#include "foundation/core/IArray.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/net/Connection.h"
#include "foundation/platform/net/HTTPRequest.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "foundation/platform/net/NetNameResolver.h"
#include "media/freedb/FreeDBHandler.h"

namespace freedb {

class CCollectingOutStream;

class CFreeDBCommand : public tolv::CObject {
public:
    enum State : std::int32_t {
        Resolve = 0,
        WaitResolve = 1,
        Connect = 2,
        Send = 3,
        Receive = 4,
        Finished = 5
    };

    // The path of the protocol's HTTP entry point on every server.
    static constexpr const char* ServerPath = "/~cddb/cddb.cgi";
    // The reply buffer starts at this size and doubles up to the limit; a longer reply is
    // refused as invalid.
    static constexpr std::int32_t InitialReplyCapacity = 1024;
    static constexpr std::int32_t MaxReplyLength = 1024 * 1024;

    // Ends the exchange unless it has ended: closes the connection, abandons a running host-name
    // lookup and records the cancellation text.
    virtual void cancel();

    // One step of the exchange; the callers look at getState. Exceptions of a step are caught:
    // the handler hears of them with the context "CFreeDBCommand: work" and the command ends
    // with the exception's message as its error.
    bool work();
    std::int32_t getState() const { return state; }

    // Takes a whole reply body as if it had been received, then parses it; the same checks
    // and error handling as a received one. For replaying recorded answers.
    void takeReply(const void* bytes, std::int32_t length);

    // Proxy settings. A proxy text lists entries "scheme=host:port" or "host:port" separated by
    // ';'; an entry for "http" wins, an entry without scheme serves until one comes.
    static void parseProxyText(const tolv::String& text, tolv::String& host, std::int32_t& port);
    // The bypass text's pieces between runs of ';', unchanged.
    static tolv::P<tolv::IArray> splitBypassText(const tolv::String& text);
    // The proxy of an http_proxy value ("http://user@host:port/" or "host:port"); an empty host
    // when the value names no proxy this client can speak to.
    static void parseProxyVariable(const tolv::String& value, tolv::String& host,
                                   std::int32_t& port);
    // The bypass patterns of a no_proxy value: comma-separated names, each covering the host
    // and its subdomains ("example.org" or ".example.org"); "*" covers every host.
    static tolv::P<tolv::IArray> parseNoProxyVariable(const tolv::String& value);
    // Whether a bypass entry fits the host: "<local>" fits names without '.', any other entry
    // is a pattern for matchWildcard.
    bool isProxyBypassed(const tolv::String& host) const;
    // '*' stands for any run of characters, '?' for one; letters compare by their lower case.
    // A '*' followed by more pattern never matches at the very end of the text.
    static bool matchWildcard(const tolv::String& text, const tolv::String& pattern);

    tolv::String getServerHost() const { return serverHost; }
    std::int32_t getServerPort() const { return serverPort; }
    tolv::String getProxyHost() const { return proxyHost; }
    std::int32_t getProxyPort() const { return proxyPort; }

protected:
    // Without a server URI the first server of the settings is asked. A URI's port text must
    // be a decimal number ("Error parsing integer." otherwise).
    CFreeDBCommand(const tolv::String& clientName, const tolv::String& clientVersion,
                   IFreeDBHandler* handler, const tolv::IURI* server);
    ~CFreeDBCommand() override;

    // Builds the POST of the command text; called once by the subclass's constructor.
    void postRequest(const tolv::String& command);

    // The reply body received, to be parsed by the subclass.
    virtual void parseReply() = 0;
    virtual void setError(const tolv::String& text) = 0;

    const tolv::Byte* getReply() const { return replyBuffer.get(); }
    std::int32_t getReplyLength() const { return replyLength; }
    tolv::String getClientName() const { return clientName; }
    tolv::String getClientVersion() const { return clientVersion; }
    IFreeDBHandler* getHandler() const { return handler; }

private:
    void step();
    void startResolution();
    void awaitResolution();
    void connect();
    void send();
    void receive();
    // Grows the reply buffer when it is full; false at the length limit.
    bool growReply();
    void refuseLongReply();
    void fail(const tolv::CException& error);
    // Ends the exchange with the text, without telling the handler.
    void abandon(const tolv::String& text);
    void readProxySettings();
    // Gives up an exchange that has made no progress for the silence limit, or that has run
    // for the command deadline since its first step (ServerSettings.h).
    void checkProgress();
    std::int64_t progressMark() const;

    std::int32_t state = Resolve;
    tolv::P<tolv::net::CHTTPRequest> request;
    tolv::P<tolv::net::CHTTPResponse> response;
    std::unique_ptr<tolv::Byte[]> body;
    std::int32_t bodySent = 0;
    std::int32_t bodyLength = 0;
    std::unique_ptr<tolv::Byte[]> replyBuffer;
    std::int32_t replyLength = 0;
    std::int32_t replyCapacity = 0;
    tolv::P<tolv::net::INetNameResolution> resolution;
    tolv::P<tolv::net::INetAddress> serverAddress;
    tolv::P<tolv::net::IConnection> connection;
    tolv::P<tolv::IInStream> inStream;
    tolv::P<tolv::IOutStream> outStream;
    tolv::P<CCollectingOutStream> collector;
    tolv::String serverHost;
    std::int32_t serverPort = 0;
    tolv::String clientName;
    tolv::String clientVersion;
    tolv::String proxyHost;
    std::int32_t proxyPort = 0;
    tolv::P<tolv::IArray> proxyBypass;
    IFreeDBHandler* handler;
    std::optional<std::chrono::steady_clock::time_point> startedAt;
    std::chrono::steady_clock::time_point lastProgress;
    std::int64_t lastMark = -1;
};

}  // namespace freedb
