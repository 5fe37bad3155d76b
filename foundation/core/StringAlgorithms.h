// What the comparing, searching and editing operations of CString share: case folding, the
// patterns a search looks for (a text, any member of a character set, any member of a string
// list) and the repeated search that counting, replacing and splitting walk with.
#pragma once

#include <cstdint>

#include "foundation/core/StringKinds.h"
#include "foundation/core/TextView.h"
#include "foundation/core/UnicodeTables.h"

namespace tolv::detail {

enum class CaseMode : bool { Exact, Fold };

// The simple lower-case mapping; values outside the tables stay as they are.
inline std::int32_t fold(std::int32_t c) {
    return UnicodeToLower(c);
}

// Whether a position lies within the string: an index from 0 to the length and an offset within
// the data, the end included. A position made by another string may not, and is never read
// through.
inline bool isWithin(const IString& text, StringPosition position) {
    return position.index >= 0 && position.index <= text.getLength() && position.offset >= 0 &&
           position.offset <= text.getByteSize();
}

inline StringPosition endOf(const IString& text) {
    return {text.getLength(), text.getByteSize()};
}

// One occurrence of a pattern.
struct Match {
    StringPosition start = StringPosition::end();
    StringPosition end = StringPosition::end();  // behind the last character that matched
    std::int32_t which = -1;                     // the member of a set or list that matched
};

// A text, or a single character, sought as a whole.
struct TextPattern {
    TextView text;

    // An empty text matches everywhere without advancing.
    bool isVoid() const { return text.length == 0; }
    bool findFirst(const CString& self, StringPosition from, CaseMode mode, Match& match) const;
    bool findLast(const CString& self, StringPosition start, CaseMode mode, Match& match) const;
};

// Any one member of a character set.
struct SetPattern {
    TextView members;

    bool isVoid() const { return false; }
    // The index of the first member equal to the character, -1 when there is none. `reader`
    // reads `members`; rewinding it costs nothing while the set fits one batch.
    int memberOf(CharReader& reader, std::int32_t c, CaseMode mode) const;
    bool findFirst(const CString& self, StringPosition from, CaseMode mode, Match& match) const;
    bool findLast(const CString& self, StringPosition start, CaseMode mode, Match& match) const;
};

// Any one member of a string list; of two members found at the same place the earlier wins.
struct ListPattern {
    ListView list;

    // A list with an empty member matches everywhere without advancing.
    bool isVoid() const;
    bool findFirst(const CString& self, StringPosition from, CaseMode mode, Match& match) const;
    bool findLast(const CString& self, StringPosition start, CaseMode mode, Match& match) const;
};

inline TextPattern patternOf(const std::int32_t& character) {
    return {TextView::of(character)};
}
inline TextPattern patternOf(const wchar_t* text) {
    return {TextView::of(text)};
}
inline TextPattern patternOf(const char* text) {
    return {TextView::of(text)};
}
inline TextPattern patternOf(const IString& text) {
    return {TextView::of(text)};
}
template <class T>
SetPattern patternOf(const TCharSet<T>& set) {
    return {TextView::of(set)};
}
template <class T>
ListPattern patternOf(const TStringList<T>& list) {
    return {ListView::of(list)};
}

// Calls f(match) for each occurrence from the beginning, left to right and without overlap:
// each search goes on behind the previous occurrence. Answers the number of occurrences; a
// void pattern has none.
template <class Pattern, class F>
int forEachOccurrence(const CString& self, const Pattern& pattern, CaseMode mode, F&& f) {
    if (pattern.isVoid()) return 0;
    int count = 0;
    Match match;
    for (StringPosition from{0, 0}; pattern.findFirst(self, from, mode, match); from = match.end) {
        f(match);
        ++count;
    }
    return count;
}

}  // namespace tolv::detail

// The argument forms of the operation families, for defining each family's overloads at once:
// X(form, args...) for each form.
#define TOLV_TEXT_FORMS(X, ...) \
    X(const wchar_t*, __VA_ARGS__) X(const char*, __VA_ARGS__) X(const IString&, __VA_ARGS__)
#define TOLV_SOUGHT_FORMS(X, ...) X(std::int32_t, __VA_ARGS__) TOLV_TEXT_FORMS(X, __VA_ARGS__)
#define TOLV_SET_FORMS(X, ...)         \
    X(const WideCharSet&, __VA_ARGS__) \
    X(const Latin1CharSet&, __VA_ARGS__) X(const UTF32CharSet&, __VA_ARGS__)
#define TOLV_ANY_OF_FORMS(X, ...)           \
    X(const WideStringList&, __VA_ARGS__)   \
    X(const NarrowStringList&, __VA_ARGS__) \
    X(const StringList&, __VA_ARGS__) TOLV_SET_FORMS(X, __VA_ARGS__)
