// Reads one HTTP/1.1 response (status line, header fields, body) from an input stream in steps:
// each call takes only what the stream offers at that moment and returns, so the caller drives
// the transfer by calling again until the header, then the body, is complete. Bodies come in the
// chunked coding or as plain bytes, sized by "Content-Length" or ending with the stream.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/core/String.h"
#include "foundation/platform/Stream.h"

namespace tolv {
class CValueList;
class IValueList;
}  // namespace tolv

namespace tolv::net {

class CHTTPResponse : public CObject {
public:
    // The header block may not grow past this many bytes: a server cannot make the reader hold
    // an unbounded header.
    static constexpr std::int32_t MaxHeaderSize = 64 * 1024;

    explicit CHTTPResponse(P<IInStream> stream);

    // Reads once and parses while the header is incomplete; true once it is complete. A
    // response of the wrong format raises CParseError, a stream that ends before the blank
    // line after the header CEndOfStreamError.
    bool receiveHeader();
    // Delivers body bytes into the destination, the header first being received as far as
    // possible; 0 until the header is complete. Fewer bytes than asked come when no more are
    // available at the moment or the body has ended (see isBodyComplete). A body cut short by
    // the end of the stream raises CEndOfStreamError, a bad chunk line CParseError; bytes
    // delivered in the same call are returned first and the error comes with the next call.
    std::int32_t readBody(void* destination, std::int32_t length);

    bool isHeaderComplete() const { return m_headerState == HeaderComplete; }
    bool isBodyComplete() const { return m_bodyComplete; }

    // Meaningful once the header is complete.
    std::int32_t getStatusCode() const { return m_statusCode; }
    String getVersion() const { return m_version; }
    String getReasonPhrase() const { return m_reasonPhrase; }
    // Names compare without case. A name given twice holds both values joined by ",", a field
    // continued on further lines holds its lines joined by CR LF.
    const IValueList& getHeaders() const;

protected:
    ~CHTTPResponse() override;

private:
    enum HeaderState : std::int32_t { CollectingHeader = 0, HeaderComplete = 1 };
    enum class ChunkLine { Ready, Wait, Last, Truncated, Illegal };

    void growBuffer();
    void parseHeader();
    void parseStatusLine(std::string_view line);
    void parseHeaderFields(std::string_view fields);
    void parseFraming();
    ChunkLine readChunkSizeLine();
    [[noreturn]] void throwEndOfStream() const;

    P<IInStream> m_inStream;
    std::int32_t m_headerState = CollectingHeader;
    // Receives the header; afterwards it holds body bytes that came with the header or with a
    // chunk-size line (the last m_pending of the m_filled bytes).
    std::vector<Byte> m_buffer;
    std::int32_t m_capacity;
    std::int32_t m_filled = 0;
    std::int32_t m_pending = 0;
    // How far the received bytes have been searched for the end of the header.
    std::int32_t m_scanned = 0;
    bool m_bodyComplete = false;
    bool m_chunked = false;
    std::uint64_t m_chunkRemaining = 0;
    // The body bytes that "Content-Length" still announces; -1 when the body ends with the
    // stream.
    std::int64_t m_contentRemaining = -1;
    String m_version;
    std::int32_t m_statusCode = 0;
    String m_reasonPhrase;
    P<CValueList> m_headers;
    bool m_firstChunk = true;
};

}  // namespace tolv::net
