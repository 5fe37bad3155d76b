// The immutable string interface. Every operation works on any encoding and any mix of
// encodings: arguments are decoded on the fly rather than converted.
#pragma once

#include <cstdint>

#include "foundation/core/CharEncoding.h"

namespace tolv {

class IString;

// A character index and the byte offset of that character in one string. (-1, -1) stands for
// the end as an argument and for "not found" as a result.
struct StringPosition {
    std::int32_t index = 0;
    std::int32_t offset = 0;

    constexpr StringPosition() = default;
    constexpr StringPosition(std::int32_t i, std::int32_t o) : index(i), offset(o) {}
    static constexpr StringPosition end() { return {-1, -1}; }
    constexpr bool isEnd() const { return index == -1; }
    friend constexpr bool operator==(StringPosition, StringPosition) = default;
};

class IComparable : public virtual IBase {
public:
    // Negative, 0 or positive; an object that cannot be compared with this one sorts below it.
    virtual int compare(const IBase& other) const = 0;
};

class IString : public virtual IComparable {
public:
    using IComparable::compare;

    // Positions and character access.
    virtual StringPosition getPosition(int index) const = 0;
    virtual int hashCode() const = 0;

    // Comparison of the whole of this string with a text, by code point.
    virtual int compare(const IString& text, StringPosition start, int count) const = 0;

    // Editing; every result is a new string (or this one when nothing changes).
    virtual P<IString> substring(StringPosition start, StringPosition end) const = 0;
    virtual P<IString> substring(int startIndex, int endIndex) const = 0;
    virtual P<IString> append(const wchar_t* text) const = 0;
    virtual P<IString> append(const char* text) const = 0;
    virtual P<IString> append(const IString& text) const = 0;
    virtual P<IString> prepend(const wchar_t* text) const = 0;
    virtual P<IString> prepend(const char* text) const = 0;
    virtual P<IString> prepend(const IString& text) const = 0;
    virtual P<IString> replaceRange(StringPosition start, int count, const wchar_t* text) const = 0;
    virtual P<IString> replaceRange(int start, int count, const wchar_t* text) const = 0;
    virtual P<IString> replaceRange(StringPosition start, int count, const char* text) const = 0;
    virtual P<IString> replaceRange(int start, int count, const char* text) const = 0;
    virtual P<IString> replaceRange(StringPosition start, int count, const IString& text) const = 0;
    virtual P<IString> replaceRange(int start, int count, const IString& text) const = 0;
    virtual P<IString> replaceAll(const wchar_t* pattern, const wchar_t* replacement) const = 0;
    virtual P<IString> replaceAll(const char* pattern, const char* replacement) const = 0;
    virtual P<IString> replaceAll(const IString& pattern, const IString& replacement) const = 0;
    virtual P<IString> replaceAll(std::int32_t pattern, std::int32_t replacement) const = 0;

    // Accessors.
    virtual bool isNull() const = 0;
    virtual std::uint32_t getEncodingId() const = 0;
    virtual bool hasEncoding(std::uint32_t id) const = 0;
    virtual P<ICharEncoding> getEncoding() const = 0;
    virtual int getLength() const = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isTerminated() const = 0;
    // This string when it is terminated, else a terminated copy.
    virtual P<IString> toTerminated() const = 0;
    virtual const Byte* getData() const = 0;
    virtual int getByteSize() const = 0;
};

}  // namespace tolv
