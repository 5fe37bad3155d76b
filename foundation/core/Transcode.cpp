#include "foundation/core/Transcode.h"

#include <cstring>
#include <limits>
#include <new>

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
            int end = offset;
            while (end < size && d[end] < 0x80) ++end;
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

template <Form S, Form T>
TranscodeResult run(const Byte* d, int size) {
    using E = Encoder<T>;
    // Measuring pass: sizes in 64 bits, so that no input can wrap the buffer size.
    std::int64_t total = 0;
    std::int64_t count = 0;
    walk<S>(
        d, size,
        [&](const Byte*, int n) {
            total += static_cast<std::int64_t>(n) * E::ascii;
            count += n;
        },
        [&](std::int32_t cp) {
            const int n = E::size(cp);
            if (n > 0) {
                total += n;
                ++count;
            }
        });
    const int terminator = E::size(0);
    if (total > std::numeric_limits<int>::max() - terminator) throw std::bad_alloc();
    TranscodeResult result;
    result.buffer = new Byte[static_cast<std::size_t>(total) + terminator];
    result.byteSize = static_cast<int>(total);
    result.length = static_cast<int>(count);
    Byte* out = result.buffer;
    walk<S>(
        d, size,
        [&](const Byte* run, int n) {
            if constexpr (E::ascii == 1) {
                std::memcpy(out, run, static_cast<std::size_t>(n));
                out += n;
            } else {
                for (int i = 0; i < n; ++i) out = E::putAscii(run[i], out);
            }
        },
        [&](std::int32_t cp) { out = E::put(cp, out); });
    E::put(0, out);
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
