#include "foundation/core/NumberText.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "foundation/core/Exception.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/StringLocalizer.h"

namespace tolv {

namespace {

[[noreturn]] void throwIntegerError() {
    throw CParseError(String("Error parsing integer."));
}

[[noreturn]] void throwHexError() {
    throw CParseError(String("Error parsing hex data."));
}

[[noreturn]] void throwDoubleError() {
    throw CParseError(Translate(String("tolv.CDouble.parseError"),
                                String("Error parsing floating point value.")));
}

// Every encoding of the library stores an ASCII character in one code unit that is never part
// of another character, and numbers are ASCII. So number text is read unit by unit without
// decoding, and up to the first non-ASCII unit a unit index is a character index.
template <class Unit>
struct Units {
    const Byte* data;
    int size;

    std::uint32_t operator[](int i) const {
        Unit unit;
        std::memcpy(&unit, data + static_cast<std::size_t>(i) * sizeof(Unit), sizeof unit);
        return static_cast<std::uint32_t>(unit);
    }
};

template <class F>
decltype(auto) withUnits(const String& text, F&& f) {
    const IString& s = *text;
    switch (s.getEncodingId()) {
        case EncodingLatin1:
        case EncodingUTF8:
        case EncodingCodePage:
            return f(Units<std::uint8_t>{s.getData(), s.getByteSize()});
        case EncodingUTF16:
            return f(Units<char16_t>{s.getData(), s.getByteSize() / 2});
        case EncodingUTF32:
            return f(Units<char32_t>{s.getData(), s.getByteSize() / 4});
        default: {
            const String utf32 = toUTF32String(text);
            return f(Units<char32_t>{utf32->getData(), utf32->getByteSize() / 4});
        }
    }
}

bool isDigit(std::uint32_t c) {
    return c - '0' <= 9;
}

// Reads decimal digits from `start` into `value`, raising the integer error when there is none
// or when the value passes `limit` (at least 2^31 - 1 and at most 2^32, so nine digits always
// fit and the arithmetic cannot overflow). Answers the index behind the digits.
template <class Unit>
int scanDigits(const Units<Unit>& text, int start, std::uint64_t limit, std::uint64_t& value) {
    // Most text is the number and nothing else. Taken whole, with no exit at the first
    // non-digit, the loop's length is the text's, which the branch predictor follows far
    // better; 19 digits cannot overflow 64 bits. Anything else is read again below.
    if (const int rest = text.size - start; rest > 0 && rest <= 19) {
        std::uint64_t whole = 0;
        bool other = false;
        for (int i = start; i < text.size; ++i) {
            const std::uint32_t digit = text[i] - '0';
            other |= digit > 9;
            whole = whole * 10 + digit;
        }
        if (!other && whole <= limit) {
            value = whole;
            return text.size;
        }
    }
    value = 0;
    int i = start;
    const int checkFrom = text.size - start > 9 ? start + 9 : text.size;
    for (std::uint32_t digit; i < checkFrom && (digit = text[i] - '0') <= 9; ++i) {
        value = value * 10 + digit;
    }
    if (i == checkFrom) {
        for (std::uint32_t digit; i < text.size && (digit = text[i] - '0') <= 9; ++i) {
            value = value * 10 + digit;
            if (value > limit) throwIntegerError();
        }
    }
    if (i == start) throwIntegerError();
    return i;
}

// Byte text read by from_chars, whose grammar is the scanners' (a '-' only where signed, then
// decimal digits) and whose range errors are theirs; it reads faster than a loop over units.
template <class T>
T scanBytes(const Units<std::uint8_t>& text, int& used) {
    const auto* first = reinterpret_cast<const char*>(text.data);
    T value = 0;
    const auto [end, error] = std::from_chars(first, first + text.size, value);
    if (error != std::errc()) throwIntegerError();
    used = static_cast<int>(end - first);
    return value;
}

template <class Unit>
std::int32_t scanInt(const Units<Unit>& text, int& used) {
    if constexpr (sizeof(Unit) == 1) {
        if (text.size == 0 || text[0] != '+') return scanBytes<std::int32_t>(text, used);
    }
    const bool negative = text.size > 0 && text[0] == '-';
    const int start = text.size > 0 && (negative || text[0] == '+') ? 1 : 0;
    std::uint64_t magnitude = 0;
    used = scanDigits(text, start, negative ? 0x80000000u : 0x7FFFFFFFu, magnitude);
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

template <class Unit>
std::uint32_t scanUInt(const Units<Unit>& text, int& used) {
    if constexpr (sizeof(Unit) == 1) return scanBytes<std::uint32_t>(text, used);
    std::uint64_t value = 0;
    used = scanDigits(text, 0, 0xFFFFFFFFu, value);
    return static_cast<std::uint32_t>(value);
}

bool isExponentMark(std::uint32_t c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// The value of number text that the scanner has checked, in the C locale's notation.
double convertDouble(const char* first, const char* last) {
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives the infinity or the tiny value.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text(first, last);
        value = strtod_l(text.c_str(), nullptr, cLocale);
    }
    return value;
}

// The number at the start of the text when it is one whose value needs a single rounding: at
// most 19 significant digits making up an integer below 2^53, scaled by a power of ten up to
// 10^22. Both are exact doubles, so one multiplication or division rounds the value correctly,
// as from_chars does. Anything else (or no number) is left to the full scan: nullopt. The
// grammar is scanDouble's.
template <class Unit>
std::optional<double> scanPlainDouble(const Units<Unit>& text, int& used) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MaxPower = 22;
    const int n = text.size;
    int i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (n > 0 && (negative || text[0] == '+')) ++i;
    std::uint64_t mantissa = 0;
    int significant = 0;  // digits from the first that is not 0
    int digits = 0;
    std::int64_t scale = 0;
    const auto takeDigits = [&](int step) {
        for (std::uint32_t digit; i < n && (digit = text[i] - '0') <= 9; ++i, ++digits) {
            if (mantissa != 0 || digit != 0) {
                mantissa = mantissa * 10 + digit;
                ++significant;
            }
            scale += step;
        }
    };
    takeDigits(0);
    if (i < n && text[i] == '.') {
        ++i;
        takeDigits(-1);
    }
    if (digits == 0 || significant > 19) return std::nullopt;
    if (i < n && isExponentMark(text[i])) {
        int j = i + 1;
        const bool negativeExponent = j < n && text[j] == '-';
        if (j < n && (negativeExponent || text[j] == '+')) ++j;
        int k = j;
        std::int64_t exponent = 0;
        for (std::uint32_t digit; k < n && (digit = text[k] - '0') <= 9; ++k) {
            if (exponent <= MaxPower + 20) exponent = exponent * 10 + digit;
        }
        if (k > j) {
            scale += negativeExponent ? -exponent : exponent;
            i = k;
        }
    }
    if (mantissa > (std::uint64_t{1} << 53) || scale < -MaxPower || scale > MaxPower) {
        return std::nullopt;
    }
    const auto exact = static_cast<double>(mantissa);
    const double value = scale < 0 ? exact / powers[-scale] : exact * powers[scale];
    used = i;
    return negative ? -value : value;
}

// An optional sign, digits with an optional point and a digit on at least one side, then an
// exponent mark with an optional sign, counted only when at least one digit follows it. The
// value is read from exactly the characters counted.
template <class Unit>
double scanDouble(const Units<Unit>& text, int& used) {
    if (const std::optional<double> plain = scanPlainDouble(text, used)) return *plain;
    if constexpr (sizeof(Unit) > 1) {
        // Number text is ASCII: up to the first other character (or the end), wide text reads
        // as the same bytes, which from_chars takes directly.
        constexpr int NarrowCapacity = 64;
        char narrow[NarrowCapacity];
        int n = 0;
        for (std::uint32_t c; n < text.size && n < NarrowCapacity && (c = text[n]) < 0x80; ++n) {
            narrow[n] = static_cast<char>(c);
        }
        if (n < NarrowCapacity) {
            return scanDouble(Units<std::uint8_t>{reinterpret_cast<const Byte*>(narrow), n}, used);
        }
    }
    if constexpr (sizeof(Unit) == 1) {
        // Most text is read by from_chars alone: its grammar is this one without "+" and the
        // "d" exponent marks, plus "inf" and "nan", which cannot start with a digit or ".".
        const auto* first = reinterpret_cast<const char*>(text.data);
        const char* last = first + text.size;
        const char* body = first < last && *first == '-' ? first + 1 : first;
        if (body < last && (isDigit(static_cast<unsigned char>(*body)) || *body == '.')) {
            double value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && (end == last || (*end != 'd' && *end != 'D'))) {
                used = static_cast<int>(end - first);
                return value;
            }
        }
    }
    const int n = text.size;
    int i = 0;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) throwDoubleError();
    bool plainExponent = true;
    if (i < n && isExponentMark(text[i])) {
        int j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        int k = j;
        while (k < n && isDigit(text[k])) ++k;
        if (k > j) {
            plainExponent = text[i] == 'e' || text[i] == 'E';
            i = k;
        }
    }
    used = i;

    const bool leadingPlus = text[0] == '+';
    if constexpr (sizeof(Unit) == 1) {
        if (!leadingPlus && plainExponent) {
            const auto* first = reinterpret_cast<const char*>(text.data);
            return convertDouble(first, first + used);
        }
    }
    // from_chars takes no leading "+" and knows only "e" as the exponent mark.
    char local[128];
    std::string large;
    char* buffer = local;
    if (used >= static_cast<int>(sizeof local)) {
        large.resize(static_cast<std::size_t>(used));
        buffer = large.data();
    }
    int length = 0;
    for (int k = leadingPlus ? 1 : 0; k < used; ++k) {
        const std::uint32_t c = text[k];
        buffer[length++] = (c == 'd' || c == 'D') ? 'e' : static_cast<char>(c);
    }
    return convertDouble(buffer, buffer + length);
}

// Wide text is UTF-32 here: one code unit per character.
void putWide(Byte* buffer, int index, char c) {
    const auto unit = static_cast<char32_t>(c);
    std::memcpy(buffer + 4 * index, &unit, 4);
}

// The ASCII text [text, end) as a wide string, in one allocation with its object: number text
// is short, and formatting is frequent enough that one allocation instead of two counts.
String wideFromAscii(const char* text, const char* end) {
    const auto length = static_cast<int>(end - text);
    return String(CInlineString::make(length * 4, length, EncodingUTF32, [&](Byte* buffer) {
        for (int i = 0; i < length; ++i) putWide(buffer, i, text[i]);
    }));
}

template <class U>
int decimalLength(U value) {
    for (int length = 1;; length += 4) {
        if (value < 10) return length;
        if (value < 100) return length + 1;
        if (value < 1000) return length + 2;
        if (value < 10000) return length + 3;
        value /= 10000;
    }
}

// The digits of the value, ending at index `end` of the wide buffer: two per division.
template <class U>
void putDigits(Byte* buffer, int end, U value) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    while (value >= 100) {
        const auto pair = static_cast<unsigned>(value % 100) * 2;
        value /= 100;
        putWide(buffer, --end, pairs[pair + 1]);
        putWide(buffer, --end, pairs[pair]);
    }
    if (value >= 10) {
        const auto pair = static_cast<unsigned>(value) * 2;
        putWide(buffer, --end, pairs[pair + 1]);
        putWide(buffer, --end, pairs[pair]);
    } else {
        putWide(buffer, --end, static_cast<char>('0' + value));
    }
}

// Written straight into the string's own buffer: the length is known before allocating.
template <class T>
String integerToString(T value) {
    using U = std::make_unsigned_t<T>;
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, which also holds that of the most negative value.
    const U magnitude =
        negative ? static_cast<U>(U{0} - static_cast<U>(value)) : static_cast<U>(value);
    const int length = decimalLength(magnitude) + (negative ? 1 : 0);
    return String(CInlineString::make(length * 4, length, EncodingUTF32, [&](Byte* buffer) {
        if (negative) putWide(buffer, 0, '-');
        putDigits(buffer, length, magnitude);
    }));
}

// Runs scan(units, used) over the text; `count`, when given, receives the characters used.
template <class Scan>
auto parsePrefix(const String& text, std::int32_t* count, Scan scan) {
    return withUnits(text, [&](const auto& units) {
        int used = 0;
        const auto value = scan(units, used);
        if (count) *count = used;
        return value;
    });
}

// The same, where the number must be the whole text.
template <class Scan>
auto parseWhole(const String& text, void (*fail)(), Scan scan) {
    return withUnits(text, [&](const auto& units) {
        int used = 0;
        const auto value = scan(units, used);
        if (used != units.size) fail();
        return value;
    });
}

int hexValue(std::uint32_t c) {
    if (c - '0' <= 9) return static_cast<int>(c - '0');
    if (c - 'a' <= 5) return static_cast<int>(c - 'a' + 10);
    if (c - 'A' <= 5) return static_cast<int>(c - 'A' + 10);
    return -1;
}

}  // namespace

String intToString(std::int32_t value) {
    return integerToString(value);
}

String int64ToString(std::int64_t value) {
    return integerToString(value);
}

String doubleToString(double value) {
    char text[24];  // "-1.23457e-308" and the like take 13
    return wideFromAscii(
        text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr);
}

std::int32_t parseIntPrefix(const String& text, std::int32_t* count) {
    return parsePrefix(text, count,
                       [](const auto& units, int& used) { return scanInt(units, used); });
}

std::uint32_t parseDigitsPrefix(const String& text, std::int32_t* count) {
    return parsePrefix(text, count,
                       [](const auto& units, int& used) { return scanUInt(units, used); });
}

std::int32_t parseInt(const String& text) {
    return parseWhole(text, throwIntegerError,
                      [](const auto& units, int& used) { return scanInt(units, used); });
}

std::uint32_t parseUInt(const String& text) {
    return parseWhole(text, throwIntegerError,
                      [](const auto& units, int& used) { return scanUInt(units, used); });
}

double parseDoublePrefix(const String& text, std::int32_t* count) {
    return parsePrefix(text, count,
                       [](const auto& units, int& used) { return scanDouble(units, used); });
}

double parseDouble(const String& text) {
    return parseWhole(text, throwDoubleError,
                      [](const auto& units, int& used) { return scanDouble(units, used); });
}

String bytesToHex(std::int32_t count, const void* bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    char* buffer = new char[2 * n + 1];
    const auto* in = static_cast<const Byte*>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        buffer[2 * i] = digits[in[i] >> 4];
        buffer[2 * i + 1] = digits[in[i] & 0x0F];
    }
    buffer[2 * n] = '\0';
    return adoptLatin1String(buffer);
}

void hexToBytes(IMemoryBlock& block, const String& text) {
    const int pairs = text->getLength() / 2;
    block.setSize(pairs + 2);
    Byte* out = block.getData();
    withUnits(text, [&](const auto& units) {
        if (2 * pairs > units.size) throwHexError();
        for (int i = 0; i < pairs; ++i) {
            const int high = hexValue(units[2 * i]);
            const int low = hexValue(units[2 * i + 1]);
            if (high < 0 || low < 0) throwHexError();
            out[2 + i] = static_cast<Byte>(high * 16 + low);
        }
    });
}

}  // namespace tolv
