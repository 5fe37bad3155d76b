/*
 * Turns a socket or lookup error code into an exception with a readable, translated message.
 * messageFor picks the text for the code, fills in the number and appends the system's own
 * description; throwLastSocketError feeds it the current errno.
 */
#include "foundation/platform/net/win32/SocketError.h"

#include <netdb.h>

#include <cerrno>
#include <string>

#include "foundation/core/NumberText.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/os/Errors.h"

namespace tolv::net::win32 {

namespace {

// Links an error code to its translation key and to the default text, in which %CODE% marks the
// place of the number.
struct CodeText {
    std::int32_t code;
    const char* key;
    const char* text;
};

constexpr CodeText codeTexts[] = {
    {static_cast<std::int32_t>(os::ErrorNetworkReset),
     "tolv.net.win32.CSocketError.ConnectionFailure",
     "The connection was closed due to a network failure (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorConnectionAborted),
     "tolv.net.win32.CSocketError.ConnectionAborted",
     "The connection was closed due to a timeout or protocol failure (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorConnectionReset),
     "tolv.net.win32.CSocketError.RemoteConnectionClose",
     "The connection was closed by the remote host (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorTimedOut), "tolv.net.win32.CSocketError.ConnectionTimeOut",
     "The connection timed out (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorConnectionRefused),
     "tolv.net.win32.CSocketError.ConnectionRefused",
     "Connection refused by the remote side (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorHostDown), "tolv.net.win32.CSocketError.RemoteHostDown",
     "The remote host is not available (code=%CODE%)."},
    {static_cast<std::int32_t>(os::ErrorHostUnreachable),
     "tolv.net.win32.CSocketError.NoRouteToHost", "No route to remote host (code=%CODE%)."},
};

// The system's description: the resolver's for the lookup codes, the error number's otherwise.
std::string systemText(std::int32_t code) {
    // The lookup codes are not error numbers of the system, so they are matched to the resolver's
    // texts first. Zero and negative codes have no description and give an empty string.
    switch (code) {
        case HostNotFound:
            return gai_strerror(EAI_NONAME);
        case LookupTryAgain:
            return gai_strerror(EAI_AGAIN);
        case LookupNoRecovery:
            return gai_strerror(EAI_FAIL);
        default:
            return code > 0 ? os::systemErrorText(static_cast<std::uint32_t>(code)) : std::string();
    }
}

// The general text stands unless the table has the code. HostNotFound is not in it, so its message
// starts "Network socket error (code=11001)." and the resolver's text follows.
String messageFor(std::int32_t code) {
    String text =
        Translate("tolv.net.win32.CSocketError.General", "Network socket error (code=%CODE%).");
    for (const CodeText& entry : codeTexts) {
        if (entry.code == code) text = Translate(entry.key, entry.text);
    }
    // Done before the description is appended, so only the translated text is searched for the
    // placeholder.
    text = replaceAll(text, String("%CODE%"), intToString(code));
    const std::string description = systemText(code);
    if (description.empty()) return text;
    return text + " " + makeUTF8String(description.data(), static_cast<int>(description.size())) +
           ".";
}

}  // namespace

CSocketError::CSocketError(std::int32_t code) : CError(messageFor(code)), m_code(code) {}

// Copies the whole object, so the clone keeps both the code and the finished message without
// translating again.
P<CException> CSocketError::clone() const {
    return newObject<CSocketError>(*this);
}

// Call it straight after the failed call, since any library call in between may overwrite errno.
std::int32_t lastSocketErrorCode() {
    return static_cast<std::int32_t>(os::systemErrorCode(errno));
}

void throwLastSocketError() {
    throw CSocketError(lastSocketErrorCode());
}

}  // namespace tolv::net::win32
