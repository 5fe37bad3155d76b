/*
 * Runs one POST to the server, directly or through a proxy, as a state machine that the caller
 * advances by calling work() until it returns true. The constructor settles host, port and proxy,
 * and postRequest prepares the request. The steps then resolve, connect, send and receive; each
 * returns early when it has to wait and resumes from the members it left behind. The subclass gets
 * the outcome through parseReply or setError. Finished is final: work, takeReply and cancel leave
 * a finished command alone.
 */
#include "media/freedb/FreeDBCommand.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/NumberText.h"
#include "foundation/core/StringFormat.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/net/IPAddress.h"
#include "foundation/platform/net/TCPAddress.h"
#include "media/freedb/CollectingOutStream.h"
#include "media/freedb/ReplyText.h"
#include "media/freedb/ServerSettings.h"

namespace freedb {

using tolv::P;
using tolv::String;

CFreeDBCommand::CFreeDBCommand(const String& clientName, const String& clientVersion,
                               IFreeDBHandler* handler, const tolv::IURI* server)
    : request(tolv::newObject<tolv::net::CHTTPRequest>(String(), nullptr, P<tolv::IOutStream>())),
      serverHost(String::empty()),
      clientName(clientName),
      clientVersion(clientVersion),
      proxyHost(String::empty()),
      proxyBypass(tolv::newArray()),
      handler(handler) {
    if (server) {
        serverHost = server->getHost();
        serverPort = tolv::parseInt(server->getPortText());
    } else {
        const ServerEntry first = getServers().front();
        serverHost = first.host;
        serverPort = first.port;
    }
    readProxySettings();
    // A bypassed server is handled by clearing proxyHost once: the request target, the name to
    // resolve and the port each depend on whether it is empty. This has to be settled before
    // postRequest builds the target.
    if (!proxyHost->isEmpty() && isProxyBypassed(serverHost)) proxyHost = String::empty();
}

CFreeDBCommand::~CFreeDBCommand() = default;

void CFreeDBCommand::postRequest(const String& command) {
    // The body gets its own array because this string ends with the method, while send() may read
    // the body in later work() calls. The length is taken in bytes, as Content-Length needs.
    const String bytes = tolv::toLatin1StringUnterminated(command);
    bodyLength = bytes->getByteSize();
    body = std::make_unique<tolv::Byte[]>(static_cast<std::size_t>(std::max(bodyLength, 1)));
    if (bodyLength > 0)
        std::memcpy(body.get(), bytes->getData(), static_cast<std::size_t>(bodyLength));
    bodySent = 0;

    // The Host field names the CD-database server also through a proxy, as HTTP/1.1 asks; the
    // proxy learns the server from the absolute target.
    const String host = serverHost + ":" + tolv::intToString(serverPort);
    String target(ServerPath);
    if (!proxyHost->isEmpty()) {
        // The path in this format has to stay equal to ServerPath, which the direct case uses.
        target = tolv::CStringFormat("http://%s:%d/~cddb/cddb.cgi")
                     .pushString(serverHost)
                     .pushInt(serverPort)
                     .result();
    }
    request->setMethod("POST");
    request->setURI(*tolv::newObject<tolv::CURI>(target));
    request->setHeader("Host", host);
    request->setHeader("Content-Type", "application/x-www-form-urlencoded");
    request->setHeader("Content-Length", tolv::intToString(bodyLength));
    request->setHeader("Connection", "close");
}

bool CFreeDBCommand::work() {
    if (state == Finished) return true;
    if (!startedAt) startedAt = std::chrono::steady_clock::now();
    try {
        step();
        // Skipped once the step has ended the exchange, so that a reply completed after the
        // deadline is not replaced by the timeout text.
        if (state != Finished) checkProgress();
    } catch (const tolv::CException& error) {
        fail(error);
    }
    return state == Finished;
}

void CFreeDBCommand::step() {
    // The tests stand in state order and do not exclude each other: a step that moves the state on
    // lets the next one run in the same call. A numeric address can thus go from Resolve to Send
    // in one work().
    if (state == Resolve) startResolution();
    if (state == WaitResolve) awaitResolution();
    if (state == Connect) connect();
    if (state == Send) send();
    if (state == Receive) receive();
}

void CFreeDBCommand::fail(const tolv::CException& error) {
    if (handler) handler->onError(error, "CFreeDBCommand: work");
    state = Finished;
    setError(error.getMessage());
}

void CFreeDBCommand::startResolution() {
    const String name = proxyHost->isEmpty() ? serverHost : proxyHost;
    // An address written out needs no lookup: it is its own answer.
    const std::string text = tolv::toStdString(name);
    // Only text made of digits and dots is tried as an address; a name such as "cd1" goes to the
    // resolver at once.
    if (!text.empty() && text.find_first_not_of("0123456789.") == std::string::npos) {
        try {
            serverAddress =
                tolv::newObject<tolv::net::CIPAddress>(tolv::net::parseIPAddressText(name));
            state = Connect;
            return;
        } catch (const tolv::CParseError&) {
            // Not an address after all: the resolver decides.
        }
    }
    const P<tolv::CURI> uri =
        tolv::newObject<tolv::CURI>("dns", name, String(), String(), String(), String(), String());
    resolution = tolv::net::resolveName(*uri);
    state = WaitResolve;
}

void CFreeDBCommand::awaitResolution() {
    if (!resolution->isDone()) return;
    // Cloned before the resolution is dropped, since connect() needs the address afterwards.
    serverAddress = tolv::net::cloneAddress(resolution->getResult().get());
    resolution = nullptr;
    if (!serverAddress) {
        // This ending does not pass through fail(), so the handler is not told.
        state = Finished;
        setError(tolv::Translate("freedb.CFreeDBCommand.CannotLocateServer",
                                 "The internet music database server could not be located."));
        return;
    }
    state = Connect;
}

void CFreeDBCommand::connect() {
    // The port has to go with the name chosen in startResolution, which makes the same test on
    // proxyHost.
    const std::int32_t port = proxyHost->isEmpty() ? serverPort : proxyPort;
    const P<tolv::net::IIPAddress> ip = tolv::net::mustFindIPAddress(serverAddress.get());
    const P<tolv::net::CTCPAddress> address = tolv::newObject<tolv::net::CTCPAddress>(*ip, port);
    connection =
        tolv::net::IConnectionManager::global->mustCreateConnection(address.get(), 0, true);
    inStream = connection->getInStream();
    outStream = connection->getOutStream();
    // The request had no output stream until now. It writes to the collector, while the reply is
    // read from inStream directly.
    collector = tolv::newObject<CCollectingOutStream>(outStream);
    request->setOutStream(collector);
    state = Send;
}

void CFreeDBCommand::send() {
    // The request is collected whole, then leaves in as few writes as the connection allows.
    while (bodySent < bodyLength) {
        const std::int32_t written =
            request->writeBody(body.get() + bodySent, bodyLength - bodySent);
        // bodySent keeps the place, so the next work() continues the body instead of repeating it.
        if (written <= 0) return;
        bodySent += written;
    }
    if (!request->sendHeader()) return;
    // The state stays Send until the connection has taken every collected byte; only then may the
    // request be finished and the reply awaited.
    if (!collector->sendPending()) return;
    request->finish();
    state = Receive;
}

bool CFreeDBCommand::growReply() {
    if (replyCapacity >= MaxReplyLength) return false;
    // Doubling from 1024 reaches the limit of 1048576 after ten steps; the minimum keeps the
    // capacity within the limit should the constants change.
    const std::int32_t capacity =
        replyCapacity == 0 ? InitialReplyCapacity : std::min(replyCapacity * 2, MaxReplyLength);
    auto grown = std::make_unique<tolv::Byte[]>(static_cast<std::size_t>(capacity));
    if (replyLength > 0)
        std::memcpy(grown.get(), replyBuffer.get(), static_cast<std::size_t>(replyLength));
    replyBuffer = std::move(grown);
    replyCapacity = capacity;
    return true;
}

void CFreeDBCommand::refuseLongReply() {
    abandon(invalidReplyText());
}

void CFreeDBCommand::receive() {
    // Made once and kept, because header and body may arrive over several work() calls.
    if (!response) response = tolv::newObject<tolv::net::CHTTPResponse>(inStream);
    if (!response->receiveHeader()) return;
    const std::int32_t status = response->getStatusCode();
    if (status < 200 || status > 299) {
        String message =
            tolv::Translate("freedb.CFreeDBCommand.HTTPErrorResponse",
                            "The freedb server has answered with an HTTP error response (%MSG%).");
        message = tolv::replaceAll(message, String("%MSG%"),
                                   tolv::intToString(status) + " " + response->getReasonPhrase());
        // Thrown instead of given to abandon(), so that it reaches fail() and the handler hears of
        // it.
        throw tolv::CError(message);
    }
    for (;;) {
        if (replyLength == replyCapacity && !growReply()) {
            // Full at the limit: one byte more, and the reply is too long.
            tolv::Byte probe;
            // A reply of exactly 1048576 bytes yields nothing here and is still accepted.
            if (response->readBody(&probe, 1) > 0) {
                refuseLongReply();
                return;
            }
            break;
        }
        const std::int32_t space = replyCapacity - replyLength;
        const std::int32_t got = response->readBody(replyBuffer.get() + replyLength, space);
        replyLength += got;
        // A short read means that nothing more is to be had now; a full one means the buffer has
        // to grow before reading on.
        if (got < space) break;
    }
    // The bytes read so far stay in the buffer, and the next work() appends to them.
    if (!response->isBodyComplete()) return;
    parseReply();
    state = Finished;
}

void CFreeDBCommand::takeReply(const void* bytes, std::int32_t length) {
    if (state == Finished) return;
    try {
        const auto* source = static_cast<const tolv::Byte*>(bytes);
        // The buffer grows only while bytes remain, so a body of exactly the limit passes. With a
        // length of 0 no buffer is made here, and parseReply can find getReply() null.
        while (length > 0) {
            if (replyLength == replyCapacity && !growReply()) {
                refuseLongReply();
                return;
            }
            const std::int32_t part = std::min(length, replyCapacity - replyLength);
            std::memcpy(replyBuffer.get() + replyLength, source, static_cast<std::size_t>(part));
            replyLength += part;
            source += part;
            length -= part;
        }
        parseReply();
        state = Finished;
    } catch (const tolv::CException& error) {
        fail(error);
    }
}

void CFreeDBCommand::cancel() {
    if (state == Finished) return;
    abandon(cancelledText());
}

void CFreeDBCommand::abandon(const String& text) {
    if (connection) {
        try {
            connection->close();
        } catch (const tolv::CException&) {
            // The exchange is being given up; a failing close changes nothing about that.
        }
        connection = nullptr;
        inStream = nullptr;
        outStream = nullptr;
        collector = nullptr;
    }
    if (resolution) {
        resolution->cancel();
        resolution = nullptr;
    }
    // Set before setError, so that a subclass looking at the state there finds the command ended.
    state = Finished;
    setError(text);
}

std::int64_t CFreeDBCommand::progressMark() const {
    // The state is placed above the byte counts, so a change of state alters the mark even when no
    // byte has moved. A closed stream is not asked for its position.
    std::int64_t mark = std::int64_t{state} << 48;
    if (inStream && !inStream->isClosed()) mark += inStream->getPosition();
    if (outStream && !outStream->isClosed()) mark += outStream->getPosition();
    return mark;
}

void CFreeDBCommand::checkProgress() {
    const auto now = std::chrono::steady_clock::now();
    // Progress does not buy time without end: each byte of a dripping reply is progress.
    if (now - *startedAt >= getCommandDeadline()) {
        abandon(timeoutText());
        return;
    }
    const std::int64_t mark = progressMark();
    // lastMark starts at -1, so the first check counts as progress and stamps lastProgress; the
    // silence limit runs from there.
    if (mark != lastMark) {
        lastMark = mark;
        lastProgress = now;
        return;
    }
    if (now - lastProgress < getExchangeTimeout()) return;
    abandon(timeoutText());
}

}  // namespace freedb
