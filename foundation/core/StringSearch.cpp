// Searching: first and last occurrences of texts, characters, set members and list members, and
// counting them. Nothing here converts or copies either side, and nothing allocates.
#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/StringAlgorithms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolv {

using namespace detail;

namespace {

// One sought character, folded once rather than at every comparison.
struct CharMatcher {
    std::int32_t raw;
    std::int32_t folded;
    CaseMode mode;

    CharMatcher(std::int32_t c, CaseMode m)
        : raw(c), folded(m == CaseMode::Fold ? fold(c) : c), mode(m) {}
    bool matches(std::int32_t c) const {
        return c == raw || (mode == CaseMode::Fold && fold(c) == folded);
    }
};

std::int32_t firstCharOf(const TextView& text) {
    CharReader reader = text.reader();
    std::int32_t c = 0;
    reader.next(c);
    return c;
}

// Compares what `pattern` reads next with what `probe` reads next, to the pattern's end.
// Answers the offset behind the last character of the string that matched, -1 on a mismatch or
// when the string ends first.
int matchRest(CharReader& probe, CharReader& pattern, CaseMode mode) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    while (pattern.next(b)) {
        if (!probe.next(a) || !(a == b || (mode == CaseMode::Fold && fold(a) == fold(b)))) {
            return -1;
        }
    }
    return probe.offsetBehind();
}

// Whether the whole text stands in the string from `at`.
bool matchAt(const CString& self, StringPosition at, const TextView& text, CaseMode mode,
             Match& match) {
    CharReader probe(self, at);
    CharReader pattern = text.reader();
    const int behind = matchRest(probe, pattern, mode);
    if (behind < 0) return false;
    match = {at, {at.index + text.length, behind}, -1};
    return true;
}

// Walks the string forwards from `from`, offering each character that can begin an occurrence of
// `length` characters to `matchHere(walker, c, match)`.
template <class Matcher>
bool findFirstWith(const CString& self, StringPosition from, int length, Matcher&& matchHere,
                   Match& match) {
    if (from.isEnd() || !isWithin(self, from)) return false;
    const int lastStart = self.getLength() - length;
    CharReader walker(self, from);
    std::int32_t c = 0;
    while (walker.next(c)) {
        if (walker.position().index > lastStart) return false;
        if (matchHere(walker, c, match)) return true;
    }
    return false;
}

// The last character that can begin an occurrence of `length` (at least 1) characters at or
// before `start` is offered first, then the ones before it, until `matchHere` accepts one.
// Strings that cannot step back are walked forwards instead, keeping the last occurrence.
template <class Matcher>
bool findLastWith(const CString& self, StringPosition start, int length, Matcher&& matchHere,
                  Match& match) {
    int last = self.getLength() - length;
    const bool fromEnd = start.isEnd() || start.index > last;
    if (!fromEnd) last = start.index;
    if (last < 0 || (!fromEnd && !isWithin(self, start))) return false;
    std::int32_t c = 0;
    if (!self.canStepBack()) {
        CharReader walker(self);
        bool found = false;
        Match candidate;
        while (walker.next(c) && walker.position().index <= last) {
            if (matchHere(walker, c, candidate)) {
                match = candidate;
                found = true;
            }
        }
        return found;
    }
    StringPosition behindLast = endOf(self);
    if (!fromEnd) {
        // Behind the character at the start, so that it is the first one read back.
        const int behind =
            self.encoding().decodeNext(c, self.getData(), self.getByteSize(), start.offset);
        if (behind < 0) return false;
        behindLast = {start.index + 1, behind};
    }
    CharReader walker(self, behindLast, CharReader::Direction::Backwards);
    // From the end, the last `length - 1` characters can only follow the first one.
    for (int skipped = 1; fromEnd && skipped < length; ++skipped) {
        if (!walker.next(c)) return false;
    }
    while (walker.next(c)) {
        if (matchHere(walker, c, match)) return true;
    }
    return false;
}

// The byte search: the sought text is written in the string's own encoding, then found with
// memchr and a byte comparison; characters are counted only to give the index of what was found.
// Every character has exactly one encoding, so equal bytes are equal characters; where bytes that
// hold no character might sit between the string's characters, the candidate is compared
// character by character instead, so the answers are those of the character walk.
struct EncodedText {
    static constexpr int Capacity = 64;
    enum State { Ready, TooLong, Impossible };

    Byte bytes[Capacity];
    bool starts[Capacity + 1];  // where a character begins
    int size = 0;
    int firstSize = 0;  // the bytes of the first character
    bool everyByteStarts = false;
    State state = Ready;

    bool startsAt(int offset) const { return everyByteStarts || starts[offset]; }

    EncodedText(const TextView& text, const ICharEncoding& target, std::uint32_t targetId,
                int unit) {
        if (text.encoding->getId() == EncodingLatin1) {
            // Every byte of Latin-1 text is one character, and ASCII is the same byte in UTF-8,
            // the code page and Latin-1: most narrow texts are taken as they are.
            const int n = text.size;
            Byte high = 0;
            for (int i = 0; i < n; ++i) high |= text.data[i];
            if (unit == 1 && n <= Capacity && (high < 0x80 || targetId == EncodingLatin1)) {
                if (n > 0) std::memcpy(bytes, text.data, static_cast<std::size_t>(n));
                everyByteStarts = true;
                size = n;
                firstSize = n > 0 ? 1 : 0;
                return;
            }
            for (int i = 0; i < n && state == Ready; ++i) add(text.data[i], target, targetId, unit);
        } else {
            CharReader characters = text.reader();
            std::int32_t cp = 0;
            while (state == Ready && characters.next(cp)) add(cp, target, targetId, unit);
        }
        starts[size] = true;
    }

    void add(std::int32_t cp, const ICharEncoding& target, std::uint32_t targetId, int unit) {
        int behind = size;
        if (cp >= 0 && cp < 0x80 && unit == 1) {
            // ASCII is the same byte in UTF-8, the code page and Latin-1.
            if (size < Capacity) bytes[behind++] = static_cast<Byte>(cp);
        } else if (targetId == EncodingLatin1 && cp > 0xFF) {
            // Latin-1 would write "?": no character of the string can equal this one.
            state = Impossible;
            return;
        } else {
            behind = target.encode(cp, bytes, Capacity, size);
        }
        if (behind == size) {
            state = target.getEncodedSize(cp) == 0 ? Impossible : TooLong;
            return;
        }
        starts[size] = true;
        std::fill(starts + size + 1, starts + behind, false);
        if (size == 0) firstSize = behind;
        size = behind;
    }
};

// The step between the places where a character may begin.
int unitSize(std::uint32_t encodingId) {
    switch (encodingId) {
        case EncodingUTF16:
            return 2;
        case EncodingUTF32:
            return 4;
        default:
            return 1;
    }
}

// The characters between two offsets that both begin characters of the same walk (or end it).
int countBetween(const CString& self, std::uint32_t encodingId, int from, int to) {
    switch (encodingId) {
        case EncodingLatin1:
            return to - from;
        case EncodingUTF32:
            return (to - from) / 4;
        case EncodingUTF8:
        case EncodingCodePage:
            return CUTF8CharEncoding::countUTF8(self.getData(), to, from);
        default:
            return self.encoding().countChars(self.getData(), to, from);
    }
}

// The index of the character that begins at `offset`, counted from the start or back from the
// end, whichever is nearer.
int indexAt(const CString& self, std::uint32_t encodingId, StringPosition from, int offset) {
    const int size = self.getByteSize();
    if (offset - from.offset <= size - offset) {
        return from.index + countBetween(self, encodingId, from.offset, offset);
    }
    return self.getLength() - countBetween(self, encodingId, offset, size);
}

// Whether the bytes at `offset` plainly begin a character, without asking the encoding.
bool plainlyACharacter(std::uint32_t encodingId, const Byte* data, int size, int offset) {
    switch (encodingId) {
        case EncodingLatin1:
            return offset < size;
        case EncodingUTF32:
            return size - offset >= 4;
        case EncodingUTF8:
        case EncodingCodePage:
            return offset < size && data[offset] < 0x80;
        case EncodingUTF16: {
            if (size - offset < 2) return false;
            char16_t unit = 0;
            std::memcpy(&unit, data + offset, 2);
            return unit < 0xD800 || unit > 0xDFFF;
        }
        default:
            return false;
    }
}

enum class ByteSearch { Found, NotFound, NotUsable };

// The first offset in [from, last] where the byte `first` stands followed by `second`, or, when
// `strayBehind`, by a byte that is not ASCII (where a stray byte may still decode to the sought
// character); -1 when there is none. The pair halves the candidates a search of the first byte
// alone stops at, and is checked sixteen places at a time. Needs last + 1 < size.
int nextPairAt(const Byte* data, int size, int from, int last, Byte first, Byte second,
               bool strayBehind) {
    int i = from;
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(static_cast<char>(first));
    const __m128i seconds = _mm_set1_epi8(static_cast<char>(second));
    for (; i <= last && size - i >= 17; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i behind = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        const __m128i firstHere = _mm_cmpeq_epi8(here, firsts);
        auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(firstHere, _mm_cmpeq_epi8(behind, seconds))));
        if (strayBehind) {
            hits |= static_cast<unsigned>(_mm_movemask_epi8(firstHere)) &
                    static_cast<unsigned>(_mm_movemask_epi8(behind));
        }
        if (hits != 0) {
            const int at = i + std::countr_zero(hits);
            return at <= last ? at : -1;
        }
    }
#endif
    for (; i <= last; ++i) {
        if (data[i] == first && (data[i + 1] == second || (strayBehind && data[i + 1] >= 0x80))) {
            return i;
        }
    }
    return -1;
}

ByteSearch findBytes(const CString& self, const TextView& text, StringPosition from, Match& match) {
    const std::uint32_t id = self.getEncodingId();
    const int unit = unitSize(id);
    const EncodedText sought(text, self.encoding(), id, unit);
    if (sought.state == EncodedText::TooLong) return ByteSearch::NotUsable;
    if (sought.state == EncodedText::Impossible) return ByteSearch::NotFound;
    const Byte* data = self.getData();
    const int size = self.getByteSize();
    // An occurrence takes at least the text's own bytes, so none begins behind `last`.
    const int last = size - sought.size;
    // In Latin-1 and UTF-32 every byte or unit is a character.
    const bool strayBytesPossible = id != EncodingLatin1 && id != EncodingUTF32;
    // In the byte encodings a candidate whose second byte differs is passed over below unless
    // that byte may be a stray one, so such candidates need not be stopped at.
    const bool pairs =
        sought.size >= 2 && (id == EncodingLatin1 || id == EncodingUTF8 || id == EncodingCodePage);
    const bool strayBehind = strayBytesPossible && sought.firstSize == 1;
    for (int scan = from.offset; scan <= last;) {
        int offset = 0;
        if (pairs) {
            offset =
                nextPairAt(data, size, scan, last, sought.bytes[0], sought.bytes[1], strayBehind);
            if (offset < 0) break;
        } else {
            const void* hit = std::memchr(data + scan, sought.bytes[0],
                                          static_cast<std::size_t>(last - scan + 1));
            if (!hit) break;
            offset = static_cast<int>(static_cast<const Byte*>(hit) - data);
        }
        scan = offset + 1;
        if (((offset - from.offset) & (unit - 1)) != 0) continue;
        // Most candidates differ at once; a likely one is compared whole by memcmp.
        int same = 1;
        if (same < sought.size && data[offset + 1] == sought.bytes[1]) {
            same =
                std::memcmp(data + offset, sought.bytes, static_cast<std::size_t>(sought.size)) == 0
                    ? sought.size
                    : 2;
            while (same < sought.size && data[offset + same] == sought.bytes[same]) ++same;
        }
        if (same == sought.size) {
            const int index = indexAt(self, id, from, offset);
            match = {{index, offset}, {index + text.length, offset + sought.size}, -1};
            return ByteSearch::Found;
        }
        // Only where the whole first character stands is a character known to begin.
        if (same < sought.firstSize || !strayBytesPossible) continue;
        int differing = same;
        while (!sought.startsAt(differing)) --differing;
        if (plainlyACharacter(id, data, size, offset + differing)) continue;
        if (matchAt(self, {indexAt(self, id, from, offset), offset}, text, CaseMode::Exact,
                    match)) {
            return ByteSearch::Found;
        }
    }
    return ByteSearch::NotFound;
}

template <class Pattern>
StringPosition firstOf(const CString& self, const Pattern& pattern, StringPosition start,
                       CaseMode mode, std::int32_t* which) {
    Match match;
    const bool found = pattern.findFirst(self, start, mode, match);
    if (which) *which = found ? match.which : -1;
    return found ? match.start : StringPosition::end();
}

template <class Pattern>
StringPosition lastOf(const CString& self, const Pattern& pattern, StringPosition start,
                      CaseMode mode, std::int32_t* which) {
    Match match;
    const bool found = pattern.findLast(self, start, mode, match);
    if (which) *which = found ? match.which : -1;
    return found ? match.start : StringPosition::end();
}

template <class Pattern>
int countOccurrences(const CString& self, const Pattern& pattern, CaseMode mode) {
    return forEachOccurrence(self, pattern, mode, [](const Match&) {});
}

}  // namespace

namespace detail {

bool TextPattern::findFirst(const CString& self, StringPosition from, CaseMode mode,
                            Match& match) const {
    if (from.isEnd() || !isWithin(self, from)) return false;
    const int lastStart = self.getLength() - text.length;
    if (from.index > lastStart) return false;
    if (text.length == 0) {
        match = {from, from, -1};
        return true;
    }
    if (mode == CaseMode::Exact) {
        const ByteSearch result = findBytes(self, text, from, match);
        if (result != ByteSearch::NotUsable) return result == ByteSearch::Found;
    }
    CharReader pattern = text.reader();
    std::int32_t c = 0;
    pattern.next(c);
    const StringPosition firstAt = pattern.position();
    const CharMatcher first(c, mode);
    return findFirstWith(
        self, from, text.length,
        [&](const CharReader& walker, std::int32_t ch, Match& found) {
            if (!first.matches(ch)) return false;
            CharReader probe = walker;
            std::int32_t skipped = 0;
            pattern.seek(firstAt);
            pattern.next(skipped);
            const int behind = matchRest(probe, pattern, mode);
            if (behind < 0) return false;
            const StringPosition at = walker.position();
            found = {at, {at.index + text.length, behind}, -1};
            return true;
        },
        match);
}

bool TextPattern::findLast(const CString& self, StringPosition start, CaseMode mode,
                           Match& match) const {
    if (text.length == 0) {
        // An empty text stands at the start itself, or at the end when searched from there.
        const int length = self.getLength();
        if (start.isEnd() || start.index > length) start = endOf(self);
        if (!isWithin(self, start)) return false;
        match = {start, start, -1};
        return true;
    }
    const CharMatcher first(firstCharOf(text), mode);
    return findLastWith(
        self, start, text.length,
        [&](const CharReader& walker, std::int32_t c, Match& found) {
            return first.matches(c) && matchAt(self, walker.position(), text, mode, found);
        },
        match);
}

int SetPattern::memberOf(CharReader& reader, std::int32_t c, CaseMode mode) const {
    reader.seek({0, 0});
    const CharMatcher sought(c, mode);
    std::int32_t member = 0;
    while (reader.next(member)) {
        if (sought.matches(member)) return reader.position().index;
    }
    return -1;
}

// Matches a character of the string that is a member of the set; the member's index is `which`.
static auto setMemberMatcher(const SetPattern& pattern, CharReader& set, CaseMode mode) {
    return [&pattern, &set, mode](const CharReader& walker, std::int32_t c, Match& found) {
        const int which = pattern.memberOf(set, c, mode);
        if (which < 0) return false;
        const StringPosition at = walker.position();
        found = {at, {at.index + 1, walker.offsetBehind()}, which};
        return true;
    };
}

bool SetPattern::findFirst(const CString& self, StringPosition from, CaseMode mode,
                           Match& match) const {
    CharReader set = members.reader();
    return findFirstWith(self, from, 1, setMemberMatcher(*this, set, mode), match);
}

bool SetPattern::findLast(const CString& self, StringPosition start, CaseMode mode,
                          Match& match) const {
    CharReader set = members.reader();
    return findLastWith(self, start, 1, setMemberMatcher(*this, set, mode), match);
}

bool ListPattern::isVoid() const {
    for (int i = 0; i < list.count(); ++i) {
        if (list[i].length == 0) return true;
    }
    return false;
}

// One walk over the string tries every member at each character, so the earliest occurrence of
// any member is found without searching the whole rest for each member in turn.
bool ListPattern::findFirst(const CString& self, StringPosition from, CaseMode mode,
                            Match& match) const {
    if (from.isEnd() || !isWithin(self, from)) return false;
    const int count = list.count();
    for (int i = 0; i < count; ++i) {
        if (list[i].length != 0) continue;
        // An empty member stands at the start itself; a member before it found there wins.
        for (int earlier = 0; earlier < i; ++earlier) {
            if (matchAt(self, from, list[earlier], mode, match)) {
                match.which = earlier;
                return true;
            }
        }
        match = {from, from, i};
        return true;
    }
    // The first characters of the first members, so that most candidates need no member read.
    constexpr int cached = CharReader::BatchSize;
    std::int32_t firstChars[cached];
    for (int i = 0; i < std::min(count, cached); ++i) firstChars[i] = firstCharOf(list[i]);
    const int length = self.getLength();
    return findFirstWith(
        self, from, 1,
        [&](const CharReader& walker, std::int32_t c, Match& found) {
            const StringPosition at = walker.position();
            for (int i = 0; i < count; ++i) {
                const TextView member = list[i];
                if (member.length > length - at.index) continue;
                const std::int32_t first = i < cached ? firstChars[i] : firstCharOf(member);
                if (!CharMatcher(first, mode).matches(c)) continue;
                CharReader probe = walker;
                CharReader rest = member.reader();
                std::int32_t skipped = 0;
                rest.next(skipped);
                const int behind = matchRest(probe, rest, mode);
                if (behind < 0) continue;
                found = {at, {at.index + member.length, behind}, i};
                return true;
            }
            return false;
        },
        match);
}

bool ListPattern::findLast(const CString& self, StringPosition start, CaseMode mode,
                           Match& match) const {
    bool found = false;
    for (int i = 0; i < list.count(); ++i) {
        Match candidate;
        if (!TextPattern{list[i]}.findLast(self, start, mode, candidate)) continue;
        if (!found || candidate.start.index > match.start.index) {
            match = candidate;
            match.which = i;
            found = true;
        }
    }
    return found;
}

}  // namespace detail

// Each family's overloads: the position overload does the work, the index overload converts the
// index with getPosition first.
#define TOLV_FIND(Form, name, search, mode)                                 \
    StringPosition CString::name(Form sought, StringPosition start) const { \
        return search(*this, patternOf(sought), start, mode, nullptr);      \
    }                                                                       \
    StringPosition CString::name(Form sought, int start) const {            \
        return name(sought, getPosition(start));                            \
    }
#define TOLV_FIND_ANY(Form, name, search, mode)                                                  \
    StringPosition CString::name(Form sought, StringPosition start, std::int32_t* which) const { \
        return search(*this, patternOf(sought), start, mode, which);                             \
    }                                                                                            \
    StringPosition CString::name(Form sought, int start, std::int32_t* which) const {            \
        return name(sought, getPosition(start), which);                                          \
    }
#define TOLV_COUNT(Form, name, mode)                             \
    int CString::name(Form sought) const {                       \
        return countOccurrences(*this, patternOf(sought), mode); \
    }

TOLV_SOUGHT_FORMS(TOLV_FIND, find, firstOf, CaseMode::Exact)
TOLV_SOUGHT_FORMS(TOLV_FIND, findIgnoreCase, firstOf, CaseMode::Fold)
TOLV_SOUGHT_FORMS(TOLV_FIND, findLast, lastOf, CaseMode::Exact)
TOLV_SOUGHT_FORMS(TOLV_FIND, findLastIgnoreCase, lastOf, CaseMode::Fold)
TOLV_ANY_OF_FORMS(TOLV_FIND_ANY, findFirstOf, firstOf, CaseMode::Exact)
TOLV_ANY_OF_FORMS(TOLV_FIND_ANY, findFirstOfIgnoreCase, firstOf, CaseMode::Fold)
TOLV_ANY_OF_FORMS(TOLV_FIND_ANY, findLastOf, lastOf, CaseMode::Exact)
TOLV_ANY_OF_FORMS(TOLV_FIND_ANY, findLastOfIgnoreCase, lastOf, CaseMode::Fold)
TOLV_SOUGHT_FORMS(TOLV_COUNT, count, CaseMode::Exact)
TOLV_SOUGHT_FORMS(TOLV_COUNT, countIgnoreCase, CaseMode::Fold)
TOLV_ANY_OF_FORMS(TOLV_COUNT, countOf, CaseMode::Exact)
TOLV_ANY_OF_FORMS(TOLV_COUNT, countOfIgnoreCase, CaseMode::Fold)

}  // namespace tolv
