#include "foundation/core/URIEscaping.h"

#include <array>
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/TextView.h"

namespace tolv {

namespace {

const char HexDigits[] = "0123456789abcdef";

// Eight bytes at a time: every URI is laid out through this test.
bool isAscii(const Byte* data, int size) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    int i = 0;
    std::uint64_t high = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        high |= word;
    }
    for (; i < size; ++i) high |= data[i];
    return (high & HighBits) == 0;
}

// Every encoding of the library stores an ASCII character as one code unit that is never part of
// another character, so a search for one ASCII character needs no decoding. Answers true when
// the text may hold it (always for an encoding this does not know).
template <class Unit>
bool containsUnit(const Byte* data, int size, char c) {
    for (int i = 0; i + static_cast<int>(sizeof(Unit)) <= size; i += sizeof(Unit)) {
        Unit unit;
        std::memcpy(&unit, data + i, sizeof unit);
        if (unit == static_cast<Unit>(c)) return true;
    }
    return false;
}

bool mayContainAscii(const IString& text, char c) {
    const Byte* data = text.getData();
    const int size = text.getByteSize();
    switch (text.getEncodingId()) {
        case EncodingLatin1:
        case EncodingUTF8:
        case EncodingCodePage:
            return size > 0 && std::memchr(data, c, static_cast<std::size_t>(size)) != nullptr;
        case EncodingUTF16:
            return containsUnit<char16_t>(data, size, c);
        case EncodingUTF32:
            return containsUnit<char32_t>(data, size, c);
        default:
            return true;
    }
}

// The index of the first '%' at or after `from`, or n.
int findPercent(const Byte* s, int from, int n) {
    if (from >= n) return n;
    const void* hit = std::memchr(s + from, '%', static_cast<std::size_t>(n - from));
    return hit ? static_cast<int>(static_cast<const Byte*>(hit) - s) : n;
}

int findPercent(const char32_t* s, int from, int n) {
    while (from < n && s[from] != U'%') ++from;
    return from;
}

int hexDigitValue(char32_t c) {
    if (c - U'0' <= 9) return static_cast<int>(c - U'0');
    if (c - U'a' <= 5) return static_cast<int>(c - U'a' + 10);
    if (c - U'A' <= 5) return static_cast<int>(c - U'A' + 10);
    return -1;
}

// The byte of the escape that starts at character i, or -1 when no complete escape starts there.
template <class Ch>
int escapedByte(const Ch* s, int n, int i) {
    if (i + 2 >= n || s[i] != '%') return -1;
    const int high = hexDigitValue(s[i + 1]);
    const int low = hexDigitValue(s[i + 2]);
    if (high < 0 || low < 0) return -1;
    return high * 16 + low;
}

// The character that the escape at i stands for, and how many characters of the text it takes
// (0 when no escape starts at i). A lead byte of a UTF-8 sequence takes its following bytes from
// the escapes right after it; anything short of a valid sequence leaves the byte as Latin-1.
template <class Ch>
int decodeEscapeAt(const Ch* s, int n, int i, std::int32_t& character) {
    const int byte = escapedByte(s, n, i);
    if (byte < 0) return 0;
    character = byte;
    if (byte < 0xC0 || byte > 0xF7) return 3;
    const int needed = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    Byte bytes[4] = {static_cast<Byte>(byte)};
    int have = 1;
    while (have < needed) {
        const int next = escapedByte(s, n, i + 3 * have);
        if (next < 0) return 3;
        bytes[have++] = static_cast<Byte>(next);
    }
    std::int32_t decoded = 0;
    if (CUTF8CharEncoding::decodeUTF8(decoded, bytes, needed, 0) != needed) return 3;
    character = decoded;
    return 3 * needed;
}

// The output of a pass that usually changes nothing: it copies the input only from the first
// change on, so an unchanged text costs no allocation.
template <class Out, class Ch>
class LazyOutput {
public:
    LazyOutput(const Ch* input, int size) : m_input(input), m_size(size) {}

    // Called before the first change at input index i.
    void beginAt(int i) {
        if (m_active) return;
        m_active = true;
        // Room for the whole input and a few escapes, so that the output rarely grows.
        m_out.reserve(static_cast<std::size_t>(m_size) + 16);
        m_out.assign(m_input, m_input + i);
    }
    void keep(Ch c) {
        if (m_active) m_out.push_back(static_cast<Out>(c));
    }
    void put(Out c) { m_out.push_back(c); }
    bool changed() const { return m_active; }
    const std::vector<Out>& chars() const { return m_out; }

private:
    const Ch* m_input;
    int m_size;
    std::vector<Out> m_out;
    bool m_active = false;
};

// Code points 1-32, 34-38, 43, 44, 47, 58-64, 91-94, 96, 123-125 and 127.
constexpr std::array<bool, 128> EscapableTable = [] {
    std::array<bool, 128> table{};
    auto mark = [&](int from, int to) {
        for (int c = from; c <= to; ++c) table[static_cast<std::size_t>(c)] = true;
    };
    mark(1, 32);
    mark(34, 38);
    mark(43, 44);
    mark(47, 47);
    mark(58, 64);
    mark(91, 94);
    mark(96, 96);
    mark(123, 125);
    mark(127, 127);
    return table;
}();

template <class Out, class Ch>
void putEscape(LazyOutput<Out, Ch>& out, unsigned byte) {
    out.put('%');
    out.put(static_cast<Out>(HexDigits[byte >> 4]));
    out.put(static_cast<Out>(HexDigits[byte & 0xF]));
}

}  // namespace

namespace detail {

Component escapedOrNull(const IString& text, const char* allowed) {
    std::array<bool, 128> escape = EscapableTable;
    for (const char* a = allowed; a && *a; ++a) {
        const auto c = static_cast<unsigned char>(*a);
        if (c < 128) escape[c] = false;
    }
    const URIText chars(text);
    return chars.visit([&](const auto* s, int n) -> Component {
        using Ch = std::remove_cv_t<std::remove_pointer_t<decltype(s)>>;
        LazyOutput<Ch, Ch> out(s, n);
        for (int i = 0; i < n; ++i) {
            const char32_t c = s[i];
            if (c < 128 && escape[c]) {
                out.beginAt(i);
                putEscape(out, static_cast<unsigned>(c));
            } else {
                out.keep(s[i]);
            }
        }
        if (!out.changed()) return chars.replacement();
        return makeURIString(out.chars().data(), static_cast<int>(out.chars().size()));
    });
}

Component decodedOrNull(const IString& text, std::int32_t minimum) {
    if (!mayContainAscii(text, '%')) return Component();
    const URIText chars(text);
    Component changed = decodedOrNull(chars, minimum);
    return changed ? changed : chars.replacement();
}

namespace {

template <class Ch>
Component decodedCharsOrNull(const Ch* s, int n, std::int32_t minimum) {
    LazyOutput<char32_t, Ch> out(s, n);
    // Nothing before the first '%' can change.
    for (int i = findPercent(s, 0, n); i < n;) {
        if (s[i] != '%') {
            out.keep(s[i++]);
            continue;
        }
        std::int32_t character = 0;
        const int span = decodeEscapeAt(s, n, i, character);
        if (span > 0 && character >= minimum) {
            out.beginAt(i);
            out.put(static_cast<char32_t>(character));
            i += span;
        } else {
            out.keep(s[i++]);
        }
    }
    if (!out.changed()) return Component();
    return makeURIString(out.chars().data(), static_cast<int>(out.chars().size()));
}

}  // namespace

Component decodedOrNull(const URIText& chars, std::int32_t minimum) {
    return chars.visit(
        [&](const auto* s, int n) -> Component { return decodedCharsOrNull(s, n, minimum); });
}

Component decodedOrNull(const Byte* latin1, int count, std::int32_t minimum) {
    return decodedCharsOrNull(latin1, count, minimum);
}

Component asciiEscapedOrNull(const IString& text) {
    const URIText chars(text);
    return chars.visit([&](const auto* s, int n) -> Component {
        using Ch = std::remove_cv_t<std::remove_pointer_t<decltype(s)>>;
        LazyOutput<Byte, Ch> out(s, n);
        for (int i = 0; i < n; ++i) {
            const char32_t c = s[i];
            if (c < 128) {
                out.keep(s[i]);
                continue;
            }
            out.beginAt(i);
            Byte bytes[4];
            const int size =
                CUTF8CharEncoding::encodeUTF8(static_cast<std::int32_t>(c), bytes, 4, 0);
            for (int k = 0; k < size; ++k) putEscape(out, bytes[k]);
        }
        if (!out.changed()) return chars.replacement();
        return makeURIString(out.chars().data(), static_cast<int>(out.chars().size()));
    });
}

}  // namespace detail

namespace {

// A changed text, or the text itself when the change answered null.
String orText(detail::Component changed, const String& text) {
    return changed ? String(std::move(changed)) : text;
}

}  // namespace

String escapeComponent(const String& text, const char* allowed) {
    return orText(detail::escapedOrNull(*text, allowed), text);
}

String percentDecode(const String& text, std::int32_t minimum) {
    return orText(detail::decodedOrNull(*text, minimum), text);
}

String decodeNonASCIIEscapes(const String& text) {
    return percentDecode(text, 128);
}

String escapeNonASCII(const String& text) {
    return orText(detail::asciiEscapedOrNull(*text), text);
}

namespace detail {

URIText::URIText(const IString& text) {
    if (!load(text)) {
        m_replacement = makeURIString(m_chars.data(), static_cast<int>(m_chars.size()));
        load(*m_replacement);
    }
}

bool URIText::load(const IString& s) {
    m_text = &s;
    m_bytes = nullptr;
    const Byte* data = s.getData();
    const int size = s.getByteSize();
    const std::uint32_t encoding = s.getEncodingId();
    if (encoding == EncodingLatin1 ||
        ((encoding == EncodingUTF8 || encoding == EncodingCodePage) && isAscii(data, size))) {
        m_bytes = data;
        m_size = size;
        return true;
    }
    const P<ICharEncoding> decoder = s.getEncoding();
    const int length = s.getLength();
    m_chars.clear();
    m_offsets.clear();
    m_chars.reserve(static_cast<std::size_t>(length));
    m_offsets.reserve(static_cast<std::size_t>(length) + 1);
    constexpr int Batch = 64;
    std::int32_t codePoints[Batch];
    int offsets[Batch];
    int offset = 0;
    int expected = 0;  // where the next character starts when no invalid bytes come between
    bool wellFormed = true;
    for (;;) {
        int count = 0;
        offset = decoder->decodeRun(codePoints, Batch, count, data, size, offset, offsets);
        for (int i = 0; i < count; ++i) {
            m_chars.push_back(static_cast<char32_t>(codePoints[i]));
            m_offsets.push_back(offsets[i]);
            wellFormed = wellFormed && offsets[i] == expected;
            expected = offsets[i] + decoder->getEncodedSize(codePoints[i]);
        }
        if (count < Batch) break;
    }
    m_offsets.push_back(size);
    m_size = static_cast<int>(m_chars.size());
    // Bytes that hold no character would travel inside the cuts and texts made from this one
    // (a URI's text written to a socket, say): such a text is replaced by its characters.
    return wellFormed && expected == size;
}

Component URIText::slice(int from, int to) const {
    return sliceText(*m_text, from, to, byteOffset(from), byteOffset(to));
}

Component sliceText(const IString& text, int from, int to, int start, int end) {
    if (start == 0 && end == text.getByteSize()) return Component(&text);
    if (from == to) return Component(emptyString());
    // A short cut is copied into its own string: that costs less than counting references to
    // the whole text, which every cut of it would share.
    constexpr int ShortCutBytes = 64;
    if (end - start <= ShortCutBytes) {
        const Byte* bytes = text.getData() + start;
        // The shared encodings by reference: a cut then costs no count of its text's encoding.
        switch (text.getEncodingId()) {
            case EncodingLatin1:
                return CInlineString::copy(bytes, end - start, to - from, latin1Encoding());
            case EncodingUTF8:
                return CInlineString::copy(bytes, end - start, to - from, utf8Encoding());
            default:
                return CInlineString::copy(bytes, end - start, to - from, text.getEncoding());
        }
    }
    return newObject<CStringSlice>(Component(&text), StringPosition(from, start),
                                   StringPosition(to, end));
}

URIDecoding::URIDecoding(const URIText& text) {
    text.visit([&](const auto* s, int n) {
        int i = findPercent(s, 0, n);
        if (i == n) return;
        // Each character of the text gives at most one decoded character; the decoded
        // characters of a text of usual length stay on the stack.
        constexpr int LocalSize = 256;
        char32_t local[LocalSize];
        std::vector<char32_t> heap;
        char32_t* out = local;
        if (n > LocalSize) {
            heap.resize(static_cast<std::size_t>(n));
            out = heap.data();
        }
        int count = 0;
        m_positions.resize(static_cast<std::size_t>(n) + 1);
        for (; count < i; ++count) {
            out[count] = static_cast<char32_t>(s[count]);
            m_positions[static_cast<std::size_t>(count)] = count;
        }
        while (i < n) {
            if (s[i] != '%') {
                m_positions[static_cast<std::size_t>(i)] = count;
                out[count++] = static_cast<char32_t>(s[i++]);
                continue;
            }
            std::int32_t character = 0;
            int span = decodeEscapeAt(s, n, i, character);
            if (span == 0) {
                character = static_cast<std::int32_t>(s[i]);
                span = 1;
            }
            for (int k = i; k < i + span; ++k) m_positions[static_cast<std::size_t>(k)] = count;
            out[count++] = static_cast<char32_t>(character);
            i += span;
        }
        m_positions[static_cast<std::size_t>(n)] = count;
        m_decoded = makeURIString(out, count);
        m_decodedText.emplace(*m_decoded);
    });
}

URIDecoding::~URIDecoding() = default;

Component URIDecoding::changedForm(int from, int to) const {
    if (!m_decoded) return Component();
    const int start = m_positions[static_cast<std::size_t>(from)];
    const int end = m_positions[static_cast<std::size_t>(to)];
    // Each escape shrinks to one character, so an unchanged length means no escape.
    if (end - start == to - from) return Component();
    return m_decodedText->slice(start, end);
}

namespace {

template <class Fill>
Component filledString(int bytes, int length, const P<ICharEncoding>& encoding, Fill&& fill) {
    return CInlineString::make(bytes, length, encoding, fill);
}

}  // namespace

Component makeURIString(const Byte* latin1, int count) {
    return filledString(count, count, latin1Encoding(), [&](Byte* buffer) {
        if (count > 0) std::memcpy(buffer, latin1, static_cast<std::size_t>(count));
    });
}

Component makeURIString(const char32_t* chars, int count) {
    char32_t widest = 0;
    for (int i = 0; i < count; ++i) widest = chars[i] > widest ? chars[i] : widest;
    if (widest <= 0xFF) {
        return filledString(count, count, latin1Encoding(), [&](Byte* buffer) {
            for (int i = 0; i < count; ++i) buffer[i] = static_cast<Byte>(chars[i]);
        });
    }
    int bytes = 0;
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const int size = CUTF8CharEncoding::encodedSizeUTF8(static_cast<std::int32_t>(chars[i]));
        bytes += size;
        length += size > 0 ? 1 : 0;
    }
    return filledString(bytes, length, utf8Encoding(), [&](Byte* buffer) {
        int at = 0;
        for (int i = 0; i < count; ++i) {
            at = CUTF8CharEncoding::encodeUTF8(static_cast<std::int32_t>(chars[i]), buffer, bytes,
                                               at);
        }
    });
}

namespace {

// How a chunk is written into the joined text.
enum class ChunkForm {
    Bytes,  // its bytes are Latin-1 characters (ASCII text counts as both)
    UTF8,   // its bytes are UTF-8 with non-ASCII characters
    Other,  // decoded character by character
};

// Without initializers, so that an array of them costs nothing until it is filled.
struct ChunkText {
    const Byte* data;
    int size;
    ChunkForm form;
};

ChunkText chunkText(const TextChunk& chunk) {
    if (!chunk.string()) {
        return {reinterpret_cast<const Byte*>(chunk.ascii()),
                static_cast<int>(std::strlen(chunk.ascii())), ChunkForm::Bytes};
    }
    const IString& s = *chunk.string();
    const Byte* data = s.getData();
    const int size = s.getByteSize();
    switch (s.getEncodingId()) {
        case EncodingLatin1:
            return {data, size, ChunkForm::Bytes};
        case EncodingUTF8:
        case EncodingCodePage:
            return {data, size, isAscii(data, size) ? ChunkForm::Bytes : ChunkForm::UTF8};
        default:
            return {data, size, ChunkForm::Other};
    }
}

}  // namespace

Component joinText(const TextChunk* chunks, int count) {
    // URI texts have few chunks; only a longer list goes to the heap.
    ChunkText local[16];
    std::vector<ChunkText> more(count > 16 ? static_cast<std::size_t>(count) : 0);
    ChunkText* texts = count > 16 ? more.data() : local;
    bool allBytes = true;
    int bytes = 0;
    for (int i = 0; i < count; ++i) {
        texts[i] = chunkText(chunks[i]);
        allBytes = allBytes && texts[i].form == ChunkForm::Bytes;
        bytes += texts[i].size;
    }
    if (allBytes) {
        return filledString(bytes, bytes, latin1Encoding(), [&](Byte* buffer) {
            int at = 0;
            for (int i = 0; i < count; ++i) {
                if (texts[i].size > 0) {
                    std::memcpy(buffer + at, texts[i].data,
                                static_cast<std::size_t>(texts[i].size));
                }
                at += texts[i].size;
            }
        });
    }

    // Some chunk holds characters beyond Latin-1 bytes: the whole text becomes UTF-8.
    bytes = 0;
    int length = 0;
    for (int i = 0; i < count; ++i) {
        const ChunkText& t = texts[i];
        switch (t.form) {
            case ChunkForm::Bytes:
                for (int k = 0; k < t.size; ++k) bytes += t.data[k] < 0x80 ? 1 : 2;
                length += t.size;
                break;
            case ChunkForm::UTF8:
                bytes += t.size;
                length += chunks[i].string()->getLength();
                break;
            case ChunkForm::Other:
                // Only what UTF-8 can hold is written and counted.
                TextView::of(*chunks[i].string()).forEach([&](std::int32_t cp, int) {
                    const int size = CUTF8CharEncoding::encodedSizeUTF8(cp);
                    bytes += size;
                    length += size > 0 ? 1 : 0;
                });
                break;
        }
    }
    return filledString(bytes, length, utf8Encoding(), [&](Byte* buffer) {
        int at = 0;
        for (int i = 0; i < count; ++i) {
            const ChunkText& t = texts[i];
            switch (t.form) {
                case ChunkForm::Bytes:
                    for (int k = 0; k < t.size; ++k) {
                        at = CUTF8CharEncoding::encodeUTF8(t.data[k], buffer, bytes, at);
                    }
                    break;
                case ChunkForm::UTF8:
                    std::memcpy(buffer + at, t.data, static_cast<std::size_t>(t.size));
                    at += t.size;
                    break;
                case ChunkForm::Other:
                    TextView::of(*chunks[i].string()).forEach([&](std::int32_t cp, int) {
                        at = CUTF8CharEncoding::encodeUTF8(cp, buffer, bytes, at);
                    });
                    break;
            }
        }
    });
}

}  // namespace detail
}  // namespace tolv
