/*
 * Forwards String's operations to the IString it holds and wraps each text result in a String,
 * whose constructor turns a null pointer into the shared null string.
 */
#include "foundation/core/String.h"

namespace tolv {

String String::empty() noexcept {
    return String(emptyString());
}

// The appended text is complete before the assignment lets go of the old string, so `s += s`
// works, and other Strings sharing the old one keep their text.
String& String::operator+=(const String& text) {
    *this = String(m_string->append(*text));
    return *this;
}

StringPosition String::advance(StringPosition position, int count) const {
    return m_string->advance(position, count);
}

std::int32_t String::charAt(StringPosition position) const {
    return m_string->charAt(position);
}

// In CString a start outside the string counts as its end, where only an empty text matches.
bool String::startsWithAt(const char* text, StringPosition start) const {
    return m_string->startsWith(text, start);
}

StringPosition String::find(const char* text, StringPosition start) const {
    return m_string->find(text, start);
}

StringPosition String::findChar(std::int32_t character, StringPosition start) const {
    return m_string->find(character, start);
}

String String::substring(StringPosition start, StringPosition end) const {
    return String(m_string->substring(start, end));
}

String String::mid(int startIndex, int endIndex) const {
    return String(m_string->substring(startIndex, endIndex));
}

String String::replaceRange(StringPosition start, int count, const String& text) const {
    return String(m_string->replaceRange(start, count, *text));
}

String String::removeRange(StringPosition start, int count) const {
    return String(m_string->replaceRange(start, count, L""));
}

// The argument goes in front, unlike in the free concat below: "b" with prefix "a" gives "ab".
String String::concat(const wchar_t* prefix) const {
    return String(m_string->prepend(prefix));
}

String operator+(const String& first, const String& second) {
    return String(first->append(*second));
}

String concat(const String& first, const wchar_t* second) {
    return String(first->append(second));
}

String trim(const String& text, const Latin1CharSet& set) {
    return String(text->trim(set));
}

String replaceAll(const String& text, const char* pattern, const char* replacement) {
    return String(text->replaceAll(pattern, replacement));
}

// Dereferencing is sound even for a default-constructed String, which holds the null string rather
// than a null pointer.
String replaceAll(const String& text, const String& pattern, const String& replacement) {
    return String(text->replaceAll(*pattern, *replacement));
}

}  // namespace tolv
