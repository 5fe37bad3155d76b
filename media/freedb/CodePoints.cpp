/*
 * Turns strings into arrays of code points, optionally lower-cased, and back, so that callers can
 * index characters directly.
 */
#include "media/freedb/CodePoints.h"

#include "foundation/core/UnicodeTables.h"

namespace freedb {

std::u32string codePoints(const tolv::String& text) {
    const int length = text->getLength();
    std::u32string result;
    result.reserve(static_cast<std::size_t>(length));
    // Carries the place in the text from one nextChar call to the next.
    tolv::StringPosition position;
    for (int i = 0; i < length; ++i) {
        result.push_back(static_cast<char32_t>(text->nextChar(position)));
    }
    return result;
}

std::u32string lowerCodePoints(const tolv::String& text) {
    std::u32string result = codePoints(text);
    // One character maps to one character, so an index into the result fits the result of
    // codePoints too.
    for (char32_t& c : result) {
        c = static_cast<char32_t>(tolv::UnicodeToLower(static_cast<std::int32_t>(c)));
    }
    return result;
}

tolv::String fromCodePoints(const std::u32string& text) {
    // Wide characters are UTF-32 here; the length keeps NUL characters in.
    static_assert(sizeof(wchar_t) == sizeof(char32_t));
    return tolv::makeWCharString(reinterpret_cast<const wchar_t*>(text.data()),
                                 static_cast<int>(text.size()));
}

}  // namespace freedb
