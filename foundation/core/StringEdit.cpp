// The operations that make other strings: slices, edits, tokens, trimming, replacing and case
// mapping. New text is built in the string's own encoding, and moves to UTF-8 only when a
// character to be written cannot be held there.
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/core/Exception.h"
#include "foundation/core/StringAlgorithms.h"

namespace tolv {

using namespace detail;

namespace {

P<IString> self(const CString& string) {
    return P<IString>(const_cast<CString*>(&string));
}

// A UTF-8 copy of the string, for edits that write characters its own encoding cannot hold.
const CString& utf8Copy(const CString& string, String& keeper) {
    keeper = toUTF8String(String(P<const IString>(&string)));
    return static_cast<const CString&>(*keeper);
}

[[noreturn]] void throwBadRange(const char* method) {
    throw CInvalidArgError(String("the range lies outside the string"), String(method));
}

// Sizes are 32-bit: a result that would not fit cannot be made.
int checkedSize(std::int64_t size) {
    if (size < 0 || size > INT_MAX) throw std::bad_alloc();
    return static_cast<int>(size);
}

struct Measure {
    std::int64_t bytes = 0;
    std::int64_t chars = 0;
    bool fits = true;
};

// The size of the characters (mapped by `map`) once written in `target`. Characters that
// nothing can hold (beyond Unicode) are left out; `fits` tells whether the text must move to
// UTF-8 first because `target` cannot hold one of them. Latin-1 would write "?" for a character
// above 0xFF, so it does not count as holding it.
template <class Map>
Measure measure(const TextView& text, const ICharEncoding& target, Map&& map) {
    Measure m;
    const bool latin1 = target.getId() == EncodingLatin1;
    CharReader characters = text.reader();
    std::int32_t c = 0;
    while (characters.next(c)) {
        const std::int32_t cp = map(c);
        const int size = target.getEncodedSize(cp);
        if (size > 0 && (!latin1 || static_cast<std::uint32_t>(cp) <= 0xFF)) {
            m.bytes += size;
            ++m.chars;
        } else if (utf8Encoding()->getEncodedSize(cp) > 0) {
            m.fits = false;
        }
    }
    return m;
}

Measure measure(const TextView& text, const ICharEncoding& target) {
    return measure(text, target, [](std::int32_t c) { return c; });
}

// Writes what `measure` counted: the encoders write nothing for what they cannot hold, but
// Latin-1 would write "?".
template <class Map>
int encodeText(const TextView& text, const ICharEncoding& target, Byte* buffer, int capacity,
               int offset, Map&& map) {
    const bool latin1 = target.getId() == EncodingLatin1;
    CharReader characters = text.reader();
    std::int32_t c = 0;
    while (characters.next(c)) {
        const std::int32_t cp = map(c);
        if (!latin1 || static_cast<std::uint32_t>(cp) <= 0xFF) {
            offset = target.encode(cp, buffer, capacity, offset);
        }
    }
    return offset;
}

int encodeText(const TextView& text, const ICharEncoding& target, Byte* buffer, int capacity,
               int offset) {
    return encodeText(text, target, buffer, capacity, offset, [](std::int32_t c) { return c; });
}

// A string that adopts a buffer of `bytes` plus the encoding's terminator, filled by `fill`.
// A length of -1 is counted from the bytes.
template <class Fill>
P<IString> buildString(const P<ICharEncoding>& encoding, std::int64_t bytes, std::int64_t length,
                       Fill&& fill) {
    const int size = checkedSize(bytes);
    const int terminator = encoding->getEncodedSize(0);
    Byte* buffer = new Byte[static_cast<std::size_t>(size) + terminator];
    fill(buffer, size);
    encoding->encode(0, buffer, size + terminator, size);
    return newObject<CString>(buffer, size, length < 0 ? -1 : checkedSize(length), true, encoding,
                              BufferMode::Adopt);
}

// The length of an edited string. Where nothing is inserted, the bytes on both sides of a
// removal meet, and bytes that held no character (a lead byte on one side, continuation bytes
// on the other) may now make one: then the characters are counted (-1). Inserted characters
// always begin and end whole, so they never join with such bytes.
std::int64_t editedLength(std::int64_t computed, const Measure& inserted) {
    return inserted.bytes == 0 ? -1 : computed;
}

// Replaces `count` characters from `start` (-1: to the end) by the text.
P<IString> replaceRangeIn(const CString& string, StringPosition start, int count,
                          const TextView& text) {
    const int length = string.getLength();
    const int byteSize = string.getByteSize();
    if (start.isEnd()) start = endOf(string);
    if (!isWithin(string, start)) throwBadRange("replaceRange");
    const ICharEncoding& encoding = string.encoding();
    const Measure inserted = measure(text, encoding);
    if (!inserted.fits) {
        String keeper;
        const CString& utf8 = utf8Copy(string, keeper);
        return replaceRangeIn(utf8, utf8.getPosition(start.index), count, text);
    }
    if (count < 0 || count > length - start.index) count = length - start.index;
    int endOffset = start.offset;
    if (count > 0) {
        const int behind = encoding.getOffsetOfChar(string.getData() + start.offset,
                                                    byteSize - start.offset, count);
        endOffset = behind < 0 ? byteSize : start.offset + behind;
    }
    const Byte* data = string.getData();
    return buildString(string.getEncoding(),
                       std::int64_t{start.offset} + inserted.bytes + (byteSize - endOffset),
                       editedLength(std::int64_t{length} - count + inserted.chars, inserted),
                       [&](Byte* buffer, int size) {
                           std::memcpy(buffer, data, static_cast<std::size_t>(start.offset));
                           const int at = encodeText(text, encoding, buffer, size, start.offset);
                           std::memcpy(buffer + at, data + endOffset,
                                       static_cast<std::size_t>(byteSize - endOffset));
                       });
}

// Every occurrence replaced, left to right and without overlap. Without an occurrence the
// result is the string itself.
template <class Pattern>
P<IString> replaceEvery(const CString& string, const Pattern& pattern, const TextView& replacement,
                        CaseMode mode) {
    std::int64_t coveredBytes = 0;
    std::int64_t coveredChars = 0;
    const int found = forEachOccurrence(string, pattern, mode, [&](const Match& m) {
        coveredBytes += m.end.offset - m.start.offset;
        coveredChars += m.end.index - m.start.index;
    });
    if (found == 0) return self(string);
    const ICharEncoding& encoding = string.encoding();
    const Measure inserted = measure(replacement, encoding);
    if (!inserted.fits) {
        String keeper;
        return replaceEvery(utf8Copy(string, keeper), pattern, replacement, mode);
    }
    const Byte* data = string.getData();
    const int byteSize = string.getByteSize();
    return buildString(
        string.getEncoding(), byteSize + found * inserted.bytes - coveredBytes,
        editedLength(string.getLength() + found * inserted.chars - coveredChars, inserted),
        [&](Byte* buffer, int size) {
            int from = 0;
            int at = 0;
            forEachOccurrence(string, pattern, mode, [&](const Match& m) {
                std::memcpy(buffer + at, data + from,
                            static_cast<std::size_t>(m.start.offset - from));
                at += m.start.offset - from;
                at = encodeText(replacement, encoding, buffer, size, at);
                from = m.end.offset;
            });
            std::memcpy(buffer + at, data + from, static_cast<std::size_t>(byteSize - from));
        });
}

// The token from the position up to the next separator; the position moves behind the
// separator, or to the end marker when none is left. A separator that is empty (or a list with
// an empty member) would split nowhere without moving on, so the rest is one token.
template <class Pattern>
P<IString> nextTokenFrom(const CString& string, StringPosition& position, const Pattern& pattern,
                         CaseMode mode, std::int32_t* which) {
    if (which) *which = -1;
    if (position.isEnd()) return P<IString>();
    Match match;
    if (!pattern.isVoid() && pattern.findFirst(string, position, mode, match)) {
        P<IString> token = string.substring(position, match.start);
        position = match.end;
        if (which) *which = match.which;
        return token;
    }
    P<IString> token = string.substring(position, StringPosition::end());
    position = StringPosition::end();
    return token;
}

enum Sides { TrimStart = 1, TrimEnd = 2, TrimBoth = 3 };

// A slice without the members of the set at the chosen ends. When nothing is left the result is
// an empty Latin-1 string, not terminated.
P<IString> trimSides(const CString& string, const TextView& strip, int sides, CaseMode mode) {
    const SetPattern set{strip};
    CharReader members = strip.reader();
    StringPosition start{0, 0};
    StringPosition end = StringPosition::end();
    bool kept = true;
    std::int32_t c = 0;
    if (sides & TrimStart) {
        CharReader walker(string);
        kept = false;
        while (!kept && walker.next(c)) {
            kept = set.memberOf(members, c, mode) < 0;
            if (kept) start = walker.position();
        }
    }
    if (kept && (sides & TrimEnd)) {
        kept = false;
        if (string.canStepBack()) {
            CharReader walker(string, StringPosition::end(), CharReader::Direction::Backwards);
            while (!kept && walker.next(c)) {
                kept = set.memberOf(members, c, mode) < 0;
                if (kept) end = {walker.position().index + 1, walker.offsetBehind()};
            }
        } else {
            // Forwards from the start, keeping the last character that stays.
            CharReader walker(string, start);
            while (walker.next(c)) {
                if (set.memberOf(members, c, mode) >= 0) continue;
                kept = true;
                end = {walker.position().index + 1, walker.offsetBehind()};
            }
        }
    }
    if (!kept) return newObject<CLatin1String>("", 0, 0, false, BufferMode::Reference);
    return string.substring(start, end);
}

// Writes one character in the encoding `Id` names, the commonest ones without a call: a UTF-16
// unit outside the surrogates, a UTF-32 unit, an ASCII byte in UTF-8 or the code page, a Latin-1
// byte. Anything else (and any encoding of another id) is the encoding's own work. Answers the
// offset behind it, or `at` when it does not fit or cannot be encoded.
template <std::uint32_t Id>
int writeChar(const ICharEncoding& target, std::int32_t cp, Byte* buffer, int capacity, int at) {
    const auto value = static_cast<std::uint32_t>(cp);
    if constexpr (Id == EncodingUTF16) {
        if (value < 0xD800 || (value > 0xDFFF && value <= 0xFFFF)) {
            if (capacity - at < 2) return at;
            const auto unit = static_cast<char16_t>(value);
            std::memcpy(buffer + at, &unit, 2);
            return at + 2;
        }
    } else if constexpr (Id == EncodingUTF32) {
        if (capacity - at < 4) return at;
        std::memcpy(buffer + at, &cp, 4);
        return at + 4;
    } else if constexpr (Id == EncodingLatin1) {
        if (value > 0xFF || capacity - at < 1) return at;
        buffer[at] = static_cast<Byte>(value);
        return at + 1;
    } else if constexpr (Id == EncodingUTF8 || Id == EncodingCodePage) {
        if (value < 0x80) {
            if (capacity - at < 1) return at;
            buffer[at] = static_cast<Byte>(value);
            return at + 1;
        }
    }
    return target.encode(cp, buffer, capacity, at);
}

// Every character mapped, written in the string's encoding into a buffer of the source's size:
// simple case mappings almost never change the size of a character, so one pass is enough.
// Null when a mapped character needs more room or another encoding.
template <std::uint32_t Id, class Map>
P<IString> mapWithinSourceSize(const CString& string, const TextView& text, Map& map) {
    const ICharEncoding& target = string.encoding();
    const int capacity = string.getByteSize();
    const int terminator = target.getEncodedSize(0);
    auto buffer = std::make_unique<Byte[]>(static_cast<std::size_t>(capacity) + terminator);
    int size = 0;
    int count = 0;
    CharReader characters = text.reader();
    std::int32_t c = 0;
    while (characters.next(c)) {
        const std::int32_t cp = map(c);
        const int behind = writeChar<Id>(target, cp, buffer.get(), capacity, size);
        if (behind == size) {
            // Latin-1 holds nothing above 0xFF; otherwise either there is no room or nothing
            // can hold the character.
            if (Id == EncodingLatin1 || target.getEncodedSize(cp) > 0) return P<IString>();
            continue;
        }
        size = behind;
        ++count;
    }
    target.encode(0, buffer.get(), size + terminator, size);
    return newObject<CString>(buffer.release(), size, count, true, string.getEncoding(),
                              BufferMode::Adopt);
}

template <class Map>
P<IString> mapWithinSourceSize(const CString& string, const TextView& text, Map& map) {
    switch (string.getEncodingId()) {
        case EncodingUTF16:
            return mapWithinSourceSize<EncodingUTF16>(string, text, map);
        case EncodingUTF32:
            return mapWithinSourceSize<EncodingUTF32>(string, text, map);
        case EncodingLatin1:
            return mapWithinSourceSize<EncodingLatin1>(string, text, map);
        case EncodingUTF8:
            return mapWithinSourceSize<EncodingUTF8>(string, text, map);
        case EncodingCodePage:
            return mapWithinSourceSize<EncodingCodePage>(string, text, map);
        default:
            return mapWithinSourceSize<0>(string, text, map);
    }
}

// Every character mapped. When none changes the result is the string itself; when a mapped
// character cannot be held by the string's encoding the result is UTF-8.
template <class Map>
P<IString> mapCase(const CString& string, Map map) {
    const TextView text = TextView::of(string);
    {
        CharReader characters = text.reader();
        std::int32_t c = 0;
        bool changes = false;
        while (!changes && characters.next(c)) changes = map(c) != c;
        if (!changes) return self(string);
    }
    if (P<IString> mapped = mapWithinSourceSize(string, text, map)) return mapped;
    P<ICharEncoding> target = string.getEncoding();
    Measure size = measure(text, *target, map);
    if (!size.fits) {
        target = utf8Encoding();
        size = measure(text, *target, map);
    }
    return buildString(target, size.bytes, size.chars, [&](Byte* buffer, int capacity) {
        encodeText(text, *target, buffer, capacity, 0, map);
    });
}

}  // namespace

P<IString> CString::substring(StringPosition start, StringPosition end) const {
    if (end.isEnd()) end = endOf(*this);
    if (start.isEnd()) start = endOf(*this);
    if (!isWithin(*this, start) || !isWithin(*this, end) || start.offset > end.offset ||
        start.index > end.index) {
        throwBadRange("substring");
    }
    return newObject<CStringSlice>(P<const IString>(this), start, end);
}

P<IString> CString::substring(int startIndex, int endIndex) const {
    return substring(getPosition(startIndex), getPosition(endIndex));
}

P<IString> CString::toLowerCase() const {
    return mapCase(*this, [](std::int32_t c) { return UnicodeToLower(c); });
}

P<IString> CString::toUpperCase() const {
    return mapCase(*this, [](std::int32_t c) { return UnicodeToUpper(c); });
}

// Each family's overloads at once; a start index is converted with getPosition.
#define TOLV_APPEND(Form, unused)                                                   \
    P<IString> CString::append(Form text) const {                                   \
        return replaceRangeIn(*this, StringPosition::end(), 0, TextView::of(text)); \
    }                                                                               \
    P<IString> CString::prepend(Form text) const {                                  \
        return replaceRangeIn(*this, {0, 0}, 0, TextView::of(text));                \
    }
#define TOLV_REPLACE_RANGE(Form, unused)                                                 \
    P<IString> CString::replaceRange(StringPosition start, int count, Form text) const { \
        return replaceRangeIn(*this, start, count, TextView::of(text));                  \
    }                                                                                    \
    P<IString> CString::replaceRange(int start, int count, Form text) const {            \
        return replaceRange(getPosition(start), count, text);                            \
    }
#define TOLV_NEXT_TOKEN(Form, name, mode)                                           \
    P<IString> CString::name(StringPosition& position, Form separator) const {      \
        return nextTokenFrom(*this, position, patternOf(separator), mode, nullptr); \
    }
#define TOLV_NEXT_TOKEN_OF(Form, name, mode)                                                 \
    P<IString> CString::name(StringPosition& position, Form separators, std::int32_t* which) \
        const {                                                                              \
        return nextTokenFrom(*this, position, patternOf(separators), mode, which);           \
    }
#define TOLV_TRIM(Form, name, sides, mode)                         \
    P<IString> CString::name(Form strip) const {                   \
        return trimSides(*this, TextView::of(strip), sides, mode); \
    }
#define TOLV_TRIMS(Form, unused)                                    \
    TOLV_TRIM(Form, trim, TrimBoth, CaseMode::Exact)                \
    TOLV_TRIM(Form, trimIgnoreCase, TrimBoth, CaseMode::Fold)       \
    TOLV_TRIM(Form, trimStart, TrimStart, CaseMode::Exact)          \
    TOLV_TRIM(Form, trimStartIgnoreCase, TrimStart, CaseMode::Fold) \
    TOLV_TRIM(Form, trimEnd, TrimEnd, CaseMode::Exact)              \
    TOLV_TRIM(Form, trimEndIgnoreCase, TrimEnd, CaseMode::Fold)
#define TOLV_REPLACE(Patterns, Replacement, name, mode)                                   \
    P<IString> CString::name(Patterns patterns, Replacement replacement) const {          \
        return replaceEvery(*this, patternOf(patterns), TextView::of(replacement), mode); \
    }
#define TOLV_REPLACE_FORMS(name, mode)                       \
    TOLV_REPLACE(const wchar_t*, const wchar_t*, name, mode) \
    TOLV_REPLACE(const char*, const char*, name, mode)       \
    TOLV_REPLACE(const IString&, const IString&, name, mode) \
    TOLV_REPLACE(std::int32_t, std::int32_t, name, mode)
#define TOLV_REPLACE_ANY_FORMS(name, mode)                          \
    TOLV_REPLACE(const WideStringList&, const wchar_t*, name, mode) \
    TOLV_REPLACE(const NarrowStringList&, const char*, name, mode)  \
    TOLV_REPLACE(const StringList&, const IString&, name, mode)     \
    TOLV_SET_FORMS(TOLV_REPLACE, const IString&, name, mode)        \
    TOLV_SET_FORMS(TOLV_REPLACE, std::int32_t, name, mode)

TOLV_TEXT_FORMS(TOLV_APPEND, -)
TOLV_TEXT_FORMS(TOLV_REPLACE_RANGE, -)
TOLV_SOUGHT_FORMS(TOLV_NEXT_TOKEN, nextToken, CaseMode::Exact)
TOLV_SOUGHT_FORMS(TOLV_NEXT_TOKEN, nextTokenIgnoreCase, CaseMode::Fold)
TOLV_ANY_OF_FORMS(TOLV_NEXT_TOKEN_OF, nextTokenOf, CaseMode::Exact)
TOLV_ANY_OF_FORMS(TOLV_NEXT_TOKEN_OF, nextTokenOfIgnoreCase, CaseMode::Fold)
TOLV_TRIMS(std::int32_t, -)
TOLV_SET_FORMS(TOLV_TRIMS, -)
TOLV_REPLACE_FORMS(replaceAll, CaseMode::Exact)
TOLV_REPLACE_FORMS(replaceAllIgnoreCase, CaseMode::Fold)
TOLV_REPLACE_ANY_FORMS(replaceAny, CaseMode::Exact)
TOLV_REPLACE_ANY_FORMS(replaceAnyIgnoreCase, CaseMode::Fold)

}  // namespace tolv
