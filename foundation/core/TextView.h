// Read-only views of the text arguments of the string operations (wide and narrow texts,
// strings, single characters, character sets and string lists), so that each algorithm is
// written once over one form and works across encodings without converting either side.
#pragma once

#include <cstring>
#include <cwchar>
#include <type_traits>

#include "foundation/core/CharReader.h"
#include "foundation/core/IString.h"

namespace tolv::detail {

struct TextView {
    const Byte* data = nullptr;
    int size = 0;
    const ICharEncoding* encoding = nullptr;
    int length = 0;  // in characters

    static TextView empty() { return {nullptr, 0, latin1Encoding().get(), 0}; }
    static TextView of(const IString& text) {
        return {text.getData(), text.getByteSize(), text.getEncoding().get(), text.getLength()};
    }
    // Narrow text is one Latin-1 character per byte; a null pointer reads as the empty text.
    static TextView of(const char* text) {
        const int n = text ? static_cast<int>(std::strlen(text)) : 0;
        return {reinterpret_cast<const Byte*>(text), n, latin1Encoding().get(), n};
    }
    // Wide text is UTF-32 (wchar_t is 32 bits here), every unit one character.
    static TextView of(const wchar_t* text) {
        const int n = text ? static_cast<int>(std::wcslen(text)) : 0;
        return {reinterpret_cast<const Byte*>(text), n * 4, utf32Encoding().get(), n};
    }
    // One character, held by the caller for as long as the view is used.
    static TextView of(const std::int32_t& character) {
        return {reinterpret_cast<const Byte*>(&character), 4, utf32Encoding().get(), 1};
    }
    // A character set reads like a text whose characters are its members, in array order.
    template <class T>
    static TextView of(const TCharSet<T>& set) {
        const int n = charSetCount(set);
        return {reinterpret_cast<const Byte*>(set.chars), n * static_cast<int>(sizeof(T)),
                &charSetEncoding<T>(), n};
    }

    CharReader reader(StringPosition start = {0, 0},
                      CharReader::Direction direction = CharReader::Direction::Forwards) const {
        return CharReader(data, size, *encoding, length, start, direction);
    }

    // Calls f(codePoint, offset) for each character in order; invalid bytes are skipped.
    template <class F>
    void forEach(F&& f) const {
        CharReader characters = reader();
        std::int32_t cp = 0;
        while (characters.next(cp)) f(cp, characters.position().offset);
    }
};

// A string list of any of the three forms; members are views of their texts. A null member
// reads as the empty text.
class ListView {
public:
    template <class T>
    static ListView of(const TStringList<T>& list) {
        int n = 0;
        if (list.items) {
            if (list.count >= 0) {
                n = list.count;
            } else {
                while (list.items[n]) ++n;
            }
        }
        return ListView(list.items, n, &memberOf<T>);
    }

    int count() const { return m_count; }
    TextView operator[](int i) const { return m_member(m_items, i); }

private:
    using MemberFn = TextView (*)(const void* items, int i);

    ListView(const void* items, int count, MemberFn member)
        : m_items(items), m_count(count), m_member(member) {}

    template <class T>
    static TextView memberOf(const void* items, int i) {
        const T* member = static_cast<const T* const*>(items)[i];
        if (!member) return TextView::empty();
        if constexpr (std::is_same_v<T, IString>) {
            return TextView::of(*member);
        } else {
            return TextView::of(member);
        }
    }

    const void* m_items;
    int m_count;
    MemberFn m_member;
};

}  // namespace tolv::detail
