// Reads arbitrary bytes as an HTTP response through a stream that offers them
// in random portions (empty ones included) while the caller asks for random
// body lengths, and checks the outcome against a plain decoder of the whole
// input written here: the same error or the same status line, fields and body,
// whatever the portions. A run of calls that moves nothing is a hang.
//
// Input: byte 0 seeds the portions and body lengths; bit 0 of byte 1 makes the
// stream report its end with the last byte instead of after a read that finds
// nothing; the rest is the response.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Enum.h"
#include "foundation/core/Exception.h"
#include "foundation/core/ValueList.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/net/HTTPResponse.h"
#include "fuzz/FuzzCheck.h"
#include "tests/foundation/platform/ScriptedStream.h"

namespace {

using namespace tolv;

constexpr fuzzcheck::Checker check("HTTP response");

// BadInteger is kept apart from Illegal because a status without digits fails with a message of
// its own, which stepwise() recognises.
enum class Kind { Complete, Illegal, BadInteger, EndOfStream };

// Filled once by reference() and once by stepwise(), then compared member by member. After a
// failure it keeps what was read up to then, so a cut-off body still holds its first bytes.
struct Decoded {
    Kind kind = Kind::Complete;
    bool headerComplete = false;
    std::int32_t status = 0;
    std::string version;
    std::string reason;
    std::map<std::string, std::string> fields;  // by lower-case name
    std::string body;
};

// ---- The reference: the whole response at once, step by step as the rules
// read. ----

constexpr std::size_t HeaderLimit = 65536;

// Adds 32 to A-Z and to the Latin-1 capitals, so 0xC9 becomes 0xE9. 0xD7 lies in that range but is
// the multiplication sign, which has no lower case.
std::string lowerLatin1(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = char(u + 32);
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone must return here: substr() throws when its start is npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each step answers the failure it finds, or nothing when the response may go on.
using Failure = std::optional<Kind>;

// Splits at the first space, then reads a signed number and the reason: "HTTP/1.1 404 Not Found"
// gives "HTTP/1.1", 404 and "Not Found". The version is not checked.
Failure parseStatusLine(std::string_view line, Decoded& out) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return Kind::Illegal;
    out.version = std::string(line.substr(0, space));
    const std::string_view rest = line.substr(space + 1);
    const bool negative = !rest.empty() && rest[0] == '-';
    std::size_t i = !rest.empty() && (rest[0] == '-' || rest[0] == '+') ? 1 : 0;
    const std::size_t digits = i;
    std::uint64_t value = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
        value = value * 10 + std::uint64_t(rest[i] - '0');
        // Tested after every digit, so the 64-bit value cannot wrap. The negative limit is one
        // higher: "-2147483648" passes, "2147483648" does not.
        if (value > (negative ? 0x80000000u : 0x7FFFFFFFu)) return Kind::Illegal;
    }
    // Reached for "abc", a lone sign or nothing after the space. Too large a number has already
    // returned Illegal above.
    if (i == digits) return Kind::BadInteger;
    // Negated in 64 bits, since 0x80000000 has no positive 32-bit counterpart.
    out.status = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value)
                                                    : static_cast<std::int64_t>(value));
    if (i < rest.size() && rest[i] != ' ') return Kind::Illegal;
    // Drops just the one space after the number, so a second space stays in the reason. A line
    // that ends at the number leaves the reason empty.
    if (i < rest.size()) out.reason = std::string(rest.substr(i + 1));
    return std::nullopt;
}

// Takes the text after the status line, closing blank line included. Empty lines hold no colon and
// add nothing, and neither does any other line without one.
void parseFields(std::string_view text, Decoded& out) {
    std::string current;
    for (std::size_t start = 0;;) {
        const auto end = text.find("\r\n", start);
        const std::string_view line = text.substr(start, end - start);
        // Tested before the colon, so " x:y" continues the last field instead of starting one. The
        // line break stays in the value: "A: b" followed by "  c" gives "b\r\nc". Before the first
        // field, the text lands under the empty name.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            std::string& value = out.fields[current];
            value = value + "\r\n" + std::string(trimmed(line));
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            current = lowerLatin1(trimmed(line.substr(0, colon)));
            const std::string value(trimmed(line.substr(colon + 1)));
            const auto it = out.fields.find(current);
            if (it == out.fields.end()) {
                out.fields[current] = value;
            } else {
                // Repeated fields join in order, whatever their case: "A: 1" and "a: 2" give
                // "1,2". Two Content-Length lines of 5 thus become "5,5", which parseLength()
                // refuses.
                it->second += "," + value;
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
}

// The body length that "Content-Length" gives: -1 without one.
Failure parseLength(const Decoded& out, std::int64_t& length) {
    length = -1;
    const auto it = out.fields.find("content-length");
    if (it == out.fields.end()) return std::nullopt;
    // A field that is present but empty is an error, unlike a missing one, which leaves the length
    // at -1.
    if (it->second.empty()) return Kind::Illegal;
    std::uint64_t value = 0;
    for (char c : it->second) {
        if (c < '0' || c > '9') return Kind::Illegal;
        const auto digit = std::uint64_t(c - '0');
        // Tested before multiplying, so value * 10 + digit never passes the largest signed 64-bit
        // number: 9223372036854775807 is accepted, and the same number ending in 8 is refused.
        if (value > (0x7FFFFFFFFFFFFFFFull - digit) / 10) return Kind::Illegal;
        value = value * 10 + digit;
    }
    length = static_cast<std::int64_t>(value);
    return std::nullopt;
}

// Starts at p, the first body byte, and takes a size line and its data in each round.
// "4\r\nWiki\r\n0\r\n" gives "Wiki".
Failure decodeChunks(std::string_view data, std::size_t p, Decoded& out) {
    // A chunk-size line holds at most this many bytes before its CR LF.
    constexpr std::size_t MaxLine = 4096;
    const std::size_t size = data.size();
    for (bool first = true;; first = false) {
        // From the second round on, the CR LF that closes the previous chunk's data comes before
        // the size line.
        const std::size_t leadIn = first ? 0 : 2;
        if (size - p < leadIn) return Kind::EndOfStream;
        if (leadIn == 2 && data.substr(p, 2) != "\r\n") return Kind::Illegal;
        const std::size_t start = p + leadIn;
        const std::size_t end = data.find("\r\n", start);
        if (end == std::string_view::npos) {
            // With 4098 bytes or more and no CR LF, even the longest allowed line would have
            // ended, so the line is too long. With fewer, its end may just be missing.
            return size - start >= MaxLine + 2 ? Kind::Illegal : Kind::EndOfStream;
        }
        if (end - start > MaxLine) return Kind::Illegal;
        // Hex digits, leading zeros allowed, a size within 64 bits; blanks and an extension
        // after ";" may follow.
        std::uint64_t chunk = 0;
        std::size_t i = start;
        for (; i < end && hexValue(data[i]) >= 0; ++i) {
            // Another digit shifts the size by four bits, so its top four must still be clear.
            // Sixteen "F" digits pass, a seventeenth fails, and leading zeros never count.
            if (chunk > (~std::uint64_t(0) >> 4)) return Kind::Illegal;
            chunk = chunk * 16 + static_cast<std::uint64_t>(hexValue(data[i]));
        }
        if (i == start) return Kind::Illegal;
        while (i < end && (data[i] == ' ' || data[i] == '\t')) ++i;
        if (i < end && data[i] != ';') return Kind::Illegal;
        p = end + 2;
        // The zero chunk ends the body at once; whatever follows its line, trailer fields
        // included, is not looked at.
        if (chunk == 0) return std::nullopt;
        const std::string_view piece = data.substr(p, static_cast<std::size_t>(std::min<std::uint64_t>(chunk, size - p)));
        // Added before the length test, so a chunk cut short still leaves its bytes in the body
        // for the comparison.
        out.body += piece;
        if (piece.size() < chunk) return Kind::EndOfStream;
        p += static_cast<std::size_t>(chunk);
    }
}

Failure decodeResponse(std::string_view data, Decoded& out) {
    const auto blank = data.find("\r\n\r\n");
    // The limit counts the blank line too. If that line ends beyond the limit, the data is longer
    // than the limit as well, so the answer below is Illegal.
    if (blank == std::string_view::npos || blank + 4 > HeaderLimit) {
        // A NUL within the limit makes the header illegal even though its end has not come;
        // otherwise a short input is merely cut off.
        const bool zero = data.substr(0, HeaderLimit).find('\0') != std::string_view::npos;
        return zero || data.size() >= HeaderLimit ? Kind::Illegal : Kind::EndOfStream;
    }
    if (data.substr(0, blank).find('\0') != std::string_view::npos) return Kind::Illegal;
    const std::string_view header = data.substr(0, blank + 4);
    const auto statusEnd = header.find("\r\n");
    if (Failure failure = parseStatusLine(header.substr(0, statusEnd), out)) return failure;
    parseFields(header.substr(statusEnd + 2), out);

    const auto coding = out.fields.find("transfer-encoding");
    std::int64_t length = -1;
    // Content-Length is read only when there is no Transfer-Encoding, so a malformed length beside
    // one does no harm. A coding other than exactly "chunked" leaves the length at -1, and the
    // body runs to the end of the data.
    if (coding == out.fields.end()) {
        if (Failure failure = parseLength(out, length)) return failure;
    }
    // Set only after the length has parsed, so a bad Content-Length counts as a failure of the
    // header.
    out.headerComplete = true;
    const std::size_t p = blank + 4;
    if (coding != out.fields.end() && lowerLatin1(coding->second) == "chunked") {
        return decodeChunks(data, p, out);
    }
    if (length < 0) {
        out.body = std::string(data.substr(p));
        return std::nullopt;
    }
    // substr() stops at the end of the data, so a short body keeps what there is before the
    // failure. Bytes beyond the length are ignored.
    out.body = std::string(data.substr(p, static_cast<std::size_t>(length)));
    if (out.body.size() < static_cast<std::size_t>(length)) return Kind::EndOfStream;
    return std::nullopt;
}

Decoded reference(std::string_view data) {
    Decoded out;
    if (Failure failure = decodeResponse(data, out)) out.kind = *failure;
    return out;
}

// ---- The response reader driven in random steps. ----

struct Random {
    // Must not be zero: the shifts and XORs would then give zero for ever.
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Gives the text back as one byte per character, comparable with the raw input. The length is
// passed along, so no terminator is needed.
std::string bytesOf(const String& text) {
    const String latin1 = toLatin1StringUnterminated(text);
    return std::string(reinterpret_cast<const char*>(latin1->getData()),
                       static_cast<std::size_t>(latin1->getLength()));
}

// Draws the portions first and the body lengths later from the same generator, then runs the
// reader to its end or its error and records what it gave.
Decoded stepwise(std::string_view data, Random& random, bool endWithLastByte) {
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 32; ++i) {
        // The remainder by 8 picks the kind of step and the quotient its size: one in eight is
        // empty, half are 1 to 16 bytes, a quarter 1 to 300, and one in eight is 65536.
        const std::uint32_t r = random.next();
        switch (r % 8) {
            case 0:
                steps.push_back(0);
                break;
            case 1:
            case 2:
            case 3:
            case 4:
                steps.push_back(std::int32_t(1 + r / 8 % 16));
                break;
            case 5:
            case 6:
                steps.push_back(std::int32_t(1 + r / 8 % 300));
                break;
            default:
                steps.push_back(65536);
                break;
        }
    }
    // At least one portion must hold bytes; 32 empty ones would look like a hang whatever the
    // reader does.
    steps[0] = steps[0] == 0 ? 1 : steps[0];
    P<scripted::CScriptedInStream> stream = newObject<scripted::CScriptedInStream>(
        scripted::CScriptedInStream::Borrowed{}, data, steps,
        endWithLastByte ? scripted::EndReport::WithLastByte : scripted::EndReport::AfterEmptyRead);
    P<net::CHTTPResponse> response = newObject<net::CHTTPResponse>(stream);

    Decoded out;
    std::vector<char> buffer(70000);
    // Every call either moves the stream, delivers bytes or completes; at most 31
    // empty portions come in a row, and a chunk-size line takes a few reads.
    int idle = 0;
    // Either sign of progress is enough: reading the header moves the stream without delivering
    // anything, and body bytes may come from what was read earlier.
    const auto progress = [&](std::int64_t before, std::size_t delivered) {
        idle = stream->getPosition() != before || delivered > 0 ? 0 : idle + 1;
        check(idle < 200, "no progress: the reader hangs");
    };
    try {
        for (;;) {
            const std::int64_t before = stream->getPosition();
            // Leaves before the progress test, as the call that completes the header need not move
            // the stream.
            if (response->receiveHeader()) break;
            progress(before, 0);
        }
        out.headerComplete = true;
        out.status = response->getStatusCode();
        out.version = bytesOf(response->getVersion());
        out.reason = bytesOf(response->getReasonPhrase());
        const IValueList& headers = response->getHeaders();
        for (P<IConstEnum> names = headers.getNameEnum(); names->hasMore();) {
            const String name(nextString(names));
            // Stored under the lower-case name as in parseFields(), so the two maps compare equal
            // whatever case the reader keeps.
            out.fields[lowerLatin1(bytesOf(name))] = bytesOf(headers.getString(name, String()));
        }
        while (!response->isBodyComplete()) {
            const std::uint32_t r = random.next();
            // Never zero, so a count of 0 means that no bytes came, not that none were asked for.
            // The largest request fits the buffer.
            const auto length = static_cast<std::int32_t>(r % 4 == 0 ? 65536 : 1 + r / 4 % 64);
            const std::int64_t before = stream->getPosition();
            const std::int32_t n = response->readBody(buffer.data(), length);
            check(n >= 0 && n <= length, "readBody count out of range");
            out.body.append(buffer.data(), static_cast<std::size_t>(n));
            progress(before, static_cast<std::size_t>(n));
        }
        // Once the body is complete, a further read must return 0 and must not throw, as an error
        // here would change the recorded outcome.
        check(response->readBody(buffer.data(), 16) == 0, "bytes after the end of the body");
    } catch (const CEndOfStreamError&) {
        out.kind = Kind::EndOfStream;
    } catch (const CParseError& error) {
        // Both failures arrive as the same exception type, so the message tells them apart.
        // Rewording it in the reader means changing it here too.
        out.kind = bytesOf(error.getMessage()) == "Error parsing integer." ? Kind::BadInteger
                                                                           : Kind::Illegal;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Equal input gives equal steps, so a finding can be repeated. The seed is never zero: the low
    // 24 bits of the product reach at most 255 * 0x193 = 102765, below those of the first
    // constant.
    Random random{0x9E3779B9u ^ (std::uint32_t(data[0]) * 0x01000193u)};
    const bool endWithLastByte = (data[1] & 1) != 0;
    // Only a view, which the stream borrows in turn; the input outlives both within this call.
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const Decoded expected = reference(bytes);
    const Decoded actual = stepwise(bytes, random, endWithLastByte);
    check(actual.kind == expected.kind, "outcome differs from the reference");
    check(actual.headerComplete == expected.headerComplete, "header completion differs");
    // The reference may have filled in the status before the header failed, while stepwise()
    // copies nothing until the header is complete, so the rest is comparable only from there on.
    if (!expected.headerComplete) return 0;
    check(actual.status == expected.status, "status differs");
    check(actual.version == expected.version, "version differs");
    check(actual.reason == expected.reason, "reason differs");
    check(actual.fields == expected.fields, "fields differ");
    // Also compared when both ended in an error: the bytes delivered before it must be the same,
    // whatever the portions.
    check(actual.body == expected.body, "body differs");
    return 0;
}
