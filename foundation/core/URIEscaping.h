// The two forms of every URI component, escaped as written in a URI and decoded into plain
// characters, and the functions that lead from one to the other. All of them take and give
// String values and leave their argument untouched; when nothing needs to change they answer the
// argument itself, so a component without escapes shares one string between its two forms.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "foundation/core/String.h"

namespace tolv {

// The characters of the escapable class that a component keeps as they are.
inline constexpr char UserInfoAllowedChars[] = ";:,&=+$";
inline constexpr char PathAllowedChars[] = ";:,/@&=+$";
inline constexpr char QueryAllowedChars[] = ";:,/?@&=+$";
inline constexpr char FragmentAllowedChars[] = ";:,/?@&=+$";

// Every escapable character that `allowed` does not list becomes '%' and two lower-case hex
// digits. Escapable are the controls 1-31, space, " # $ % & + , / : ; < = > ? @ [ \ ] ^ ` { | }
// and DEL; letters, digits, the marks - _ . ! ~ * ' ( ), NUL and every non-ASCII character
// stay. `allowed` is ASCII text.
String escapeComponent(const String& text, const char* allowed);

// Replaces each escape ('%' and two hex digits of either case) by the character it encodes when
// that character's code point is at least `minimum`. An escaped UTF-8 sequence becomes its one
// character; a byte that does not start a complete, valid sequence is read as Latin-1. Malformed
// escapes stay. A null text gives the null string.
String percentDecode(const String& text, std::int32_t minimum);
// percentDecode with minimum 128: escapes of non-ASCII characters become those characters while
// escapes of ASCII characters stay escapes.
String decodeNonASCIIEscapes(const String& text);
// Every character from 128 up as the escapes of its UTF-8 bytes; ASCII (escapes included) stays.
String escapeNonASCII(const String& text);

namespace detail {

// A URI component while a URI is put together: a null pointer when the component is absent.
// Unlike String, it moves without touching reference counts, which is most of the cost of
// splitting a URI into its many components.
using Component = P<const IString>;

// The functions above for URI building: a null answer means that the text stays as it is.
Component escapedOrNull(const IString& text, const char* allowed);
Component decodedOrNull(const IString& text, std::int32_t minimum);
class URIText;
// The same for a text already laid out; null also when the text is left as laid out (so a text
// that URIText had to replace is not answered by its replacement).
Component decodedOrNull(const URIText& chars, std::int32_t minimum);
// The same for Latin-1 characters.
Component decodedOrNull(const Byte* latin1, int count, std::int32_t minimum);
Component asciiEscapedOrNull(const IString& text);

// The characters of one string laid out for index arithmetic, and cuts of it. Latin-1 text, and
// UTF-8 or code-page text that is all ASCII, is read in place, one character per byte; anything
// else is decoded once into code points with their byte offsets. A text with bytes that form no
// character (invalid UTF-8, lone surrogates) is replaced by a new string of its characters, so that
// no cut carries such bytes along. The text must outlive the URIText.
class URIText {
public:
    explicit URIText(const IString& text);

    int size() const { return m_size; }
    // Calls f(chars, size) with a pointer to Byte (Latin-1 characters) or to char32_t.
    template <class F>
    decltype(auto) visit(F&& f) const {
        if (m_bytes) return f(m_bytes, m_size);
        return f(static_cast<const char32_t*>(m_chars.data()), m_size);
    }
    // The characters [from, to) as a string: the text itself when that is all of it, the empty
    // string when the cut is empty, a copy when it is short, else one sharing the text's bytes.
    Component slice(int from, int to) const;
    // The new string that replaced a text with bytes that form no character; null otherwise.
    const Component& replacement() const { return m_replacement; }
    // The string laid out: the text, or its replacement.
    const IString& text() const { return *m_text; }
    // Where character i (or the end, at size()) begins in the bytes of text().
    int byteOffset(int i) const { return m_bytes ? i : m_offsets[static_cast<std::size_t>(i)]; }

private:
    // False when the text holds bytes that form no character; the characters are loaded anyway.
    bool load(const IString& text);

    const IString* m_text = nullptr;
    Component m_replacement;
    const Byte* m_bytes = nullptr;
    int m_size = 0;
    std::vector<char32_t> m_chars;
    std::vector<int> m_offsets;  // byte offset of each character and of the end
};

// The decoding (every escape) of a whole text, and where each character went, so that the decoded
// form of any part of the text is a cut of one string. That holds for the parts whose ends no
// escape straddles, as URI components: they end at delimiters, and no escape contains one.
class URIDecoding {
public:
    explicit URIDecoding(const URIText& text);
    ~URIDecoding();

    // The decoded form of the characters [from, to) of the text, a cut of one decoded string;
    // null when those hold no escape, so that the cut of the text itself is their decoded form.
    Component changedForm(int from, int to) const;

private:
    Component m_decoded;  // null when the text holds no escape
    std::optional<URIText> m_decodedText;
    std::vector<int> m_positions;  // decoded index of each character of the text, and of its end
};

// The characters [from, to) of a text whose bytes they occupy are [start, end), as URIText::slice
// cuts them.
Component sliceText(const IString& text, int from, int to, int start, int end);

// A new string of the characters: Latin-1 when every one fits, UTF-8 otherwise.
Component makeURIString(const char32_t* chars, int count);
Component makeURIString(const Byte* latin1, int count);

// One chunk of a text being put together: a string, or ASCII text that outlives the call.
class TextChunk {
public:
    // Left unset: the joiner's array of chunks is not cleared each time a text is put together.
    TextChunk() = default;
    TextChunk(const char* ascii) : m_string(nullptr), m_ascii(ascii) {}
    TextChunk(const IString& text) : m_string(&text), m_ascii(nullptr) {}

    const IString* string() const { return m_string; }
    const char* ascii() const { return m_ascii; }

private:
    const IString* m_string;
    const char* m_ascii;
};

// The chunks one after the other as one new string, written in a single allocation.
Component joinText(const TextChunk* chunks, int count);
inline Component joinText(std::initializer_list<TextChunk> chunks) {
    return joinText(chunks.begin(), static_cast<int>(chunks.size()));
}

// Collects the chunks of a text that is put together from optional parts; an absent component
// adds nothing. It keeps pointers only: every chunk must live until finish.
class TextJoiner {
public:
    void add(const char* ascii) { m_chunks[m_count++] = TextChunk(ascii); }
    void add(const Component& text) {
        if (text) m_chunks[m_count++] = TextChunk(*text);
    }
    // The text, or the text and a component after it when the component is present.
    void add(const char* ascii, const Component& text) {
        if (!text) return;
        add(ascii);
        add(text);
    }
    Component finish() const { return joinText(m_chunks, m_count); }

private:
    static constexpr int Capacity = 16;  // a URI text has at most 9 chunks
    TextChunk m_chunks[Capacity];
    int m_count = 0;
};

}  // namespace detail
}  // namespace tolv
