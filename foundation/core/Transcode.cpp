#include "foundation/core/Transcode.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "foundation/core/AsciiRun.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tolv::detail {

namespace {

// The byte forms: the code page is UTF-8 on this platform.
enum class Form { UTF8, UTF16, UTF32, Latin1, None };

Form formOf(std::uint32_t id) {
    switch (id) {
        case EncodingUTF8:
        case EncodingCodePage:
            return Form::UTF8;
        case EncodingUTF16:
            return Form::UTF16;
        case EncodingUTF32:
            return Form::UTF32;
        case EncodingLatin1:
            return Form::Latin1;
        default:
            return Form::None;
    }
}

inline bool isContinuation(Byte b) {
    return (b & 0xC0) == 0x80;
}

// Strict decoding of one character at `offset`; the offset behind it, or -1 when no valid
// character starts there. The shortest form only; no surrogates; nothing above 0x10FFFF.
inline int decodeUTF8At(const Byte* d, int size, int offset, std::int32_t& cp) {
    const Byte b = d[offset];
    if (b < 0x80) {
        cp = b;
        return offset + 1;
    }
    int need;
    std::int32_t value;
    std::int32_t minimum;
    if ((b & 0xE0) == 0xC0) {
        need = 1;
        value = b & 0x1F;
        minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        need = 2;
        value = b & 0x0F;
        minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        need = 3;
        value = b & 0x07;
        minimum = 0x10000;
    } else {
        return -1;
    }
    if (size - offset - 1 < need) return -1;
    for (int i = 1; i <= need; ++i) {
        const Byte c = d[offset + i];
        if (!isContinuation(c)) return -1;
        value = (value << 6) | (c & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    cp = value;
    return offset + need + 1;
}

template <Form S>
struct Decoder;

template <>
struct Decoder<Form::UTF8> {
    static constexpr int step = 1;
    static int at(const Byte* d, int size, int offset, std::int32_t& cp) {
        return decodeUTF8At(d, size, offset, cp);
    }
};

template <>
struct Decoder<Form::UTF16> {
    static constexpr int step = 2;
    static int at(const Byte* d, int size, int offset, std::int32_t& cp) {
        if (size - offset < 2) return -1;
        char16_t unit;
        std::memcpy(&unit, d + offset, 2);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return -1;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (size - offset < 4) return -1;
            char16_t low;
            std::memcpy(&low, d + offset + 2, 2);
            if (low < 0xDC00 || low > 0xDFFF) return -1;
            cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            return offset + 4;
        }
        cp = unit;
        return offset + 2;
    }
};

template <>
struct Decoder<Form::UTF32> {
    static constexpr int step = 4;
    static int at(const Byte* d, int size, int offset, std::int32_t& cp) {
        if (size - offset < 4) return -1;
        std::memcpy(&cp, d + offset, 4);
        return offset + 4;
    }
};

template <>
struct Decoder<Form::Latin1> {
    static constexpr int step = 1;
    static int at(const Byte* d, int, int offset, std::int32_t& cp) {
        cp = d[offset];
        return offset + 1;
    }
};

template <Form T>
struct Encoder;

template <>
struct Encoder<Form::UTF8> {
    static constexpr int ascii = 1;
    static int size(std::int32_t cp) {
        const auto u = static_cast<std::uint32_t>(cp);
        if (u < 0x80) return 1;
        if (u < 0x800) return 2;
        if (u < 0x10000) return (u >= 0xD800 && u <= 0xDFFF) ? 0 : 3;
        return u <= 0x10FFFF ? 4 : 0;
    }
    static Byte* put(std::int32_t cp, Byte* out) {
        const auto u = static_cast<std::uint32_t>(cp);
        switch (size(cp)) {
            case 1:
                *out++ = static_cast<Byte>(u);
                break;
            case 2:
                *out++ = static_cast<Byte>(0xC0 | (u >> 6));
                *out++ = static_cast<Byte>(0x80 | (u & 0x3F));
                break;
            case 3:
                *out++ = static_cast<Byte>(0xE0 | (u >> 12));
                *out++ = static_cast<Byte>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<Byte>(0x80 | (u & 0x3F));
                break;
            case 4:
                *out++ = static_cast<Byte>(0xF0 | (u >> 18));
                *out++ = static_cast<Byte>(0x80 | ((u >> 12) & 0x3F));
                *out++ = static_cast<Byte>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<Byte>(0x80 | (u & 0x3F));
                break;
            default:
                break;
        }
        return out;
    }
    static Byte* putAscii(Byte b, Byte* out) {
        *out = b;
        return out + 1;
    }
};

template <>
struct Encoder<Form::UTF16> {
    static constexpr int ascii = 2;
    static int size(std::int32_t cp) {
        const auto u = static_cast<std::uint32_t>(cp);
        if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
        return u > 0xFFFF ? 4 : 2;
    }
    static Byte* put(std::int32_t cp, Byte* out) {
        const auto u = static_cast<std::uint32_t>(cp);
        const int n = size(cp);
        if (n == 2) {
            const char16_t unit = static_cast<char16_t>(u);
            std::memcpy(out, &unit, 2);
        } else if (n == 4) {
            const char16_t units[2] = {static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10)),
                                       static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF))};
            std::memcpy(out, units, 4);
        }
        return out + n;
    }
    static Byte* putAscii(Byte b, Byte* out) {
        const char16_t unit = b;
        std::memcpy(out, &unit, 2);
        return out + 2;
    }
};

template <>
struct Encoder<Form::UTF32> {
    static constexpr int ascii = 4;
    static int size(std::int32_t) { return 4; }
    static Byte* put(std::int32_t cp, Byte* out) {
        std::memcpy(out, &cp, 4);
        return out + 4;
    }
    static Byte* putAscii(Byte b, Byte* out) {
        const std::int32_t cp = b;
        std::memcpy(out, &cp, 4);
        return out + 4;
    }
};

template <>
struct Encoder<Form::Latin1> {
    static constexpr int ascii = 1;
    static int size(std::int32_t) { return 1; }
    static Byte* put(std::int32_t cp, Byte* out) {
        const auto u = static_cast<std::uint32_t>(cp);
        *out = u < 0x100 ? static_cast<Byte>(u) : static_cast<Byte>('?');
        return out + 1;
    }
    static Byte* putAscii(Byte b, Byte* out) {
        *out = b;
        return out + 1;
    }
};

// Walks the source's characters, skipping units where no character starts, and hands each to
// `character`. For the byte forms a run of ASCII bytes goes to `asciiRun` in one piece.
template <Form S, class Ascii, class Character>
void walk(const Byte* d, int size, Ascii&& asciiRun, Character&& character) {
    int offset = 0;
    std::int32_t cp = 0;
    while (offset < size) {
        if constexpr (S == Form::UTF8 || S == Form::Latin1) {
            const int end = offset + asciiRunLength(d + offset, size - offset);
            if (end > offset) {
                asciiRun(d + offset, end - offset);
                offset = end;
                if (offset >= size) break;
            }
        }
        const int next = Decoder<S>::at(d, size, offset, cp);
        if (next < 0) {
            offset += Decoder<S>::step;
            continue;
        }
        character(cp);
        offset = next;
    }
}

// Any pair of forms, character by character: writes the target's bytes at `out` and answers
// the end of them; `count` receives the characters written.
template <Form S, Form T>
Byte* convertEach(const Byte* d, int size, Byte* out, int& count) {
    using E = Encoder<T>;
    count = 0;
    walk<S>(
        d, size,
        [&](const Byte* run, int n) {
            if constexpr (E::ascii == 1) {
                std::memcpy(out, run, static_cast<std::size_t>(n));
                out += n;
            } else {
                for (int i = 0; i < n; ++i) out = E::putAscii(run[i], out);
            }
            count += n;
        },
        [&](std::int32_t cp) {
            if (E::size(cp) > 0) {
                out = E::put(cp, out);
                ++count;
            }
        });
    return out;
}

// UTF-8 <-> UTF-16 and UTF-8 -> UTF-32 carry most of the conversions between the string kinds,
// so they have loops of their own: ASCII sixteen bytes at a time, other characters decoded and
// encoded without branching on their length. They write a little past the end of what they
// produce (never past the bound that run() allocates), and they give exactly the result of
// convertEach.

inline char16_t loadUnit(const Byte* p) {
    char16_t unit;
    std::memcpy(&unit, p, 2);
    return unit;
}

inline void storeUnit(Byte* p, char16_t unit) {
    std::memcpy(p, &unit, 2);
}

// Writes the 16 bytes at `in` as 16 units of type Unit at `out`; answers how many of them
// lead the block as ASCII (16 when all are).
template <class Unit>
int widenBlock(const Byte* in, Byte* out) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero);
    const __m128i high = _mm_unpackhi_epi8(bytes, zero);
    auto* o = reinterpret_cast<__m128i*>(out);
    if constexpr (sizeof(Unit) == 2) {
        _mm_storeu_si128(o, low);
        _mm_storeu_si128(o + 1, high);
    } else {
        _mm_storeu_si128(o, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(high, zero));
    }
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(bytes));
    return mask == 0 ? 16 : std::countr_zero(mask);
#else
    for (int i = 0; i < 16; ++i) {
        const Unit unit = in[i];
        std::memcpy(out + i * sizeof(Unit), &unit, sizeof(Unit));
    }
    std::uint64_t words[2];
    std::memcpy(words, in, 16);
    if (((words[0] | words[1]) & 0x8080808080808080u) == 0) return 16;
    int n = 0;
    while (in[n] < 0x80) ++n;
    return n;
#endif
}

// A bit for each of the 16 bytes at `in` that is no continuation byte, the first in bit 0.
inline unsigned leadBytesOf(const Byte* in) {
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // Continuation bytes are 0x80 to 0xBF: as signed bytes, those below -64 (0xC0).
    const __m128i continuation = _mm_cmplt_epi8(bytes, _mm_set1_epi8(-64));
    return ~static_cast<unsigned>(_mm_movemask_epi8(continuation)) & 0xFFFF;
#else
    unsigned leads = 0;
    for (int i = 0; i < 16; ++i) leads |= static_cast<unsigned>(!isContinuation(in[i])) << i;
    return leads;
#endif
}

// Writes the 16 units at `in` as 16 bytes at `out`; answers how many of them lead the block as
// ASCII (16 when all are). Only those bytes are the units' UTF-8.
inline int narrowBlock(const Byte* in, Byte* out) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    const __m128i zero = _mm_setzero_si128();
    const __m128i above = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i asciiA = _mm_cmpeq_epi16(_mm_and_si128(a, above), zero);
    const __m128i asciiB = _mm_cmpeq_epi16(_mm_and_si128(b, above), zero);
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(asciiA, asciiB)));
    return mask == 0xFFFF ? 16 : std::countr_one(mask);
#else
    int n = 16;
    for (int i = 0; i < 16; ++i) {
        const char16_t unit = loadUnit(in + 2 * i);
        out[i] = static_cast<Byte>(unit);
        if (unit >= 0x80 && n == 16) n = i;
    }
    return n;
#endif
}

// Whether any of the 16 units at `in` is a surrogate.
inline bool hasSurrogate(const Byte* in) {
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
    const __m128i top = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
    const __m128i found = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, top), surrogate),
                                       _mm_cmpeq_epi16(_mm_and_si128(b, top), surrogate));
    return _mm_movemask_epi8(found) != 0;
#else
    bool found = false;
    for (int i = 0; i < 16; ++i) found |= (loadUnit(in + 2 * i) & 0xF800) == 0xD800;
    return found;
#endif
}

// Sequence length by lead byte; 0 where no character starts: continuation bytes, the leads
// C0 and C1 (only overlong forms) and F5 to FF (only values above 0x10FFFF).
constexpr std::array<std::uint8_t, 256> utf8Lengths = [] {
    std::array<std::uint8_t, 256> lengths{};
    for (int b = 0; b < 256; ++b) {
        lengths[b] = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
    }
    return lengths;
}();

// decodeUTF8At for a character with at least four readable bytes at `p`: the same answer as a
// length (0 when no valid character starts there) and without a branch on the length.
inline int decodeUTF8Wide(const Byte* p, std::uint32_t& cp) {
    struct Shape {
        std::uint32_t leadBits;
        std::uint32_t shift;
        std::uint32_t continuationMask;  // over bytes 1 to 3, one byte of mask per byte
        std::uint32_t minimum;           // the shortest form only
    };
    static constexpr Shape shapes[5] = {
        {0, 0, 0, 0xFFFFFFFF},         // fails the minimum
        {0x7F, 18, 0, 0},              // ASCII
        {0x1F, 12, 0xFF, 0x80},        // two bytes
        {0x0F, 6, 0xFFFF, 0x800},      // three bytes
        {0x07, 0, 0xFFFFFF, 0x10000},  // four bytes
    };
    const std::uint32_t b0 = p[0];
    const std::uint32_t b1 = p[1];
    const std::uint32_t b2 = p[2];
    const std::uint32_t b3 = p[3];
    const int length = utf8Lengths[b0];
    const Shape& shape = shapes[length];
    const std::uint32_t value =
        ((b0 & shape.leadBits) << 18 | (b1 & 0x3F) << 12 | (b2 & 0x3F) << 6 | (b3 & 0x3F)) >>
        shape.shift;
    const std::uint32_t tags = (b1 | b2 << 8 | b3 << 16) & 0xC0C0C0;
    const bool valid = ((tags ^ 0x808080) & shape.continuationMask) == 0 &&
                       value >= shape.minimum && value <= 0x10FFFF && value - 0xD800 >= 0x800;
    cp = value;
    return valid ? length : 0;
}

// Writes a valid code point as UTF-16 (four bytes written, two or four kept) or UTF-32.
template <class Unit>
Byte* putUnits(std::uint32_t cp, Byte* out) {
    if constexpr (sizeof(Unit) == 2) {
        const bool pair = cp > 0xFFFF;
        storeUnit(out, static_cast<char16_t>(pair ? 0xD7C0 + (cp >> 10) : cp));
        storeUnit(out + 2, static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
        return out + (pair ? 4 : 2);
    } else {
        std::memcpy(out, &cp, 4);
        return out + 4;
    }
}

// UTF-8 to UTF-16 or UTF-32. Output room: a source byte never gives more than one unit.
template <class Unit>
Byte* convertFromUTF8(const Byte* p, int size, Byte* out, int& count) {
    const Byte* const end = p + size;
    int n = 0;
    // A block of 16 bytes and the three a character starting in it may read beyond.
    while (end - p >= 19) {
        const Byte* const block = p;
        const int ascii = widenBlock<Unit>(block, out);
        out += ascii * static_cast<int>(sizeof(Unit));
        n += ascii;
        p += 16;
        if (ascii == 16) continue;
        // A character can start only at a byte that is no continuation byte, and a valid one
        // holds no such byte but its first; where no valid character starts, the walk skips
        // up to the next such byte. So the starts are known before any character is decoded,
        // and each is decoded without waiting for the length of the one before.
        for (unsigned starts = leadBytesOf(block) & (~0u << ascii); starts != 0;
             starts &= starts - 1) {
            const Byte* const at = block + std::countr_zero(starts);
            std::uint32_t cp;
            const int length = decodeUTF8Wide(at, cp);
            if (length == 0) [[unlikely]] {
                continue;
            }
            out = putUnits<Unit>(cp, out);
            ++n;
            // The last character may end in the next block.
            if (at + length > p) p = at + length;
        }
    }
    using E = Encoder<sizeof(Unit) == 2 ? Form::UTF16 : Form::UTF32>;
    for (int offset = 0, rest = static_cast<int>(end - p); offset < rest;) {
        std::int32_t cp;
        const int next = decodeUTF8At(p, rest, offset, cp);
        if (next < 0) {
            ++offset;
            continue;
        }
        out = E::put(cp, out);
        offset = next;
        ++n;
    }
    count = n;
    return out;
}

// `yes` where `condition` holds, else `no`, without a branch: the compilers turn the plain
// conditional into jumps here, which text of mixed scripts would mispredict.
inline std::uint32_t choose(bool condition, std::uint32_t yes, std::uint32_t no) {
    return no ^ ((yes ^ no) & (0u - static_cast<std::uint32_t>(condition)));
}

// Writes the UTF-8 of a valid code point: four bytes written, as many kept as its form has.
inline Byte* putUTF8Wide(std::uint32_t cp, Byte* out) {
    const std::uint32_t tail1 = 0x80 | (cp & 0x3F);
    const std::uint32_t tail2 = 0x80 | ((cp >> 6) & 0x3F);
    const std::uint32_t tail3 = 0x80 | ((cp >> 12) & 0x3F);
    // The bytes in the order they are stored, the first in the lowest bits.
    const std::uint32_t two = (0xC0 | cp >> 6) | tail1 << 8;
    const std::uint32_t three = (0xE0 | cp >> 12) | tail2 << 8 | tail1 << 16;
    const std::uint32_t four = (0xF0 | cp >> 18) | tail3 << 8 | tail2 << 16 | tail1 << 24;
    const std::uint32_t bytes =
        choose(cp < 0x80, cp, choose(cp < 0x800, two, choose(cp < 0x10000, three, four)));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bytes, 4);
    } else {
        for (int i = 0; i < 4; ++i) out[i] = static_cast<Byte>(bytes >> (8 * i));
    }
    return out + 1 + (cp >= 0x80) + (cp >= 0x800) + (cp >= 0x10000);
}

// One UTF-16 unit, or a surrogate pair, at `p` as UTF-8, with a unit readable behind `p`;
// units where no character starts are skipped. Writes up to four bytes.
inline const Byte* putUTF8From16Wide(const Byte* p, Byte*& out, int& n) {
    const std::uint32_t u = loadUnit(p);
    const std::uint32_t next = loadUnit(p + 2);
    const bool pair = u - 0xD800 < 0x400 && next - 0xDC00 < 0x400;
    if (u - 0xD800 < 0x800 && !pair) [[unlikely]] {
        return p + 2;
    }
    out = putUTF8Wide(choose(pair, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00), u), out);
    ++n;
    return p + 2 + 2 * pair;
}

// The same where the unit may be the last: exactly the character's bytes are written.
inline const Byte* putUTF8From16(const Byte* p, const Byte* end, Byte*& out, int& n) {
    std::int32_t cp;
    const int next = Decoder<Form::UTF16>::at(p, static_cast<int>(end - p), 0, cp);
    if (next < 0) return p + 2;
    out = Encoder<Form::UTF8>::put(cp, out);
    ++n;
    return p + next;
}

// UTF-16 to UTF-8. Output room: a source unit never gives more than three bytes, and a
// surrogate pair four.
inline Byte* convertFromUTF16(const Byte* p, int size, Byte* out, int& count) {
    const Byte* const end = p + (size & ~1);
    int n = 0;
    // A block of 16 units and the one a character starting in it may read beyond.
    while (end - p >= 34) {
        const Byte* const blockEnd = p + 32;
        const int ascii = narrowBlock(p, out);
        if (ascii == 16) {
            p = blockEnd;
            out += 16;
            n += 16;
            continue;
        }
        const bool surrogates = hasSurrogate(p);
        p += 2 * ascii;
        out += ascii;
        n += ascii;
        if (surrogates) {
            while (p < blockEnd) p = putUTF8From16Wide(p, out, n);
        } else {
            // Every unit is a character: the next one's place does not wait for this one.
            n += static_cast<int>(blockEnd - p) / 2;
            for (; p < blockEnd; p += 2) out = putUTF8Wide(loadUnit(p), out);
        }
    }
    while (p < end) p = putUTF8From16(p, end, out, n);
    count = n;
    return out;
}

template <Form S, Form T>
Byte* convert(const Byte* d, int size, Byte* out, int& count) {
    if constexpr (S == Form::UTF8 && T == Form::UTF16) {
        return convertFromUTF8<char16_t>(d, size, out, count);
    } else if constexpr (S == Form::UTF8 && T == Form::UTF32) {
        return convertFromUTF8<char32_t>(d, size, out, count);
    } else if constexpr (S == Form::UTF16 && T == Form::UTF8) {
        return convertFromUTF16(d, size, out, count);
    } else {
        return convertEach<S, T>(d, size, out, count);
    }
}

// The most bytes of the target one source unit can give.
template <Form S, Form T>
constexpr int mostPerUnit() {
    if constexpr (T == Form::Latin1) {
        return 1;
    } else if constexpr (S == Form::UTF8) {
        return Encoder<T>::ascii;  // ASCII gives the most per source byte
    } else if constexpr (S == Form::Latin1) {
        return T == Form::UTF32 ? 4 : 2;
    } else if constexpr (S == Form::UTF16) {
        return T == Form::UTF8 ? 3 : T == Form::UTF16 ? 2 : 4;
    } else {
        return 4;
    }
}

// The exact size first, then the text: for sources whose bound would not fit a buffer.
template <Form S, Form T>
TranscodeResult runMeasured(const Byte* d, int size) {
    using E = Encoder<T>;
    // Sizes in 64 bits, so that no input can wrap the buffer size.
    std::int64_t total = 0;
    walk<S>(
        d, size, [&](const Byte*, int n) { total += static_cast<std::int64_t>(n) * E::ascii; },
        [&](std::int32_t cp) { total += E::size(cp); });
    const int terminator = E::size(0);
    if (total > std::numeric_limits<int>::max() - terminator) throw std::bad_alloc();
    TranscodeResult result;
    result.buffer = new Byte[static_cast<std::size_t>(total) + terminator];
    Byte* out = convertEach<S, T>(d, size, result.buffer, result.length);
    result.byteSize = static_cast<int>(out - result.buffer);
    std::memset(out, 0, static_cast<std::size_t>(terminator));
    return result;
}

// One pass into a buffer sized for the most the source can give; the text is moved to a
// buffer of its own size when the bound left much unused.
template <Form S, Form T>
TranscodeResult run(const Byte* d, int size) {
    const int terminator = Encoder<T>::size(0);
    const std::int64_t bound =
        static_cast<std::int64_t>(size / Decoder<S>::step) * mostPerUnit<S, T>() + terminator;
    if (bound > std::numeric_limits<int>::max()) return runMeasured<S, T>(d, size);
    std::unique_ptr<Byte[]> buffer(new Byte[static_cast<std::size_t>(bound)]);
    TranscodeResult result;
    Byte* out = convert<S, T>(d, size, buffer.get(), result.length);
    result.byteSize = static_cast<int>(out - buffer.get());
    std::memset(out, 0, static_cast<std::size_t>(terminator));
    const std::int64_t used = result.byteSize + terminator;
    const std::int64_t unused = bound - used;
    if (unused > 64 && unused > used / 8) {
        auto fitted = std::make_unique_for_overwrite<Byte[]>(static_cast<std::size_t>(used));
        std::memcpy(fitted.get(), buffer.get(), static_cast<std::size_t>(used));
        buffer = std::move(fitted);
    }
    result.buffer = buffer.release();
    return result;
}

template <Form S>
TranscodeResult runFrom(Form target, const Byte* d, int size) {
    switch (target) {
        case Form::UTF8:
            return run<S, Form::UTF8>(d, size);
        case Form::UTF16:
            return run<S, Form::UTF16>(d, size);
        case Form::UTF32:
            return run<S, Form::UTF32>(d, size);
        default:
            return run<S, Form::Latin1>(d, size);
    }
}

}  // namespace

bool canTranscode(std::uint32_t sourceId, std::uint32_t targetId) {
    return formOf(sourceId) != Form::None && formOf(targetId) != Form::None;
}

TranscodeResult transcode(const Byte* data, int size, std::uint32_t sourceId,
                          std::uint32_t targetId) {
    const Form target = formOf(targetId);
    switch (formOf(sourceId)) {
        case Form::UTF8:
            return runFrom<Form::UTF8>(target, data, size);
        case Form::UTF16:
            return runFrom<Form::UTF16>(target, data, size);
        case Form::UTF32:
            return runFrom<Form::UTF32>(target, data, size);
        default:
            return runFrom<Form::Latin1>(target, data, size);
    }
}

}  // namespace tolv::detail
