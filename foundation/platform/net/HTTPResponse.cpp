#include "foundation/platform/net/HTTPResponse.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/core/ValueList.h"
#include "foundation/platform/StreamErrors.h"

namespace tolv::net {

namespace {

constexpr std::int32_t BufferStep = 1024;
// A chunk-size line is read ahead in requests of at most this many bytes at first, so that little
// of the following chunk's data has to be copied through the buffer; a longer line (one with an
// extension) doubles the request until its end is in.
constexpr std::int32_t ChunkLineReadAhead = 12;
// Bytes a chunk-size line may hold before its CR LF: room for any size and a real extension,
// while a peer that never ends the line is stopped.
constexpr std::int32_t MaxChunkLineBytes = 4096;

[[noreturn]] void throwIllegalResponse() {
    throw CParseError(Translate("tolv.net.CHTTPResponse.IllegalResponse",
                                "The response received from the HTTP server does not have the "
                                "expected format."));
}

String latin1Text(std::string_view bytes) {
    return makeLatin1String(bytes.data(), static_cast<int>(bytes.size()));
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(Byte c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal digits only, and a value that fits: anything else leaves the body's end unknown.
std::int64_t parseContentLength(const String& text) {
    const int length = text->getLength();
    if (length == 0) throwIllegalResponse();
    std::int64_t value = 0;
    StringPosition position;
    for (int i = 0; i < length; ++i) {
        const std::int32_t c = text->nextChar(position);
        if (c < '0' || c > '9') throwIllegalResponse();
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) {
            throwIllegalResponse();
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

CHTTPResponse::CHTTPResponse(P<IInStream> stream)
    : m_inStream(std::move(stream)),
      m_buffer(BufferStep),
      m_capacity(BufferStep),
      m_version(String::empty()),
      m_reasonPhrase(String::empty()),
      m_headers(newObject<CValueList>(false)) {}

CHTTPResponse::~CHTTPResponse() = default;

const IValueList& CHTTPResponse::getHeaders() const {
    return *m_headers;
}

void CHTTPResponse::throwEndOfStream() const {
    throw CEndOfStreamError(PFrail<IURI>(m_inStream->getURI()));
}

void CHTTPResponse::growBuffer() {
    if (m_capacity >= MaxHeaderSize) throwIllegalResponse();
    m_capacity += BufferStep;
    m_buffer.resize(static_cast<std::size_t>(m_capacity));
}

bool CHTTPResponse::receiveHeader() {
    if (m_headerState == CollectingHeader) {
        if (m_filled == m_capacity) growBuffer();
        m_filled += m_inStream->readSome(m_buffer.data() + m_filled, m_capacity - m_filled);
        parseHeader();
        if (m_headerState == CollectingHeader) {
            if (m_filled >= MaxHeaderSize) throwIllegalResponse();
            if (m_inStream->isEndOfStream()) throwEndOfStream();
        }
    }
    return m_headerState == HeaderComplete;
}

void CHTTPResponse::parseHeader() {
    const std::string_view received(reinterpret_cast<const char*>(m_buffer.data()),
                                    static_cast<std::size_t>(m_filled));
    // Only the newly received bytes, with the three before them, can complete the blank line.
    const auto end = received.find("\r\n\r\n", m_scanned >= 3 ? m_scanned - 3 : 0);
    const auto headerEnd = end == std::string_view::npos ? received.size() : end;
    // A zero byte cannot be part of a header; the header text is not allowed to hide one.
    const auto nulFrom = static_cast<std::size_t>(m_scanned);
    if (headerEnd > nulFrom && received.find('\0', nulFrom) < headerEnd) throwIllegalResponse();
    m_scanned = m_filled;
    if (end == std::string_view::npos) return;

    const std::string_view header = received.substr(0, end + 4);
    m_pending = m_filled - static_cast<std::int32_t>(header.size());
    const auto statusEnd = header.find("\r\n");
    parseStatusLine(header.substr(0, statusEnd));
    parseHeaderFields(header.substr(statusEnd + 2));
    parseFraming();
    m_headerState = HeaderComplete;
}

void CHTTPResponse::parseStatusLine(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos) throwIllegalResponse();
    m_version = latin1Text(line.substr(0, space));
    const std::string_view rest = line.substr(space + 1);
    // The number parser reads an optional sign and the digits, and raises its own error when
    // no digit follows; a number too large for the status is a malformed response.
    const std::size_t digitsAt = !rest.empty() && (rest[0] == '+' || rest[0] == '-') ? 1 : 0;
    const bool hasDigit = rest.size() > digitsAt && isDigit(rest[digitsAt]);
    std::int32_t used = 0;
    try {
        m_statusCode = parseIntPrefix(latin1Text(rest), &used);
    } catch (const CParseError&) {
        if (hasDigit) throwIllegalResponse();
        throw;
    }
    const auto behind = static_cast<std::size_t>(used);
    if (behind == rest.size()) {
        m_reasonPhrase = String::empty();
    } else if (rest[behind] == ' ') {
        m_reasonPhrase = latin1Text(rest.substr(behind + 1));
    } else {
        throwIllegalResponse();
    }
}

void CHTTPResponse::parseHeaderFields(std::string_view fields) {
    String current = String::empty();
    for (std::size_t start = 0;;) {
        const auto lineEnd = fields.find("\r\n", start);
        const std::string_view line = fields.substr(start, lineEnd - start);
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            // A continuation keeps its line break in the stored value.
            const String old = m_headers->getString(current, String::empty());
            m_headers->setString(current, old + "\r\n" + latin1Text(trimmed(line)));
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            const String name = latin1Text(trimmed(line.substr(0, colon)));
            String value = latin1Text(trimmed(line.substr(colon + 1)));
            const String old = m_headers->getString(name, String());
            if (!old->isNull()) value = old + "," + value;
            m_headers->setString(name, value);
            current = name;
        }
        if (lineEnd == std::string_view::npos) break;
        start = lineEnd + 2;
    }
}

void CHTTPResponse::parseFraming() {
    // Without a transfer coding the coding is "identity". Only the whole value "chunked" selects
    // the chunked coding; a list of codings does not. Any coding overrides the length: such a
    // body ends with its coding or with the stream.
    const String coding = m_headers->getString("transfer-encoding", String());
    if (!coding->isNull()) {
        m_chunked = coding->equalsIgnoreCase("chunked", 0, -1);
        return;
    }
    const String length = m_headers->getString("content-length", String());
    if (length->isNull()) return;
    m_contentRemaining = parseContentLength(length);
    if (m_contentRemaining == 0) m_bodyComplete = true;
}

std::int32_t CHTTPResponse::readBody(void* destination, std::int32_t length) {
    if (!receiveHeader() || length <= 0 || m_bodyComplete) return 0;
    auto* out = static_cast<Byte*>(destination);
    std::int32_t total = 0;
    while (length > 0) {
        std::int32_t step = length;
        if (m_chunked) {
            step = static_cast<std::int32_t>(std::min<std::uint64_t>(step, m_chunkRemaining));
        }
        if (m_contentRemaining >= 0) {
            step = static_cast<std::int32_t>(std::min<std::int64_t>(step, m_contentRemaining));
        }
        if (step > 0) {
            std::int32_t got;
            if (m_pending > 0) {
                step = std::min(step, m_pending);
                std::memcpy(out, m_buffer.data() + (m_filled - m_pending), step);
                m_pending -= step;
                got = step;
            } else {
                got = m_inStream->readSome(out, step);
            }
            out += got;
            total += got;
            length -= got;
            if (m_chunked) m_chunkRemaining -= got;
            if (m_contentRemaining >= 0) {
                m_contentRemaining -= got;
                if (m_contentRemaining == 0) {
                    m_bodyComplete = true;
                    return total;
                }
            }
            if (got < step) {
                if (m_inStream->isEndOfStream()) {
                    // Only a body without a length of its own ends with the stream; any other
                    // is cut short. The error waits for a call that has delivered nothing.
                    if (m_chunked || m_contentRemaining > 0) {
                        if (total > 0) return total;
                        throwEndOfStream();
                    }
                    m_bodyComplete = true;
                }
                return total;
            }
        }
        if (m_chunked && m_chunkRemaining == 0) {
            const ChunkLine line = readChunkSizeLine();
            if (line == ChunkLine::Ready) continue;
            if (line == ChunkLine::Wait || line == ChunkLine::Last) return total;
            // The next call meets the same bytes again and raises the error then.
            if (total > 0) return total;
            if (line == ChunkLine::Truncated) throwEndOfStream();
            throwIllegalResponse();
        }
    }
    return total;
}

CHTTPResponse::ChunkLine CHTTPResponse::readChunkSizeLine() {
    // Every chunk but the first follows the CR LF that ends the previous chunk's data.
    const std::int32_t leadIn = m_firstChunk ? 0 : 2;
    const auto incomplete = [this] {
        return m_inStream->isEndOfStream() ? ChunkLine::Truncated : ChunkLine::Wait;
    };
    std::int32_t scanned = leadIn;
    std::int32_t lineEnd = -1;
    for (std::int32_t request = ChunkLineReadAhead; lineEnd < 0;
         request = std::min(request * 2, MaxChunkLineBytes + 4)) {
        const Byte* line = m_buffer.data() + (m_filled - m_pending);
        if (m_pending >= 2 && leadIn == 2 && (line[0] != '\r' || line[1] != '\n'))
            return ChunkLine::Illegal;
        for (; scanned + 1 < m_pending; ++scanned) {
            if (line[scanned] == '\r' && line[scanned + 1] == '\n') {
                lineEnd = scanned;
                break;
            }
        }
        if (lineEnd >= 0) break;
        // Past the longest line and its CR without the line's end: too long, whatever follows.
        if (m_pending - leadIn >= MaxChunkLineBytes + 2) return ChunkLine::Illegal;
        // Keep only the pending bytes, at the front, and ask for more of the line.
        std::memmove(m_buffer.data(), line, static_cast<std::size_t>(m_pending));
        m_filled = m_pending;
        const std::int32_t wanted = std::max(request - m_pending, 1);
        if (m_buffer.size() < static_cast<std::size_t>(m_filled + wanted))
            m_buffer.resize(static_cast<std::size_t>(m_filled + wanted));
        const std::int32_t got = m_inStream->readSome(m_buffer.data() + m_filled, wanted);
        m_filled += got;
        m_pending += got;
        if (got == 0) return incomplete();
    }
    const Byte* line = m_buffer.data() + (m_filled - m_pending);
    if (lineEnd - leadIn > MaxChunkLineBytes) return ChunkLine::Illegal;

    // Hexadecimal digits (leading zeros allowed) give the size; optional blanks and a ";" may
    // follow, after which the extension is ignored. A line without a digit names no size:
    // reading it as the last chunk would pass a cut-off body as complete.
    std::uint64_t size = 0;
    std::int32_t i = leadIn;
    for (; i < lineEnd; ++i) {
        const int digit = hexValue(line[i]);
        if (digit < 0) break;
        if (size > (std::numeric_limits<std::uint64_t>::max() >> 4)) return ChunkLine::Illegal;
        size = size * 16 + static_cast<std::uint64_t>(digit);
    }
    if (i == leadIn) return ChunkLine::Illegal;
    while (i < lineEnd && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i < lineEnd && line[i] != ';') return ChunkLine::Illegal;
    m_pending -= lineEnd + 2;
    m_chunkRemaining = size;
    m_firstChunk = false;
    if (size == 0) {
        // The trailer after the last chunk is neither read nor interpreted.
        m_bodyComplete = true;
        return ChunkLine::Last;
    }
    return ChunkLine::Ready;
}

}  // namespace tolv::net
