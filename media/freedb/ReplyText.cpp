/*
 * Gives typed access to the raw bytes of a server reply and supplies the texts shown for failed
 * exchanges. The encoding is decided once, at construction, for the whole body, and toString
 * applies it to each piece. parseCode reads the status line and walkList steps through what
 * follows by means of lineAt. A ReplyText holds a view and no copy, so the buffer must outlive it
 * and the views it returns.
 */
#include "media/freedb/ReplyText.h"

#include <cstdio>

#include "foundation/core/CharEncoding.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/StringLocalizer.h"

namespace freedb {

namespace {

// One malformed sequence makes the whole body count as ISO-8859-1; an empty body counts as UTF-8.
bool isValidUTF8(std::string_view bytes) {
    const tolv::P<tolv::ICharEncoding>& utf8 = tolv::utf8Encoding();
    const auto* data = reinterpret_cast<const tolv::Byte*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int offset = 0;
    while (offset < size) {
        // ASCII runs need no decoding.
        if (data[offset] < 0x80) {
            ++offset;
            continue;
        }
        std::int32_t codePoint = 0;
        // The result is the offset behind the decoded character, negative for a malformed one. For
        // 61 C3 A9 the offset goes 0, 1, 3.
        offset = utf8->decodeStrict(codePoint, data, size, offset);
        if (offset < 0) return false;
    }
    return true;
}

}  // namespace

// A negative length would become a huge size in the cast, so it is taken as 0. m_utf8 is computed
// from m_bytes, so m_bytes must stay declared first.
ReplyText::ReplyText(const void* bytes, std::int32_t length)
    : m_bytes(static_cast<const char*>(bytes), static_cast<std::size_t>(length > 0 ? length : 0)),
      m_utf8(isValidUTF8(m_bytes)) {}

tolv::String ReplyText::toString(std::string_view piece) const {
    const int length = static_cast<int>(piece.size());
    // An empty view may carry a null pointer, which is kept from the string makers here.
    if (length == 0) return tolv::String::empty();
    return m_utf8 ? tolv::makeUTF8String(piece.data(), length)
                  : tolv::makeLatin1String(piece.data(), length);
}

std::int32_t ReplyText::parseCode() const {
    std::size_t digits = 0;
    while (digits < m_bytes.size() && m_bytes[digits] >= '0' && m_bytes[digits] <= '9') ++digits;
    if (digits == 0) return NoCode;
    // "210 rock" has three leading digits and gives 210. Leading blanks are not skipped, so " 210"
    // gives NoCode.
    return static_cast<std::int32_t>(tolv::parseDigitsPrefix(toString(m_bytes.substr(0, digits))));
}

ReplyText::Line ReplyText::lineAt(std::size_t position) const {
    const std::size_t lf = m_bytes.find('\n', position);
    // Without an LF the rest is taken as it stands, a final CR included.
    if (lf == std::string_view::npos) return {m_bytes.substr(position), m_bytes.size()};
    std::size_t end = lf;
    // The test against position keeps an empty line from looking at the byte in front of it. For
    // "ab\r\ncd" from 0, lf is 3, the text is "ab" and next is 4.
    if (end > position && m_bytes[end - 1] == '\r') --end;
    return {m_bytes.substr(position, end - position), lf + 1};
}

bool ReplyText::walkList(const std::function<bool(std::string_view line)>& parseLine) const {
    const std::size_t lf = m_bytes.find('\n');
    if (lf == std::string_view::npos) return false;
    std::size_t position = lf + 1;
    while (position < m_bytes.size()) {
        // A "." that is the very last byte, or that starts a longer line such as ".x", is no end
        // mark and goes to the parser.
        if (m_bytes[position] == '.' && position + 1 < m_bytes.size() &&
            (m_bytes[position + 1] == '\r' || m_bytes[position + 1] == '\n')) {
            return true;
        }
        const Line line = lineAt(position);
        if (!parseLine(line.text)) return false;
        position = line.next;
        while (position < m_bytes.size() &&
               (m_bytes[position] == '\r' || m_bytes[position] == '\n')) {
            ++position;
        }
    }
    // Running out of text counts as a complete list, with or without the end mark.
    return true;
}

tolv::String invalidReplyText() {
    return tolv::Translate("freedb.CFreeDBCommand.ServerInvalidReply",
                           "The server returned an invalid reply.");
}

tolv::String serverErrorText(std::int32_t code) {
    // The number is put in after translation, so a translation can place %CODE% where its grammar
    // needs it.
    return tolv::replaceAll(tolv::Translate("freedb.CFreeDBCommand.ServerErrorReply",
                                            "The server returned an error message (code %CODE%)."),
                            tolv::String("%CODE%"), tolv::intToString(code));
}

tolv::String timeoutText() {
    return tolv::Translate("freedb.CFreeDBCommand.Timeout",
                           "The internet music database server did not answer in time.");
}

tolv::String cancelledText() {
    return tolv::Translate("freedb.CFreeDBCommand.Cancelled", "The operation has been aborted");
}

tolv::String formatDiscId(std::int32_t id) {
    // Eight digits and the terminator. The unsigned cast prints a negative id as its 32-bit
    // pattern: -1 gives "ffffffff", 10 gives "0000000a".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return tolv::makeLatin1StringCopy(text);
}

void splitArtistTitle(const tolv::String& text, tolv::String& artist, tolv::String& title) {
    const tolv::StringPosition separator = text.find(" / ", tolv::StringPosition());
    if (separator.isEnd()) {
        artist = tolv::String::empty();
        title = text;
        return;
    }
    // "A / B / C" gives "A" and "B / C"; the 3 below is the separator's length. artist is assigned
    // while text is still needed, so the two must not be the same object.
    artist = text.substring(tolv::StringPosition(), separator);
    title = text.substring(text.advance(separator, 3), tolv::StringPosition::end());
}

}  // namespace freedb
