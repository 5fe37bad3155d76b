// Runs of ASCII bytes, found in wide steps. ASCII is one byte per character and the same byte
// in UTF-8, the code page and Latin-1, so every walk over byte text (counting, hashing,
// conversion, search) takes such runs whole before it decodes anything.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/core/CharEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolv::detail {

// How many of the `size` bytes at `data` are ASCII before the first that is not.
inline int asciiRunLength(const Byte* data, int size) {
    int n = 0;
#if defined(__SSE2__)
    for (; size - n >= 16; n += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + n));
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high != 0) return n + std::countr_zero(high);
    }
#endif
    constexpr std::uint64_t highBits = 0x8080808080808080u;
    for (std::uint64_t word; size - n >= 8; n += 8) {
        std::memcpy(&word, data + n, 8);
        if ((word & highBits) == 0) continue;
        if constexpr (std::endian::native == std::endian::little) {
            return n + std::countr_zero(word & highBits) / 8;
        } else {
            break;
        }
    }
    while (n < size && data[n] < 0x80) ++n;
    return n;
}

}  // namespace tolv::detail
