// Positions, character access and comparison. Comparisons decode both sides on the fly and
// never convert or copy either of them; only collation hands wide text to the C library.
#include <cstring>
#include <cwchar>

#include "foundation/core/AsciiRun.h"
#include "foundation/core/CharEncodings.h"
#include "foundation/core/Exception.h"
#include "foundation/core/StringAlgorithms.h"

namespace tolv {

using namespace detail;

namespace {

// Whether the text must end where the count or this string ends, or may go on (a prefix test).
enum class TextEnd { MustEnd, MayGoOn };

// A start of the end, or one that lies outside this string (another string's position), reads
// from the end: nothing of this string takes part.
StringPosition clampStart(const CString& self, StringPosition start) {
    return start.isEnd() || !isWithin(self, start) ? endOf(self) : start;
}

// -1, 0 or 1 as this string from `start` sorts before, with or after the text, comparing code
// points as unsigned numbers. A count limits the characters compared; a negative one does not.
int compareFrom(const CString& self, const TextView& text, StringPosition start, int count,
                CaseMode mode, TextEnd textEnd) {
    CharReader mine(self, clampStart(self, start));
    CharReader theirs = text.reader();
    std::int32_t a = 0;
    std::int32_t b = 0;
    for (int i = 0; count < 0 || i < count; ++i) {
        if (!theirs.next(b)) return textEnd == TextEnd::MayGoOn || !mine.next(a) ? 0 : 1;
        if (!mine.next(a)) return -1;
        if (a != b && mode == CaseMode::Fold) {
            a = fold(a);
            b = fold(b);
        }
        if (a != b) return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b) ? -1 : 1;
    }
    return 0;
}

int compareCounted(const CString& self, const TextView& text, StringPosition start, int count,
                   CaseMode mode) {
    return compareFrom(self, text, start, count, mode, TextEnd::MustEnd);
}

// The characters this string has from the start on.
int charactersFrom(const CString& self, StringPosition start) {
    return self.getLength() - clampStart(self, start).index;
}

// The fewest bytes a character takes in the encoding; 0 when not known here.
int smallestCharSize(std::uint32_t encodingId) {
    switch (encodingId) {
        case EncodingLatin1:
        case EncodingUTF8:
        case EncodingCodePage:
            return 1;
        case EncodingUTF16:
            return 2;
        case EncodingUTF32:
            return 4;
        default:
            return 0;
    }
}

bool equalsFrom(const CString& self, const TextView& text, StringPosition start, int count,
                CaseMode mode) {
    if (count < 0) {
        // A text longer than the rest of this string cannot be equal: no character need be read.
        const StringPosition from = clampStart(self, start);
        const int rest = self.getLength() - from.index;
        if (text.length > rest) return false;
        // In the same encoding the same bytes are the same characters, in either case mode.
        // Different bytes may still decode alike where some hold no character; but where every
        // character takes the encoding's smallest size there are no such bytes, and different
        // bytes are different text.
        const int size = self.getByteSize() - from.offset;
        if (text.length == rest && text.encoding == &self.encoding() && text.size == size) {
            if (size == 0 || std::memcmp(self.getData() + from.offset, text.data,
                                         static_cast<std::size_t>(size)) == 0) {
                return true;
            }
            if (mode == CaseMode::Exact && rest * smallestCharSize(self.getEncodingId()) == size) {
                return false;
            }
        }
    }
    return compareFrom(self, text, start, count, mode, TextEnd::MustEnd) == 0;
}

bool startsWithFrom(const CString& self, const TextView& text, StringPosition start,
                    CaseMode mode) {
    if (text.length > charactersFrom(self, start)) return false;
    return compareFrom(self, text, start, -1, mode, TextEnd::MayGoOn) == 0;
}

bool endsWithText(const CString& self, const TextView& text, CaseMode mode) {
    const int n = text.length;
    if (self.getLength() < n) return false;
    if (n == 0) return true;
    // Stepping back from the end finds where the last n characters begin without walking the
    // whole string, where the encoding allows it.
    StringPosition from = self.getPosition(self.getLength() - n);
    if (self.canStepBack()) {
        CharReader back(self, StringPosition::end(), CharReader::Direction::Backwards);
        std::int32_t c = 0;
        for (int i = 0; i < n; ++i) back.next(c);
        from = back.position();
    }
    return compareFrom(self, text, from, n, mode, TextEnd::MustEnd) == 0;
}

// Collation of two terminated wide texts in the C library's current locale.
int collateWide(const IString& self, const wchar_t* text) {
    const String mine = toWCharString(String(P<const IString>(&self)));
    return std::wcscoll(reinterpret_cast<const wchar_t*>(mine->getData()), text ? text : L"");
}

int collateStrings(const IString& self, const IString& text) {
    const String theirs = toWCharString(String(P<const IString>(&text)));
    return collateWide(self, reinterpret_cast<const wchar_t*>(theirs->getData()));
}

}  // namespace

StringPosition CString::getPosition(int index) const {
    if (index == -1) return StringPosition::end();
    if (index == m_length) return endOf(*this);
    if (index == 0) return {0, 0};
    if (index < 0 || index > m_length) return {index, -1};
    return {index, m_encoding->getOffsetOfChar(m_data, m_byteSize, index)};
}

StringPosition CString::advance(StringPosition position, int count) const {
    if (count == 0) return position;
    if (position.isEnd()) position = endOf(*this);
    if (count < 0) return getPosition(position.index + count);
    // From another string's position there is no offset to give, nor past the end.
    if (!isWithin(*this, position)) return {position.index + count, -1};
    const int behind =
        m_encoding->getOffsetOfChar(m_data + position.offset, m_byteSize - position.offset, count);
    return {position.index + count, behind < 0 ? -1 : position.offset + behind};
}

bool CString::canStepBack() const {
    return m_encoding->canStepBack();
}

std::int32_t CString::nextChar(StringPosition& position) const {
    if (position.index < 0 || position.index >= m_length) return 0;
    if (position.offset < 0 || position.offset >= m_byteSize) return 0;
    std::int32_t c = 0;
    const int behind = m_encoding->decodeNext(c, m_data, m_byteSize, position.offset);
    if (behind < 0) return 0;
    position = {position.index + 1, behind};
    return c;
}

std::int32_t CString::previousChar(StringPosition& position) const {
    if (position.isEnd()) position = endOf(*this);
    if (position.index <= 0) return 0;
    if (!m_encoding->canStepBack()) throwMethodNotImplemented();
    std::int32_t c = 0;
    const int start = position.offset < 0 || position.offset > m_byteSize
                          ? -1
                          : m_encoding->decodePrevious(c, m_data, m_byteSize, position.offset);
    if (start < 0) {
        position = {0, 0};
        return 0;
    }
    position = {position.index - 1, start};
    return c;
}

std::int32_t CString::getCharAt(int index) const {
    return getCharAt(getPosition(index));
}

std::int32_t CString::getCharAt(StringPosition position) const {
    if (position.offset < 0 || position.offset >= m_byteSize) return 0;
    std::int32_t c = 0;
    return m_encoding->decodeNext(c, m_data, m_byteSize, position.offset) < 0 ? 0 : c;
}

std::int32_t CString::charAt(int index) const {
    return charAt(getPosition(index));
}

std::int32_t CString::charAt(StringPosition position) const {
    if (position.index < 0 || position.index >= m_length) return 0;
    return getCharAt(position);
}

namespace {

inline std::uint32_t hashStep(std::uint32_t h, std::uint32_t c) {
    return (c ^ (h >> 2) ^ (h << 3)) & 0x7FFFFFFFu;
}

// The first `length` characters of UTF-8 (or code-page) bytes, as the walk decodes them.
std::uint32_t hashUTF8(const Byte* data, int size, int length) {
    std::uint32_t h = 0;
    int at = 0;
    for (int n = 0; n < length && at < size;) {
        if (data[at] < 0x80) {
            int run = asciiRunLength(data + at, size - at);
            if (run > length - n) run = length - n;
            for (const Byte *b = data + at, *end = b + run; b != end; ++b) h = hashStep(h, *b);
            at += run;
            n += run;
            continue;
        }
        std::int32_t c = 0;
        const int behind = CUTF8CharEncoding::decodeUTF8(c, data, size, at);
        if (behind < 0) {
            ++at;
        } else {
            h = hashStep(h, static_cast<std::uint32_t>(c));
            at = behind;
            ++n;
        }
    }
    return h;
}

}  // namespace

// Strings never change, so the hash is computed once. Each encoding with a plain byte form is
// hashed straight from its bytes; the value is always that of the code points.
int CString::hashCode() const {
    std::uint32_t h = m_hash.load(std::memory_order_relaxed);
    if (h != 0 || m_length == 0) return static_cast<int>(h);
    switch (m_encodingId) {
        case EncodingLatin1: {
            const int n = m_length < m_byteSize ? m_length : m_byteSize;
            for (int i = 0; i < n; ++i) h = hashStep(h, m_data[i]);
            break;
        }
        case EncodingUTF32: {
            const int n = m_length < m_byteSize / 4 ? m_length : m_byteSize / 4;
            for (int i = 0; i < n; ++i) {
                std::uint32_t unit;
                std::memcpy(&unit, m_data + 4 * i, 4);
                h = hashStep(h, unit);
            }
            break;
        }
        case EncodingUTF8:
        case EncodingCodePage:
            h = hashUTF8(m_data, m_byteSize, m_length);
            break;
        default: {
            CharReader characters(*this);
            std::int32_t c = 0;
            while (characters.next(c)) h = hashStep(h, static_cast<std::uint32_t>(c));
        }
    }
    m_hash.store(h, std::memory_order_relaxed);
    return static_cast<int>(h);
}

int CString::compare(const IBase& other) const {
    if (P<IString> text = providerCast<IString>(&other))
        return compare(*text, StringPosition(), -1);
    return 1;
}

int CString::collate(const wchar_t* text) const {
    return collateWide(*this, text);
}

int CString::collate(const char* text) const {
    return collateStrings(*this, *String(text));
}

int CString::collate(const IString& text) const {
    return collateStrings(*this, text);
}

int CString::collateIgnoreCase(const wchar_t* text) const {
    return collateIgnoreCase(*String(text));
}

int CString::collateIgnoreCase(const char* text) const {
    return collateIgnoreCase(*String(text));
}

int CString::collateIgnoreCase(const IString& text) const {
    return collateStrings(*toLowerCase(), *text.toLowerCase());
}

// Each family's overloads: the position overload does the work, the index overload converts the
// index with getPosition first.
#define TOLV_COUNTED(Form, Result, name, run, mode)                          \
    Result CString::name(Form text, StringPosition start, int count) const { \
        return run(*this, TextView::of(text), start, count, mode);           \
    }                                                                        \
    Result CString::name(Form text, int start, int count) const {            \
        return name(text, getPosition(start), count);                        \
    }
#define TOLV_PREFIX(Form, name, mode)                                  \
    bool CString::name(Form text, StringPosition start) const {        \
        return startsWithFrom(*this, TextView::of(text), start, mode); \
    }                                                                  \
    bool CString::name(Form text, int start) const {                   \
        return name(text, getPosition(start));                         \
    }
#define TOLV_SUFFIX(Form, name, mode)                         \
    bool CString::name(Form text) const {                     \
        return endsWithText(*this, TextView::of(text), mode); \
    }

TOLV_TEXT_FORMS(TOLV_COUNTED, int, compare, compareCounted, CaseMode::Exact)
TOLV_TEXT_FORMS(TOLV_COUNTED, int, compareIgnoreCase, compareCounted, CaseMode::Fold)
TOLV_TEXT_FORMS(TOLV_COUNTED, bool, equals, equalsFrom, CaseMode::Exact)
TOLV_TEXT_FORMS(TOLV_COUNTED, bool, equalsIgnoreCase, equalsFrom, CaseMode::Fold)
TOLV_TEXT_FORMS(TOLV_PREFIX, startsWith, CaseMode::Exact)
TOLV_TEXT_FORMS(TOLV_PREFIX, startsWithIgnoreCase, CaseMode::Fold)
TOLV_TEXT_FORMS(TOLV_SUFFIX, endsWith, CaseMode::Exact)
TOLV_TEXT_FORMS(TOLV_SUFFIX, endsWithIgnoreCase, CaseMode::Fold)

}  // namespace tolv
