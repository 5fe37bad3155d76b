// Writes one HTTP/1.1 request (request line, header fields, body) to an output stream in steps:
// each call writes what the stream takes at once and returns, so the caller drives the transfer
// by calling again until it reports completion. The request adds no header field of its own and
// writes the body unchanged; connections, proxies and redirects are the caller's business.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/String.h"
#include "foundation/platform/Stream.h"

namespace tolv {
class CURI;
class CValueList;
class IURI;
class IValueList;
}  // namespace tolv

namespace tolv::net {

class CHTTPRequest : public CObject {
public:
    // A null URI leaves the target empty; the stream may be set later. The method, the target
    // and every header name and value must hold no CR or LF (CInvalidArgError otherwise), so
    // that no caller's text can end a line of the request early.
    CHTTPRequest(const String& method, const IURI* uri, P<IOutStream> stream);

    // These three discard a header serialized so far: the next sendHeader writes it anew.
    void setOutStream(P<IOutStream> stream);
    void setMethod(const String& method);
    // Copies the URI; its text is the request target.
    void setURI(const IURI& uri);

    // Header names compare without case; each keeps the spelling it was first set with. Only
    // string values are written. Set every field before the first sendHeader or writeBody.
    IValueList& getHeaders();
    // A null value removes the field; any other value, the empty one included, sets it.
    void setHeader(const String& name, const String& value);

    // Writes as much of the header as the stream takes (one writeSome at most); true once the
    // whole header has gone out. The output stream must be set.
    bool sendHeader();
    // Writes body bytes once the whole header is out, and answers how many the stream took; 0
    // while the header is still going out, and after finish.
    std::int32_t writeBody(const void* data, std::int32_t length);
    // Ends the request: afterwards sendHeader answers true and nothing more is written.
    void finish();

protected:
    ~CHTTPRequest() override;

private:
    enum HeaderState : std::int32_t { NotSerialized = 0, Sending = 1, Sent = 2, Finished = 3 };

    void serializeHeader();
    void discardHeader();

    String m_method;
    P<CURI> m_uri;
    P<IOutStream> m_outStream;
    String m_version;
    P<CValueList> m_headers;
    std::string m_headerBuffer;
    std::int32_t m_headerState = NotSerialized;
    std::int32_t m_headerSent = 0;
};

}  // namespace tolv::net
