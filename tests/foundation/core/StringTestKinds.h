// Helpers for the string operation tests: the same text in every receiver kind, and the same
// argument in every argument form, so that one table of cases runs over all of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/CharEncodings.h"
#include "foundation/core/CharReader.h"
#include "foundation/core/StringKinds.h"

namespace tolv::testing {

enum class Kind { UTF8, UTF16, UTF32, Wide, Latin1, CodePage };

inline constexpr Kind allKinds[] = {Kind::UTF8, Kind::UTF16,  Kind::UTF32,
                                    Kind::Wide, Kind::Latin1, Kind::CodePage};

inline const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::UTF8:
            return "UTF-8";
        case Kind::UTF16:
            return "UTF-16";
        case Kind::UTF32:
            return "UTF-32";
        case Kind::Wide:
            return "wide";
        case Kind::Latin1:
            return "Latin-1";
        case Kind::CodePage:
            return "code page";
    }
    return "?";
}

inline std::string utf8Bytes(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        Byte buffer[4];
        const int n = CUTF8CharEncoding::encodeUTF8(static_cast<std::int32_t>(c), buffer, 4, 0);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

inline bool fitsLatin1(std::u32string_view text) {
    for (char32_t c : text) {
        if (c > 0xFF) return false;
    }
    return true;
}

inline std::string latin1Bytes(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) out += static_cast<char>(c);
    return out;
}

// The text as a string of the kind; nothing when the kind cannot hold it.
inline std::optional<String> makeIn(Kind kind, std::u32string_view text) {
    const std::u32string copy(text);
    switch (kind) {
        case Kind::UTF8: {
            const std::string bytes = utf8Bytes(text);
            return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
        }
        case Kind::UTF16: {
            std::u16string units;
            for (char32_t c : text) {
                if (c > 0xFFFF) {
                    units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                    units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    units += static_cast<char16_t>(c);
                }
            }
            return makeUTF16String(units.data(), static_cast<int>(units.size()));
        }
        case Kind::UTF32:
            return String(
                P<IString>(newObject<CUTF32String>(copy.data(), static_cast<int>(copy.size()))));
        case Kind::Wide: {
            const std::wstring wide(copy.begin(), copy.end());
            return makeWCharString(wide.data(), static_cast<int>(wide.size()));
        }
        case Kind::Latin1:
            if (!fitsLatin1(text)) return std::nullopt;
            return makeLatin1String(latin1Bytes(text).c_str(), static_cast<int>(text.size()));
        case Kind::CodePage:
            return makeCPString(utf8Bytes(text).c_str());
    }
    return std::nullopt;
}

inline String mustMake(Kind kind, std::u32string_view text) {
    return *makeIn(kind, text);
}

// The characters of a string, read as the operations read them.
inline std::u32string chars(const IString& text) {
    std::u32string out;
    CharReader reader(text);
    std::int32_t c = 0;
    while (reader.next(c)) out += static_cast<char32_t>(c);
    return out;
}

inline std::u32string chars(const String& text) {
    return chars(*text);
}

// Calls f(formName, argument) with the text as a wide text, a narrow text (when Latin-1 holds
// it), a UTF-8 string and a UTF-16 string.
template <class F>
void forEachForm(std::u32string_view text, F&& f) {
    const std::wstring wide(text.begin(), text.end());
    f("wide", wide.c_str());
    if (fitsLatin1(text)) {
        const std::string narrow = latin1Bytes(text);
        f("narrow", narrow.c_str());
    }
    f("UTF-8 string", *mustMake(Kind::UTF8, text));
    f("UTF-16 string", *mustMake(Kind::UTF16, text));
}

// Calls f(formName, set) with the members as a wide set (ending at its zero), a Latin-1 set
// (when Latin-1 holds them) and a UTF-32 set, both counted.
template <class F>
void forEachSetForm(std::u32string_view members, F&& f) {
    const int n = static_cast<int>(members.size());
    const std::wstring wide(members.begin(), members.end());
    f("wide set", WideCharSet(wide.c_str()));
    if (fitsLatin1(members)) {
        const std::string narrow = latin1Bytes(members);
        f("Latin-1 set", Latin1CharSet(narrow.c_str(), n));
    }
    const std::vector<unsigned int> units(members.begin(), members.end());
    f("UTF-32 set", UTF32CharSet(units.data(), n));
}

// Calls f(formName, list) with the members as a wide list (ending at a null pointer), a narrow
// list (when Latin-1 holds them) and a list of strings of two kinds, both counted.
template <class F>
void forEachListForm(const std::vector<std::u32string>& members, F&& f) {
    const int n = static_cast<int>(members.size());
    std::vector<std::wstring> wides;
    std::vector<std::string> narrows;
    std::vector<String> strings;
    bool narrowFits = true;
    for (std::size_t i = 0; i < members.size(); ++i) {
        wides.emplace_back(members[i].begin(), members[i].end());
        narrowFits = narrowFits && fitsLatin1(members[i]);
        narrows.push_back(latin1Bytes(members[i]));
        strings.push_back(mustMake(i % 2 ? Kind::UTF16 : Kind::UTF8, members[i]));
    }
    std::vector<const wchar_t*> widePointers;
    for (const std::wstring& w : wides) widePointers.push_back(w.c_str());
    widePointers.push_back(nullptr);
    f("wide list", WideStringList(widePointers.data()));
    if (narrowFits) {
        std::vector<const char*> narrowPointers;
        for (const std::string& a : narrows) narrowPointers.push_back(a.c_str());
        f("narrow list", NarrowStringList(narrowPointers.data(), n));
    }
    std::vector<const IString*> stringPointers;
    for (const String& s : strings) stringPointers.push_back(s.get());
    f("string list", StringList(stringPointers.data(), n));
}

}  // namespace tolv::testing
