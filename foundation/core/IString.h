// The immutable string interface. Every operation works on any encoding and any mix of
// encodings: arguments are decoded on the fly rather than converted.
#pragma once

#include <cstdint>

#include "foundation/core/CharEncoding.h"

namespace tolv {

// Declared ahead of its body because the StringList alias below names it. An incomplete type is
// enough there: a string list holds plain pointers to strings and never looks inside one.
class IString;

// A character index and the byte offset of that character in one string. (-1, -1) stands for
// the end as an argument and for "not found" as a result.
struct StringPosition {
    // Counts characters, not bytes or code units. CharReader does its bookkeeping with the index
    // (how many characters may still be read, which batch entry a position falls on) and its
    // decoding with the offset, so the two must describe the same character. In the UTF-8 text
    // "aéb" the b is {2, 3}, because the é before it takes two bytes; {2, 2} would start decoding
    // in the middle of a character.
    std::int32_t index = 0;
    // Relative to the first byte of the string's data, so a decoder can start here without
    // scanning from the beginning, as CharReader::refill does through m_resume. With a fixed
    // character size it follows from the index: index 3 is offset 3 in Latin-1 and offset 12 in
    // UTF-32. In a variable-length encoding only a scan can tell, so an offset is of use only with
    // the data it was obtained from.
    std::int32_t offset = 0;

    // Stands for the first character, {0, 0}, which is also where a CharReader starts by default.
    // A backwards walk from there yields nothing, since no characters lie before index 0; it needs
    // an explicit start, for example end().
    constexpr StringPosition() = default;
    // Takes both numbers as they come, without checking their range or that they belong together.
    // It is not explicit, so a braced pair such as {0, 0} converts to a position in default
    // arguments, calls and return statements.
    constexpr StringPosition(std::int32_t i, std::int32_t o) : index(i), offset(o) {}
    // A marker, not a place in the text: its offset of -1 must not reach a decoder. CharReader
    // replaces it with {limit, byte size} in its constructor and in seek before using the offset;
    // for five wide characters that is {5, 20}. Because the same value also reports a failed
    // search, test a result with isEnd() before passing it on as a start, or "not found" turns
    // into "from the end" and a forwards walk reads nothing.
    static constexpr StringPosition end() { return {-1, -1}; }
    // Looks at the index alone, so the offset of an end marker does not matter. The position just
    // behind the last character, such as {5, 5} in five Latin-1 characters, is an ordinary
    // position and answers false, although CharReader starts from the same place for both.
    constexpr bool isEnd() const { return index == -1; }
    // Compares index and offset member by member, without resolving the end marker: end() and {5,
    // 5} differ even where both denote the end of the same five-character text. Positions from
    // different strings can compare equal, so the result has meaning only within one string.
    friend constexpr bool operator==(StringPosition, StringPosition) = default;
};

// Gives objects an order of their own, which the arrays use when sort is called with just a
// direction. Only the sign of the result carries meaning, so test it against 0 and not for 1 or
// -1. The other object is passed by reference, so a null element has to be dealt with before the
// call. The virtual base lets a class implement several such interfaces and still have a single
// IBase part.
class IComparable : public virtual IBase {
public:
    // Negative, 0 or positive; an object that cannot be compared with this one sorts below it.
    virtual int compare(const IBase& other) const = 0;
};

// A character-set argument: an array of characters and a count, -1 meaning that the array
// ends at its first zero element. Members are read like a string, in array order. Wide sets
// hold wchar_t (UTF-32 here), Latin-1 sets one byte per character.
template <class T>
struct TCharSet {
    // Borrowed, not copied: the array must outlive the set and a CharReader built from it, which
    // reads the members from this memory. A null pointer is an empty set whatever the count says;
    // charSetCount tests for it before it looks for a closing zero.
    const T* chars = nullptr;
    // Counted in elements, not bytes; CharReader multiplies by sizeof(T), so 3 wide members are 12
    // bytes. An explicit count lets zero itself be a member: the array 'a', 0, 'b' has three
    // members with count 3 but only one with -1. charSetCount treats every negative number like
    // -1, and then the array must contain a closing zero, since the search for it has no other
    // bound. A count of 0 is an empty set.
    std::int32_t count = -1;

    // Not explicit, so a string literal can be passed where a set is expected. The element type
    // picks the overload: "abc" becomes a Latin1CharSet and L"abc" a WideCharSet, each closed by
    // the literal's own terminating zero. CharReader's set constructor deduces T from a TCharSet,
    // which a bare literal is not; a literal given to the reader directly is taken by its text
    // constructors. Pass a count for an array that has no closing zero.
    constexpr TCharSet(const T* c, std::int32_t n = -1) : chars(c), count(n) {}
};
using WideCharSet = TCharSet<wchar_t>;
using Latin1CharSet = TCharSet<char>;
using UTF32CharSet = TCharSet<unsigned int>;

// A string-list argument: an array of string pointers and a count, -1 meaning that the array
// ends at a null pointer.
template <class T>
struct TStringList {
    // Neither the pointers nor the texts can be changed through this. The list owns nothing and
    // takes no reference to IString entries, so the array and each text in it must stay alive
    // while the list is used. An array of P<IString> does not fit, because its elements are smart
    // pointers; collect the plain pointers in an array of their own.
    const T* const* items = nullptr;
    // Counts list entries, not characters. With -1 the array needs a null pointer behind its last
    // entry: { "ab", "cd", nullptr } is a list of two, and the same array with count 1 is a list
    // of just "ab". An empty text is still a non-null pointer, so it is an entry and does not
    // close the list.
    std::int32_t count = -1;

    // Not explicit, so an array of string pointers can be passed where a list is expected, and the
    // pointer type selects the wide, narrow or IString form. The array's size is lost in that
    // conversion; leaving out n therefore relies on the closing null pointer.
    constexpr TStringList(const T* const* i, std::int32_t n = -1) : items(i), count(n) {}
};
using WideStringList = TStringList<wchar_t>;
using NarrowStringList = TStringList<char>;
using StringList = TStringList<IString>;

// The operations every string offers, declared once for the interface and its implementation.
// Text arguments come as wide text (wchar_t, UTF-32 here), narrow text (one Latin-1 character
// per byte), another string or one code point. A start is a position or a character index;
// -1 means the end. Operations named ...IgnoreCase fold characters with the simple lower-case
// mapping before comparing.
#define TOLV_STRING_OPERATIONS(TAIL) \
    virtual StringPosition getPosition(int index) const TAIL; \
    virtual StringPosition advance(StringPosition position, int count) const TAIL; \
    virtual bool canStepBack() const TAIL; \
    virtual std::int32_t nextChar(StringPosition& position) const TAIL; \
    virtual std::int32_t previousChar(StringPosition& position) const TAIL; \
    virtual std::int32_t getCharAt(int index) const TAIL; \
    virtual std::int32_t getCharAt(StringPosition position) const TAIL; \
    virtual std::int32_t charAt(int index) const TAIL; \
    virtual std::int32_t charAt(StringPosition position) const TAIL; \
    virtual int hashCode() const TAIL; \
    virtual int compare(const wchar_t* text, StringPosition start, int count) const TAIL; \
    virtual int compare(const wchar_t* text, int start, int count) const TAIL; \
    virtual int compare(const char* text, StringPosition start, int count) const TAIL; \
    virtual int compare(const char* text, int start, int count) const TAIL; \
    virtual int compare(const IString& text, StringPosition start, int count) const TAIL; \
    virtual int compare(const IString& text, int start, int count) const TAIL; \
    virtual int compareIgnoreCase(const wchar_t* text, StringPosition start, int count) const TAIL; \
    virtual int compareIgnoreCase(const wchar_t* text, int start, int count) const TAIL; \
    virtual int compareIgnoreCase(const char* text, StringPosition start, int count) const TAIL; \
    virtual int compareIgnoreCase(const char* text, int start, int count) const TAIL; \
    virtual int compareIgnoreCase(const IString& text, StringPosition start, int count) const TAIL; \
    virtual int compareIgnoreCase(const IString& text, int start, int count) const TAIL; \
    virtual int collate(const wchar_t* text) const TAIL; \
    virtual int collate(const char* text) const TAIL; \
    virtual int collate(const IString& text) const TAIL; \
    virtual int collateIgnoreCase(const wchar_t* text) const TAIL; \
    virtual int collateIgnoreCase(const char* text) const TAIL; \
    virtual int collateIgnoreCase(const IString& text) const TAIL; \
    virtual bool equals(const wchar_t* text, StringPosition start, int count) const TAIL; \
    virtual bool equals(const wchar_t* text, int start, int count) const TAIL; \
    virtual bool equals(const char* text, StringPosition start, int count) const TAIL; \
    virtual bool equals(const char* text, int start, int count) const TAIL; \
    virtual bool equals(const IString& text, StringPosition start, int count) const TAIL; \
    virtual bool equals(const IString& text, int start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const wchar_t* text, StringPosition start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const wchar_t* text, int start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const char* text, StringPosition start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const char* text, int start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const IString& text, StringPosition start, int count) const TAIL; \
    virtual bool equalsIgnoreCase(const IString& text, int start, int count) const TAIL; \
    virtual bool startsWith(const wchar_t* text, StringPosition start) const TAIL; \
    virtual bool startsWith(const wchar_t* text, int start) const TAIL; \
    virtual bool startsWith(const char* text, StringPosition start) const TAIL; \
    virtual bool startsWith(const char* text, int start) const TAIL; \
    virtual bool startsWith(const IString& text, StringPosition start) const TAIL; \
    virtual bool startsWith(const IString& text, int start) const TAIL; \
    virtual bool startsWithIgnoreCase(const wchar_t* text, StringPosition start) const TAIL; \
    virtual bool startsWithIgnoreCase(const wchar_t* text, int start) const TAIL; \
    virtual bool startsWithIgnoreCase(const char* text, StringPosition start) const TAIL; \
    virtual bool startsWithIgnoreCase(const char* text, int start) const TAIL; \
    virtual bool startsWithIgnoreCase(const IString& text, StringPosition start) const TAIL; \
    virtual bool startsWithIgnoreCase(const IString& text, int start) const TAIL; \
    virtual bool endsWith(const wchar_t* text) const TAIL; \
    virtual bool endsWith(const char* text) const TAIL; \
    virtual bool endsWith(const IString& text) const TAIL; \
    virtual bool endsWithIgnoreCase(const wchar_t* text) const TAIL; \
    virtual bool endsWithIgnoreCase(const char* text) const TAIL; \
    virtual bool endsWithIgnoreCase(const IString& text) const TAIL; \
    virtual StringPosition find(std::int32_t character, StringPosition start) const TAIL; \
    virtual StringPosition find(std::int32_t character, int start) const TAIL; \
    virtual StringPosition find(const wchar_t* text, StringPosition start) const TAIL; \
    virtual StringPosition find(const wchar_t* text, int start) const TAIL; \
    virtual StringPosition find(const char* text, StringPosition start) const TAIL; \
    virtual StringPosition find(const char* text, int start) const TAIL; \
    virtual StringPosition find(const IString& text, StringPosition start) const TAIL; \
    virtual StringPosition find(const IString& text, int start) const TAIL; \
    virtual StringPosition findIgnoreCase(std::int32_t character, StringPosition start) const TAIL; \
    virtual StringPosition findIgnoreCase(std::int32_t character, int start) const TAIL; \
    virtual StringPosition findIgnoreCase(const wchar_t* text, StringPosition start) const TAIL; \
    virtual StringPosition findIgnoreCase(const wchar_t* text, int start) const TAIL; \
    virtual StringPosition findIgnoreCase(const char* text, StringPosition start) const TAIL; \
    virtual StringPosition findIgnoreCase(const char* text, int start) const TAIL; \
    virtual StringPosition findIgnoreCase(const IString& text, StringPosition start) const TAIL; \
    virtual StringPosition findIgnoreCase(const IString& text, int start) const TAIL; \
    virtual StringPosition findFirstOf(const WideStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const WideStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const NarrowStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const NarrowStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const StringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const StringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const WideCharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const WideCharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const Latin1CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const Latin1CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const UTF32CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOf(const UTF32CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const WideStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const WideStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const NarrowStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const NarrowStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const StringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const StringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const WideCharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const WideCharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const Latin1CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const Latin1CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const UTF32CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findFirstOfIgnoreCase(const UTF32CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLast(const wchar_t* text, StringPosition start) const TAIL; \
    virtual StringPosition findLast(const wchar_t* text, int start) const TAIL; \
    virtual StringPosition findLast(const char* text, StringPosition start) const TAIL; \
    virtual StringPosition findLast(const char* text, int start) const TAIL; \
    virtual StringPosition findLast(const IString& text, StringPosition start) const TAIL; \
    virtual StringPosition findLast(const IString& text, int start) const TAIL; \
    virtual StringPosition findLast(std::int32_t character, StringPosition start) const TAIL; \
    virtual StringPosition findLast(std::int32_t character, int start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const wchar_t* text, StringPosition start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const wchar_t* text, int start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const char* text, StringPosition start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const char* text, int start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const IString& text, StringPosition start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(const IString& text, int start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(std::int32_t character, StringPosition start) const TAIL; \
    virtual StringPosition findLastIgnoreCase(std::int32_t character, int start) const TAIL; \
    virtual StringPosition findLastOf(const WideStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const WideStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const NarrowStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const NarrowStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const StringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const StringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const WideCharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const WideCharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const Latin1CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const Latin1CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const UTF32CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOf(const UTF32CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const WideStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const WideStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const NarrowStringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const NarrowStringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const StringList& list, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const StringList& list, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const WideCharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const WideCharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const Latin1CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const Latin1CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const UTF32CharSet& set, StringPosition start, std::int32_t* which) const TAIL; \
    virtual StringPosition findLastOfIgnoreCase(const UTF32CharSet& set, int start, std::int32_t* which) const TAIL; \
    virtual P<IString> substring(StringPosition start, StringPosition end) const TAIL; \
    virtual P<IString> substring(int startIndex, int endIndex) const TAIL; \
    virtual P<IString> append(const wchar_t* text) const TAIL; \
    virtual P<IString> append(const char* text) const TAIL; \
    virtual P<IString> append(const IString& text) const TAIL; \
    virtual P<IString> prepend(const wchar_t* text) const TAIL; \
    virtual P<IString> prepend(const char* text) const TAIL; \
    virtual P<IString> prepend(const IString& text) const TAIL; \
    virtual P<IString> replaceRange(StringPosition start, int count, const wchar_t* text) const TAIL; \
    virtual P<IString> replaceRange(int start, int count, const wchar_t* text) const TAIL; \
    virtual P<IString> replaceRange(StringPosition start, int count, const char* text) const TAIL; \
    virtual P<IString> replaceRange(int start, int count, const char* text) const TAIL; \
    virtual P<IString> replaceRange(StringPosition start, int count, const IString& text) const TAIL; \
    virtual P<IString> replaceRange(int start, int count, const IString& text) const TAIL; \
    virtual P<IString> nextToken(StringPosition& position, const wchar_t* separator) const TAIL; \
    virtual P<IString> nextToken(StringPosition& position, const char* separator) const TAIL; \
    virtual P<IString> nextToken(StringPosition& position, const IString& separator) const TAIL; \
    virtual P<IString> nextToken(StringPosition& position, std::int32_t separator) const TAIL; \
    virtual P<IString> nextTokenIgnoreCase(StringPosition& position, const wchar_t* separator) const TAIL; \
    virtual P<IString> nextTokenIgnoreCase(StringPosition& position, const char* separator) const TAIL; \
    virtual P<IString> nextTokenIgnoreCase(StringPosition& position, const IString& separator) const TAIL; \
    virtual P<IString> nextTokenIgnoreCase(StringPosition& position, std::int32_t separator) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const WideStringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const NarrowStringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const StringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const WideCharSet& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const Latin1CharSet& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOf(StringPosition& position, const UTF32CharSet& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const WideStringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const NarrowStringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const StringList& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const WideCharSet& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const Latin1CharSet& separators, std::int32_t* which) const TAIL; \
    virtual P<IString> nextTokenOfIgnoreCase(StringPosition& position, const UTF32CharSet& separators, std::int32_t* which) const TAIL; \
    virtual int count(const wchar_t* text) const TAIL; \
    virtual int count(const char* text) const TAIL; \
    virtual int count(const IString& text) const TAIL; \
    virtual int count(std::int32_t character) const TAIL; \
    virtual int countIgnoreCase(const wchar_t* text) const TAIL; \
    virtual int countIgnoreCase(const char* text) const TAIL; \
    virtual int countIgnoreCase(const IString& text) const TAIL; \
    virtual int countIgnoreCase(std::int32_t character) const TAIL; \
    virtual int countOf(const WideStringList& list) const TAIL; \
    virtual int countOf(const NarrowStringList& list) const TAIL; \
    virtual int countOf(const StringList& list) const TAIL; \
    virtual int countOf(const WideCharSet& set) const TAIL; \
    virtual int countOf(const Latin1CharSet& set) const TAIL; \
    virtual int countOf(const UTF32CharSet& set) const TAIL; \
    virtual int countOfIgnoreCase(const WideStringList& list) const TAIL; \
    virtual int countOfIgnoreCase(const NarrowStringList& list) const TAIL; \
    virtual int countOfIgnoreCase(const StringList& list) const TAIL; \
    virtual int countOfIgnoreCase(const WideCharSet& set) const TAIL; \
    virtual int countOfIgnoreCase(const Latin1CharSet& set) const TAIL; \
    virtual int countOfIgnoreCase(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trim(std::int32_t character) const TAIL; \
    virtual P<IString> trimIgnoreCase(std::int32_t character) const TAIL; \
    virtual P<IString> trimStart(std::int32_t character) const TAIL; \
    virtual P<IString> trimStartIgnoreCase(std::int32_t character) const TAIL; \
    virtual P<IString> trimEnd(std::int32_t character) const TAIL; \
    virtual P<IString> trimEndIgnoreCase(std::int32_t character) const TAIL; \
    virtual P<IString> trim(const WideCharSet& set) const TAIL; \
    virtual P<IString> trim(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trim(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trimIgnoreCase(const WideCharSet& set) const TAIL; \
    virtual P<IString> trimIgnoreCase(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trimIgnoreCase(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trimStart(const WideCharSet& set) const TAIL; \
    virtual P<IString> trimStart(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trimStart(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trimStartIgnoreCase(const WideCharSet& set) const TAIL; \
    virtual P<IString> trimStartIgnoreCase(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trimStartIgnoreCase(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trimEnd(const WideCharSet& set) const TAIL; \
    virtual P<IString> trimEnd(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trimEnd(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> trimEndIgnoreCase(const WideCharSet& set) const TAIL; \
    virtual P<IString> trimEndIgnoreCase(const Latin1CharSet& set) const TAIL; \
    virtual P<IString> trimEndIgnoreCase(const UTF32CharSet& set) const TAIL; \
    virtual P<IString> replaceAll(const wchar_t* pattern, const wchar_t* replacement) const TAIL; \
    virtual P<IString> replaceAll(const char* pattern, const char* replacement) const TAIL; \
    virtual P<IString> replaceAll(const IString& pattern, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAll(std::int32_t pattern, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAllIgnoreCase(const wchar_t* pattern, const wchar_t* replacement) const TAIL; \
    virtual P<IString> replaceAllIgnoreCase(const char* pattern, const char* replacement) const TAIL; \
    virtual P<IString> replaceAllIgnoreCase(const IString& pattern, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAllIgnoreCase(std::int32_t pattern, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAny(const WideStringList& patterns, const wchar_t* replacement) const TAIL; \
    virtual P<IString> replaceAny(const NarrowStringList& patterns, const char* replacement) const TAIL; \
    virtual P<IString> replaceAny(const StringList& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAny(const WideCharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAny(const Latin1CharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAny(const UTF32CharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAny(const WideCharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAny(const Latin1CharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAny(const UTF32CharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const WideStringList& patterns, const wchar_t* replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const NarrowStringList& patterns, const char* replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const StringList& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const WideCharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const Latin1CharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const UTF32CharSet& patterns, const IString& replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const WideCharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const Latin1CharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> replaceAnyIgnoreCase(const UTF32CharSet& patterns, std::int32_t replacement) const TAIL; \
    virtual P<IString> toLowerCase() const TAIL; \
    virtual P<IString> toUpperCase() const TAIL;

// All functions here are const, and operations that produce text hand it back as a P<IString>
// instead of changing this one. Reading rests on four accessors together: CharReader takes
// getData, getByteSize, getEncoding and getLength when it is built and does not ask again, so they
// must agree with each other. The using line keeps the one-argument compare of IComparable
// visible, which the three-argument overloads declared here would otherwise hide.
class IString : public virtual IComparable {
public:
    using IComparable::compare;

    // Expands the whole list as pure virtual functions. A class can expand the same macro with
    // another tail, such as override, and so match the list exactly; an operation added to the
    // macro leaves an implementation abstract until it is defined there. The list has no default
    // arguments, so callers spell out start and count. Where both forms exist, a plain number
    // selects the index overload and a StringPosition the other. A StringPosition& parameter needs
    // a variable, since the call may write to it.
    TOLV_STRING_OPERATIONS(= 0)

    // Accessors.
    virtual bool isNull() const = 0;
    virtual std::uint32_t getEncodingId() const = 0;
    virtual bool hasEncoding(std::uint32_t id) const = 0;
    // CharReader dereferences the result without a test, so an implementation has to return an
    // encoding even for a null or empty string. The reader keeps only the plain address once the
    // returned P is gone; something else, such as the string itself, must hold the encoding for as
    // long as a reader walks the text.
    virtual P<ICharEncoding> getEncoding() const = 0;
    // In characters, so it matches StringPosition::index and not getByteSize. CharReader uses it
    // as its limit: with a length of 3 over five Latin-1 bytes, a forwards reader stops after the
    // third character, and a start at index 4 reads nothing.
    virtual int getLength() const = 0;
    // Kept apart from isNull, and the difference shows: CError replaces a null message with
    // "Unspecified error" but looks no further, while CInvalidArgError puts its fallback words in
    // place of an empty name. Both questions are asked through the string pointer, so a null
    // string is still an object that answers calls and not a null pointer.
    virtual bool isEmpty() const = 0;
    // Worth asking before getData is given to code that expects a C string, because the data may
    // otherwise end without a closing zero. Code that goes by getByteSize, as CharReader does,
    // needs no terminator.
    virtual bool isTerminated() const = 0;
    // This string when it is terminated, else a terminated copy.
    virtual P<IString> toTerminated() const = 0;
    // Callers count on this address beyond the call: CharReader stores it for the whole walk, and
    // CException::what returns the address it gets from its member string. An implementation must
    // therefore hand out memory that stays put as long as the string lives, not a buffer filled
    // for the call. The bytes are in the string's own encoding, so read them together with
    // getEncoding and getByteSize.
    virtual const Byte* getData() const = 0;
    // Must cover the text without a terminator: CharReader turns an end start into {limit, byte
    // size} and reads backwards from that offset, so it has to lie directly behind the last
    // character. Three characters take 3 bytes in Latin-1 and 12 in UTF-32. The encoding also gets
    // this number as its bound in each decoding call.
    virtual int getByteSize() const = 0;
};

}  // namespace tolv
