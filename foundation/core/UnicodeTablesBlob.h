// The run-length blob format of the Unicode character tables and
// its two expanders. constexpr, so that UnicodeTables.cpp expands the built-in blobs at compile
// time with the same code that the tests and initUnicodeTables(blobs) run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolv {

namespace unicode_blob_detail {

// Reads the run header at in[i]: the run length and the offset of the run's value. False when
// the header's second byte (of the long form) lies beyond the input.
constexpr bool readRunHeader(std::span<const std::uint8_t> in, std::size_t i, std::size_t& count,
                             std::size_t& valueAt) noexcept {
    const std::uint8_t b = in[i];
    if (b < 0x80) {  // one unit; the value starts at the header byte itself
        count = 1;
        valueAt = i;
    } else if (b >= 0xC0) {  // 1 to 64 units
        count = static_cast<std::size_t>(b & 0x3F) + 1;
        valueAt = i + 1;
    } else {  // 65 to 16448 units, 14-bit count
        if (i + 1 >= in.size()) {
            return false;
        }
        count = ((static_cast<std::size_t>(b & 0x3F) << 8) | in[i + 1]) + 65;
        valueAt = i + 2;
    }
    return true;
}

}  // namespace unicode_blob_detail

// Expands a byte blob (the category pages and the three page indexes) into exactly out.size()
// bytes. Header b < 0x80: one byte of value b; 0xC0-0xFF: (b & 0x3F) + 1 bytes of the next
// byte; 0x80-0xBF: (((b & 0x3F) << 8) | next) + 65 bytes of the byte after that. False (the
// blob counts as missing) when a value lies beyond the input, a run passes out.size(), input
// remains once out.size() bytes are written, or the input ends before that.
constexpr bool expandUnicodeByteBlob(std::span<const std::uint8_t> in,
                                     std::span<std::uint8_t> out) noexcept {
    std::size_t i = 0;
    std::size_t written = 0;
    while (i < in.size()) {
        if (written == out.size()) {
            return false;
        }
        std::size_t count = 0;
        std::size_t valueAt = 0;
        if (!unicode_blob_detail::readRunHeader(in, i, count, valueAt) || valueAt >= in.size() ||
            count > out.size() - written) {
            return false;
        }
        const std::uint8_t value = in[valueAt];
        for (std::size_t k = 0; k < count; ++k) {
            out[written++] = value;
        }
        i = valueAt + 1;
    }
    return written == out.size();
}

// Expands the delta blob into exactly out.size() deltas. Same headers; a value is two bytes,
// high byte first, whose low 15 bits hold a two's-complement delta (-16384 to 16383), so a
// single value (high byte below 0x80) needs no header. Each value is sign-extended from bit 14.
// Fails under the same conditions as expandUnicodeByteBlob.
constexpr bool expandUnicodeDeltaBlob(std::span<const std::uint8_t> in,
                                      std::span<std::int16_t> out) noexcept {
    std::size_t i = 0;
    std::size_t written = 0;
    while (i < in.size()) {
        if (written == out.size()) {
            return false;
        }
        std::size_t count = 0;
        std::size_t valueAt = 0;
        if (!unicode_blob_detail::readRunHeader(in, i, count, valueAt) ||
            valueAt + 1 >= in.size() || count > out.size() - written) {
            return false;
        }
        const int raw = ((in[valueAt] << 8) | in[valueAt + 1]) & 0x7FFF;
        const auto delta = static_cast<std::int16_t>((raw & 0x4000) != 0 ? raw - 0x8000 : raw);
        for (std::size_t k = 0; k < count; ++k) {
            out[written++] = delta;
        }
        i = valueAt + 2;
    }
    return written == out.size();
}

}  // namespace tolv
