// A read-only view of encoded text, the common form of every text argument of the string
// operations (wide and narrow literals, strings, single characters), so that each algorithm is
// written once and works across encodings without converting either side.
#pragma once

#include <cstring>
#include <cwchar>

#include "foundation/core/IString.h"

namespace tolv::detail {

struct TextView {
    const Byte* data = nullptr;
    int size = 0;
    const ICharEncoding* encoding = nullptr;
    int length = -1;  // -1 until counted

    static TextView of(const IString& text) {
        return {text.getData(), text.getByteSize(), text.getEncoding().get(), text.getLength()};
    }
    // Narrow text is one Latin-1 character per byte.
    static TextView of(const char* text) {
        const int n = text ? static_cast<int>(std::strlen(text)) : 0;
        return {reinterpret_cast<const Byte*>(text), n, latin1Encoding().get(), n};
    }
    // Wide text is UTF-32 (wchar_t is 32 bits here).
    static TextView of(const wchar_t* text) {
        const int n = text ? static_cast<int>(std::wcslen(text)) : 0;
        return {reinterpret_cast<const Byte*>(text), n * 4, utf32Encoding().get(), n};
    }
    // One character held by the caller.
    static TextView of(const char32_t& character) {
        return {reinterpret_cast<const Byte*>(&character), 4, utf32Encoding().get(), 1};
    }

    // Calls f(codePoint, offset) for each character in order; invalid bytes are skipped.
    template <class F>
    void forEach(F&& f) const {
        std::int32_t cp = 0;
        int offset = 0;
        while (offset < size) {
            const int start = encoding->findValidOffset(data, size, offset);
            if (start < 0) break;
            const int next = encoding->decodeStrict(cp, data, size, start);
            if (next < 0) break;
            f(cp, start);
            offset = next;
        }
    }

    int count() const {
        if (length < 0) return encoding->countChars(data, size, 0);
        return length;
    }
};

}  // namespace tolv::detail
