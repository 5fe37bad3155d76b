// The value type through which text travels, its factories and conversions.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/core/IString.h"

namespace tolv {

template <class T>
concept NarrowPointer = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;
template <class T>
concept WidePointer = std::is_same_v<T, const wchar_t*> || std::is_same_v<T, wchar_t*>;

// One pointer wide; always holds a string (an absent one is the shared null string).
class String {
public:
    // The shared null string.
    String() noexcept;
    // A narrow literal: read as Latin-1 and referenced without copying, so it must be a
    // literal (or another text that outlives every copy of the String).
    template <std::size_t N>
    String(const char (&literal)[N]) : String(fromNarrowLiteral(literal)) {}
    // A narrow text in a buffer: copied, since the buffer may not outlive the string.
    template <std::size_t N>
    String(char (&buffer)[N]) : String(fromNarrowCopy(buffer)) {}
    template <NarrowPointer T>
    String(T text) : String(fromNarrowCopy(text)) {}
    // Wide text: a literal is referenced, anything else copied. A null pointer gives the wide
    // null string.
    template <std::size_t N>
    String(const wchar_t (&literal)[N]) : String(fromWideLiteral(literal)) {}
    template <std::size_t N>
    String(wchar_t (&buffer)[N]) : String(fromWideCopy(buffer)) {}
    template <WidePointer T>
    String(T text) : String(fromWideCopy(text)) {}
    // Takes the string; a null P gives the shared null string.
    String(P<IString> string) noexcept;
    String(P<const IString> string) noexcept;

    String(const String&) noexcept = default;
    // Takes the other's string without counting; the other is left holding the shared null
    // string, so it stays usable like any String.
    String(String&& other) noexcept;
    String& operator=(const String&) noexcept = default;
    String& operator=(String&& other) noexcept;
    ~String() = default;

    // A String holding the shared empty string (not null).
    static String empty() noexcept;

    const IString* operator->() const noexcept { return m_string.get(); }
    const IString& operator*() const noexcept { return *m_string; }
    const IString* get() const noexcept { return m_string.get(); }
    const P<const IString>& ptr() const noexcept { return m_string; }

    String& operator+=(const String& text);
    template <std::size_t N>
    String& operator+=(const char (&text)[N]) {
        *this = String(m_string->append(static_cast<const char*>(text)));
        return *this;
    }

    // Thin helpers over single string operations.
    // The position moved by a number of characters (backwards when negative).
    StringPosition advance(StringPosition position, int count) const;
    // The character at a position; 0 outside the string.
    std::int32_t charAt(StringPosition position) const;
    // Whether the string, from a position, begins with the narrow text.
    bool startsWithAt(const char* text, StringPosition start) const;
    // The first position of the narrow text, or of the character, at or after the start;
    // (-1, -1) when there is none.
    StringPosition find(const char* text, StringPosition start) const;
    StringPosition findChar(std::int32_t character, StringPosition start) const;
    String substring(StringPosition start, StringPosition end) const;
    // The slice from a character index to an end index (-1 for the end).
    String mid(int startIndex, int endIndex = -1) const;
    String replaceRange(StringPosition start, int count, const String& text) const;
    String removeRange(StringPosition start, int count) const;
    String concat(const wchar_t* prefix) const;

private:
    // The shared null string as a reference of this String's own.
    static P<const IString> heldNullString() noexcept;

    static String fromNarrowLiteral(const char* literal);
    static String fromNarrowCopy(const char* text);
    static String fromWideLiteral(const wchar_t* literal);
    static String fromWideCopy(const wchar_t* text);

    P<const IString> m_string;
};

String operator+(const String& first, const String& second);
template <std::size_t N>
String operator+(const char (&first)[N], const String& second) {
    return String(second->prepend(static_cast<const char*>(first)));
}
template <std::size_t N>
String operator+(const String& first, const char (&second)[N]) {
    return String(first->append(static_cast<const char*>(second)));
}
template <std::size_t N>
String operator+(const wchar_t (&first)[N], const String& second) {
    return String(second->prepend(static_cast<const wchar_t*>(first)));
}
// The string followed by a wide text.
String concat(const String& first, const wchar_t* second);

// Every occurrence of the pattern replaced; this is how the named placeholders of messages
// ("%URI%", "%TEXT%", ...) are filled.
String replaceAll(const String& text, const char* pattern, const char* replacement);
String replaceAll(const String& text, const String& pattern, const String& replacement);

// The text without spaces, tabs or whatever else the set holds at either end.
String trim(const String& text, const Latin1CharSet& set);

// Factories. The copying ones answer a null pointer with the null string of their kind.
String makeLatin1StringCopy(const char* text);
String makeLatin1String(const char* text, int length);
String adoptLatin1String(char* buffer);
String makeUTF8String(const char* bytes, int byteLength);
String makeUTF8String(const char8_t* bytes, int byteLength = -1);
String makeWCharStringCopy(const wchar_t* text);
String makeWCharString(const wchar_t* text, int length);
String adoptWCharString(wchar_t* buffer);
String adoptUTF16String(char16_t* buffer, int byteLength);
String makeUTF16String(const char16_t* text, int length);
String makeUTF32String(const char32_t* text);
String makeUTF32StringTerminated(const char32_t* text);
String makeCPString(const char* text);

// The shared strings.
const P<IString>& nullString();
const P<IString>& emptyString();
const P<IString>& latin1NullString();
const P<IString>& utf16NullString();
const P<IString>& utf32NullString();
const P<IString>& wcharNullString();
const P<IString>& cpNullString();

namespace detail {

// The shared null string when it is immortal, as nullString makes it: its references need no
// counting, since it ignores them. Null if it were not, and Strings would count it as usual.
inline const IString* uncountedNullString() noexcept {
    static const IString* const string = []() -> const IString* {
        const IString* null = nullString().get();
        const auto* counted = dynamic_cast<const CReferencable*>(null);
        return counted && counted->isImmortal() ? null : nullptr;
    }();
    return string;
}

}  // namespace detail

// Inline, as are the moves below: a String is made empty or moved (a vector growing, a value
// returned through a move) far more often than its text is looked at, and taking the shared
// null string this way is a plain store.
inline P<const IString> String::heldNullString() noexcept {
    if (const IString* null = detail::uncountedNullString()) return P<const IString>(null, adopt);
    return P<const IString>(nullString());
}

inline String::String() noexcept : m_string(heldNullString()) {}

// Inline: every factory's result passes through here.
inline String::String(P<IString> string) noexcept
    : m_string(string ? P<const IString>(std::move(string)) : heldNullString()) {}

inline String::String(P<const IString> string) noexcept
    : m_string(string ? std::move(string) : heldNullString()) {}

inline String::String(String&& other) noexcept
    : m_string(std::exchange(other.m_string, heldNullString())) {}

inline String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        // Our old string is released last, after both Strings are in their final state: its
        // release may end an object that owns `other`.
        P<const IString> old =
            std::exchange(m_string, std::exchange(other.m_string, heldNullString()));
    }
    return *this;
}

// Conversions into a kind. Each answers the string itself when it already has the kind's
// encoding (and is terminated, where the result must be), and the kind's null string for a
// null string. Characters the target cannot hold are dropped, except in Latin-1, which writes
// "?". Wide strings hold wchar_t, which is UTF-32 here.
String toWCharString(const String& text);
String toUTF16String(const String& text);
String toUTF8String(const String& text);
String toUTF8StringUnterminated(const String& text);
String toLatin1String(const String& text);
String toLatin1StringUnterminated(const String& text);
String toCPString(const String& text);
String toUTF32String(const String& text);

// Whether every character of the text survives a conversion into the encoding. Callers that
// name files with the result must check this rather than let a character silently vanish.
bool convertsWithoutLoss(const IString& text, const ICharEncoding& target);

// Text as a std::string of UTF-8 bytes, for the standard library and tests.
std::string toStdString(const String& text);

}  // namespace tolv
