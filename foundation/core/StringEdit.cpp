// Positions, comparison and the editing operations of CString that build new text.
#include <cstring>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/TextView.h"

namespace tolv {

namespace {

using detail::TextView;

// Reads characters forwards from a byte offset, skipping bytes that hold no character.
struct ForwardCursor {
    const Byte* data;
    int size;
    const ICharEncoding* encoding;
    int offset;

    bool next(std::int32_t& cp) {
        if (offset >= size) return false;
        const int behind = encoding->decodeNext(cp, data, size, offset);
        if (behind < 0) {
            offset = size;
            return false;
        }
        offset = behind;
        return true;
    }
};

// Whether the encoding holds the character exactly. Latin-1 would write "?" for anything
// above 0xFF; an edit moves to UTF-8 instead, so no character is lost.
bool canHold(const ICharEncoding& encoding, std::int32_t cp) {
    if (encoding.getEncodedSize(cp) == 0) return false;
    return encoding.getId() != EncodingLatin1 || (cp >= 0 && cp <= 0xFF);
}

struct Measure {
    int bytes = 0;
    int chars = 0;
    bool fits = true;
};

// The size of a text once written in `target`; characters that nothing can hold (beyond
// Unicode) are left out, and `fits` tells whether the text must move to UTF-8 first.
Measure measure(const TextView& text, const ICharEncoding& target) {
    Measure m;
    text.forEach([&](std::int32_t cp, int) {
        if (canHold(target, cp)) {
            m.bytes += target.getEncodedSize(cp);
            ++m.chars;
        } else if (utf8Encoding()->getEncodedSize(cp) > 0) {
            m.fits = false;
        }
    });
    return m;
}

int encodeText(const TextView& text, const ICharEncoding& target, Byte* buffer, int capacity,
               int offset) {
    text.forEach([&](std::int32_t cp, int) {
        if (canHold(target, cp)) offset = target.encode(cp, buffer, capacity, offset);
    });
    return offset;
}

// A string that adopts a buffer of `bytes` plus the encoding's terminator, filled by `fill`.
template <class Fill>
P<IString> buildString(const P<ICharEncoding>& encoding, int bytes, int length, Fill&& fill) {
    const int terminator = encoding->getEncodedSize(0);
    Byte* buffer = new Byte[static_cast<std::size_t>(bytes) + terminator];
    fill(buffer);
    encoding->encode(0, buffer, bytes + terminator, bytes);
    return newObject<CString>(buffer, bytes, length, true, encoding, BufferMode::Adopt);
}

[[noreturn]] void throwBadRange(const char* method) {
    throw CInvalidArgError(String("the range lies outside the string"), String(method));
}

}  // namespace

StringPosition CString::getPosition(int index) const {
    if (index == -1) return StringPosition::end();
    if (index == m_length) return {m_length, m_byteSize};
    if (index < 0 || index > m_length) return {index, -1};
    return {index, m_encoding->getOffsetOfChar(m_data, m_byteSize, index)};
}

int CString::hashCode() const {
    std::uint32_t h = 0;
    TextView::of(*this).forEach([&](std::int32_t cp, int) {
        h = (static_cast<std::uint32_t>(cp) ^ (h >> 2) ^ (h << 3)) & 0x7FFFFFFFu;
    });
    return static_cast<int>(h);
}

int CString::compare(const IBase& other) const {
    if (P<IString> text = providerCast<IString>(&other)) return compare(*text, {0, 0}, -1);
    return 1;
}

int CString::compare(const IString& text, StringPosition start, int count) const {
    if (start.isEnd()) start = {m_length, m_byteSize};
    if (start.offset < 0 || start.offset > m_byteSize) throwBadRange("compare");
    const TextView other = TextView::of(text);
    ForwardCursor mine{m_data, m_byteSize, m_encoding.get(), start.offset};
    ForwardCursor theirs{other.data, other.size, other.encoding, 0};
    std::int32_t a = 0;
    std::int32_t b = 0;
    for (int i = 0; count == -1 || i < count; ++i) {
        if (!theirs.next(b)) return mine.next(a) ? 1 : 0;
        if (!mine.next(a)) return -1;
        if (a != b) return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b) ? -1 : 1;
    }
    return 0;
}

P<IString> CString::substring(StringPosition start, StringPosition end) const {
    if (end.isEnd()) end = {m_length, m_byteSize};
    if (start.isEnd()) start = {m_length, m_byteSize};
    if (start.offset < 0 || end.offset > m_byteSize || start.offset > end.offset ||
        start.index > end.index) {
        throwBadRange("substring");
    }
    return newObject<CStringSlice>(P<const IString>(this), start, end);
}

P<IString> CString::substring(int startIndex, int endIndex) const {
    return substring(getPosition(startIndex), getPosition(endIndex));
}

namespace {

// Replaces `count` characters from `start` by `text`, in the string's own encoding unless the
// text holds characters that encoding cannot; then the result is UTF-8.
P<IString> replaceRangeIn(const CString& self, StringPosition start, int count,
                          const TextView& text) {
    const int length = self.getLength();
    const int byteSize = self.getByteSize();
    if (start.isEnd()) start = {length, byteSize};
    if (start.index < 0 || start.index > length || start.offset < 0 || start.offset > byteSize) {
        throwBadRange("replaceRange");
    }
    const ICharEncoding& encoding = self.encoding();
    const Measure inserted = measure(text, encoding);
    if (!inserted.fits) {
        const String copy = toUTF8String(String(P<const IString>(&self)));
        const auto& utf8 = static_cast<const CString&>(*copy);
        return replaceRangeIn(utf8, utf8.getPosition(start.index), count, text);
    }
    if (count < 0 || count > length - start.index) count = length - start.index;
    int endOffset = start.offset;
    if (count > 0) {
        endOffset = encoding.getOffsetOfChar(self.getData() + start.offset,
                                             byteSize - start.offset, count);
        endOffset = endOffset < 0 ? byteSize : start.offset + endOffset;
    }
    const int newSize = start.offset + inserted.bytes + (byteSize - endOffset);
    const int newLength = length - count + inserted.chars;
    const Byte* data = self.getData();
    return buildString(self.getEncoding(), newSize, newLength, [&](Byte* buffer) {
        std::memcpy(buffer, data, static_cast<std::size_t>(start.offset));
        const int at = encodeText(text, encoding, buffer, newSize, start.offset);
        std::memcpy(buffer + at, data + endOffset, static_cast<std::size_t>(byteSize - endOffset));
    });
}

struct Occurrence {
    int startOffset;
    int endOffset;
    int chars;
};

// Every non-overlapping occurrence of the pattern, left to right. An empty pattern has none.
std::vector<Occurrence> findAll(const CString& self, const TextView& pattern) {
    std::vector<std::int32_t> wanted;
    pattern.forEach([&](std::int32_t cp, int) { wanted.push_back(cp); });
    std::vector<Occurrence> found;
    if (wanted.empty()) return found;
    const TextView text = TextView::of(self);
    int offset = 0;
    while (offset < text.size) {
        const int start = text.encoding->findValidOffset(text.data, text.size, offset);
        if (start < 0) break;
        ForwardCursor cursor{text.data, text.size, text.encoding, start};
        std::size_t matched = 0;
        std::int32_t cp = 0;
        while (matched < wanted.size() && cursor.next(cp) && cp == wanted[matched]) ++matched;
        if (matched == wanted.size()) {
            found.push_back({start, cursor.offset, static_cast<int>(wanted.size())});
            offset = cursor.offset;
        } else {
            ForwardCursor step{text.data, text.size, text.encoding, start};
            step.next(cp);
            offset = step.offset;
        }
    }
    return found;
}

P<IString> replaceAllIn(const CString& self, const TextView& pattern, const TextView& replacement) {
    const std::vector<Occurrence> found = findAll(self, pattern);
    if (found.empty()) return P<IString>(const_cast<CString*>(&self));
    const ICharEncoding& encoding = self.encoding();
    const Measure inserted = measure(replacement, encoding);
    if (!inserted.fits) {
        const String copy = toUTF8String(String(P<const IString>(&self)));
        return replaceAllIn(static_cast<const CString&>(*copy), pattern, replacement);
    }
    int coveredBytes = 0;
    int coveredChars = 0;
    for (const Occurrence& o : found) {
        coveredBytes += o.endOffset - o.startOffset;
        coveredChars += o.chars;
    }
    const int n = static_cast<int>(found.size());
    const int newSize = self.getByteSize() + n * inserted.bytes - coveredBytes;
    const int newLength = self.getLength() + n * inserted.chars - coveredChars;
    const Byte* data = self.getData();
    return buildString(self.getEncoding(), newSize, newLength, [&](Byte* buffer) {
        int from = 0;
        int at = 0;
        for (const Occurrence& o : found) {
            std::memcpy(buffer + at, data + from, static_cast<std::size_t>(o.startOffset - from));
            at += o.startOffset - from;
            at = encodeText(replacement, encoding, buffer, newSize, at);
            from = o.endOffset;
        }
        std::memcpy(buffer + at, data + from, static_cast<std::size_t>(self.getByteSize() - from));
    });
}

}  // namespace

P<IString> CString::append(const wchar_t* text) const {
    return replaceRangeIn(*this, StringPosition::end(), 0, TextView::of(text));
}
P<IString> CString::append(const char* text) const {
    return replaceRangeIn(*this, StringPosition::end(), 0, TextView::of(text));
}
P<IString> CString::append(const IString& text) const {
    return replaceRangeIn(*this, StringPosition::end(), 0, TextView::of(text));
}
P<IString> CString::prepend(const wchar_t* text) const {
    return replaceRangeIn(*this, {0, 0}, 0, TextView::of(text));
}
P<IString> CString::prepend(const char* text) const {
    return replaceRangeIn(*this, {0, 0}, 0, TextView::of(text));
}
P<IString> CString::prepend(const IString& text) const {
    return replaceRangeIn(*this, {0, 0}, 0, TextView::of(text));
}
P<IString> CString::replaceRange(StringPosition start, int count, const wchar_t* text) const {
    return replaceRangeIn(*this, start, count, TextView::of(text));
}
P<IString> CString::replaceRange(int start, int count, const wchar_t* text) const {
    return replaceRangeIn(*this, getPosition(start), count, TextView::of(text));
}
P<IString> CString::replaceRange(StringPosition start, int count, const char* text) const {
    return replaceRangeIn(*this, start, count, TextView::of(text));
}
P<IString> CString::replaceRange(int start, int count, const char* text) const {
    return replaceRangeIn(*this, getPosition(start), count, TextView::of(text));
}
P<IString> CString::replaceRange(StringPosition start, int count, const IString& text) const {
    return replaceRangeIn(*this, start, count, TextView::of(text));
}
P<IString> CString::replaceRange(int start, int count, const IString& text) const {
    return replaceRangeIn(*this, getPosition(start), count, TextView::of(text));
}

P<IString> CString::replaceAll(const wchar_t* pattern, const wchar_t* replacement) const {
    return replaceAllIn(*this, TextView::of(pattern), TextView::of(replacement));
}
P<IString> CString::replaceAll(const char* pattern, const char* replacement) const {
    return replaceAllIn(*this, TextView::of(pattern), TextView::of(replacement));
}
P<IString> CString::replaceAll(const IString& pattern, const IString& replacement) const {
    return replaceAllIn(*this, TextView::of(pattern), TextView::of(replacement));
}
P<IString> CString::replaceAll(std::int32_t pattern, std::int32_t replacement) const {
    const char32_t p = static_cast<char32_t>(pattern);
    const char32_t r = static_cast<char32_t>(replacement);
    return replaceAllIn(*this, TextView::of(p), TextView::of(r));
}

}  // namespace tolv
