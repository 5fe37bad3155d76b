#include "foundation/platform/net/HTTPRequest.h"

#include <cstring>

#include "foundation/core/Enum.h"
#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"
#include "foundation/core/ValueList.h"

namespace tolv::net {

namespace {

// The text's Latin-1 bytes; characters that Latin-1 cannot hold become '?'.
std::string latin1Bytes(const String& text) {
    const String bytes = toLatin1StringUnterminated(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()),
                       static_cast<std::size_t>(bytes->getLength()));
}

// A CR or LF in the request line or in a field would end the line early and let the text
// inject fields or a whole request of its own.
void requireSingleLine(const std::string& bytes, const char* argument, const char* method) {
    if (bytes.find_first_of("\r\n") != std::string::npos) {
        throw CInvalidArgError(String(argument), String(method));
    }
}

void requireSingleLine(const String& text, const char* argument, const char* method) {
    requireSingleLine(latin1Bytes(text), argument, method);
}

}  // namespace

CHTTPRequest::CHTTPRequest(const String& method, const IURI* uri, P<IOutStream> stream)
    : m_method(method),
      m_uri(newObject<CURI>()),
      m_outStream(std::move(stream)),
      m_version("HTTP/1.1"),
      m_headers(newObject<CValueList>(false)) {
    requireSingleLine(method, "method holds a line break", "CHTTPRequest::CHTTPRequest");
    if (uri) {
        requireSingleLine(uri->toString(), "target holds a line break",
                          "CHTTPRequest::CHTTPRequest");
        m_uri->assign(*uri);
    }
}

CHTTPRequest::~CHTTPRequest() = default;

void CHTTPRequest::discardHeader() {
    m_headerBuffer.clear();
    m_headerBuffer.shrink_to_fit();
    m_headerState = NotSerialized;
    m_headerSent = 0;
}

void CHTTPRequest::setOutStream(P<IOutStream> stream) {
    m_outStream = std::move(stream);
    discardHeader();
}

void CHTTPRequest::setMethod(const String& method) {
    requireSingleLine(method, "method holds a line break", "CHTTPRequest::setMethod");
    m_method = method;
    discardHeader();
}

void CHTTPRequest::setURI(const IURI& uri) {
    requireSingleLine(uri.toString(), "target holds a line break", "CHTTPRequest::setURI");
    m_uri->assign(uri);
    discardHeader();
}

IValueList& CHTTPRequest::getHeaders() {
    return *m_headers;
}

void CHTTPRequest::setHeader(const String& name, const String& value) {
    if (value->isNull()) {
        m_headers->remove(name);
        return;
    }
    requireSingleLine(name, "header name holds a line break", "CHTTPRequest::setHeader");
    requireSingleLine(value, "header value holds a line break", "CHTTPRequest::setHeader");
    m_headers->setString(name, value);
}

void CHTTPRequest::serializeHeader() {
    // Fields may also have been set through getHeaders, so every piece is checked here again.
    const char* const method = "CHTTPRequest::sendHeader";
    std::string text = latin1Bytes(m_method);
    requireSingleLine(text, "method holds a line break", method);
    const std::string target = latin1Bytes(m_uri->toString());
    requireSingleLine(target, "target holds a line break", method);
    text += ' ';
    text += target;
    text += ' ';
    text += latin1Bytes(m_version);
    text += "\r\n";
    // In the order of the list's hash table, not the order in which the fields were set.
    const P<IConstEnum> names = m_headers->getNameEnum();
    while (names->hasMore()) {
        const String name(nextString(names));
        const String value = m_headers->getString(name, String());
        if (value->isNull()) continue;
        const std::string nameBytes = latin1Bytes(name);
        const std::string valueBytes = latin1Bytes(value);
        requireSingleLine(nameBytes, "header name holds a line break", method);
        requireSingleLine(valueBytes, "header value holds a line break", method);
        text += nameBytes;
        text += ": ";
        text += valueBytes;
        text += "\r\n";
    }
    text += "\r\n";
    m_headerBuffer = std::move(text);
    m_headerSent = 0;
    m_headerState = Sending;
}

bool CHTTPRequest::sendHeader() {
    if (m_headerState < Sent) {
        if (!m_outStream) throw CInvalidObjectStateError("no output stream has been set", this);
        if (m_headerState == NotSerialized) serializeHeader();
        const auto length = static_cast<std::int32_t>(m_headerBuffer.size());
        m_headerSent +=
            m_outStream->writeSome(m_headerBuffer.data() + m_headerSent, length - m_headerSent);
        if (m_headerSent >= length) m_headerState = Sent;
    }
    return m_headerState > Sending;
}

std::int32_t CHTTPRequest::writeBody(const void* data, std::int32_t length) {
    // No body byte goes out before the last header byte; one call may finish the header and
    // start the body.
    if (m_headerState < Sent) sendHeader();
    if (m_headerState != Sent) return 0;
    return m_outStream->writeSome(data, length);
}

void CHTTPRequest::finish() {
    m_headerState = Finished;
}

}  // namespace tolv::net
