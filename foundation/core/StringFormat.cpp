/*
 * Builds text from a printf-style format whose arguments arrive one push at a time. The format is
 * decoded to code points, and a cursor runs through it: parsing copies literal text to the result
 * until it meets a field, then a push formats its value for that field and parses on. One field at
 * a time is therefore waiting, and a malformed later field is noticed when the push before it
 * moves on. Integers and strings are laid out here, while floating-point values and ASCII
 * characters go through snprintf. Once the format is used up the result becomes a string, which
 * toString then hands out.
 */
#include "foundation/core/StringFormat.h"

#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/core/Exception.h"
#include "foundation/core/TextView.h"

namespace tolv {

namespace {

constexpr char TooManyFlags[] = "CStringFormat: too many field flags specified.";
constexpr char InvalidFormat[] = "CStringFormat: invalid format string.";
constexpr char Mismatch[] =
    "CStringFormat: argument does not match the field's format specification.";
constexpr char ExpectedWidth[] = "CStringFormat: expected integer value (field width).";
constexpr char ExpectedPrecision[] = "CStringFormat: expected integer value (field precision).";
constexpr char NotAllPushed[] = "CStringFormat: not all parameters have been pushed in yet.";

[[noreturn]] void throwArgError(const char* text) {
    throw CInvalidArgError(String(text), String());
}

// The C library formats in the thread's locale; generated names must not change with the
// user's decimal point, so the formatting runs in the C locale.
class CLocaleScope {
public:
    // uselocale switches the calling thread alone and returns what was set before, so other
    // threads keep their locale and the destructor can put this one back, also when an exception
    // passes through.
    CLocaleScope() : m_previous(uselocale(cLocale())) {}
    ~CLocaleScope() { uselocale(m_previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    static locale_t cLocale() {
        // Created on first use and kept for the life of the process, so formatting does not build
        // a locale per number.
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }
    locale_t m_previous;
};

// One element per character, so that positions, widths and precisions count characters and not the
// bytes of the string's encoding.
std::u32string decode(const String& text) {
    std::u32string out;
    detail::TextView::of(*text).forEach(
        [&](std::int32_t cp, int) { out.push_back(static_cast<char32_t>(cp)); });
    return out;
}

// Reads the decimal digits at `i` and moves `i` behind them. A width or precision past 32 bits
// is no sensible format; it is refused rather than wrapped.
std::int32_t readNumber(const std::u32string& format, std::size_t& i) {
    std::int64_t value = 0;
    while (i < format.size() && format[i] >= U'0' && format[i] <= U'9') {
        value = value * 10 + (format[i] - U'0');
        // Checked after each digit: the value is at most 0x7FFFFFFF before it is multiplied by 10,
        // so the 64-bit sum cannot overflow however many digits follow. Without a digit the answer
        // is 0, which makes "%.f" a precision of 0.
        if (value > 0x7FFFFFFF) throwArgError(InvalidFormat);
        ++i;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Parsing starts at once, so a malformed first field throws from the constructor, and a format
// without fields is already complete when the constructor returns.
CStringFormat::CStringFormat(const String& format) : m_format(decode(format)) {
    parseNextField();
}

CStringFormat::~CStringFormat() = default;

// Runs one push so that it either happens entirely or leaves the field, cursor and result as they
// were. With "%d %y", pushing 5 formats the 5 and then throws on "%y"; the rollback removes the 5
// again and the "%d" still waits. Cutting the result back to its old length is enough because a
// step only appends to it. Pushes that call each other nest these scopes, which is harmless.
template <class Step>
CStringFormat& CStringFormat::guarded(Step&& step) {
    const Field field = m_field;
    const std::size_t cursor = m_cursor;
    const std::size_t length = m_result.size();
    try {
        step();
    } catch (...) {
        m_field = field;
        m_cursor = cursor;
        m_result.resize(length);
        throw;
    }
    return *this;
}

// Copies literal text up to the next field and leaves that field in m_field, or finishes the text
// when there is none. The new field is built in a local and stored only once it has proved valid,
// but literal text has been appended by then; undoing that is left to guarded.
void CStringFormat::parseNextField() {
    m_field = Field();
    if (m_cursor == std::u32string::npos) return;
    const std::u32string& f = m_format;
    // Reading past the end gives NUL, so the lookahead below needs no bounds checks of its own.
    const auto at = [&](std::size_t k) -> char32_t { return k < f.size() ? f[k] : U'\0'; };

    std::size_t percent = f.find(U'%', m_cursor);
    while (percent != std::u32string::npos && at(percent + 1) == U'%') {
        // The copy takes in the first percent sign and the cursor skips the second: for "50%% off"
        // three characters, "50%", are appended and scanning goes on at index 4.
        m_result.append(f, m_cursor, percent + 1 - m_cursor);
        m_cursor = percent + 2;
        percent = f.find(U'%', m_cursor);
    }
    m_result.append(f, m_cursor, (percent == std::u32string::npos ? f.size() : percent) - m_cursor);
    if (percent == std::u32string::npos) {
        // The marker stops any further parsing. m_field keeps no class from here on, so a push too
        // many ends in the mismatch error.
        m_cursor = std::u32string::npos;
        finish();
        return;
    }

    Field field;
    std::size_t i = percent + 1;
    static constexpr std::u32string_view flagCharacters = U" #+-0";
    // In the order of flagCharacters, since the index found there selects the entry here.
    bool* const flags[] = {&field.spaceForSign, &field.alternateForm, &field.alwaysSign,
                           &field.leftJustify, &field.zeroFill};
    for (std::size_t which; (which = flagCharacters.find(at(i))) != std::u32string_view::npos;
         ++i) {
        // Five flag characters at most, as written (repeats count).
        if (field.directive.size() > 5) throwArgError(TooManyFlags);
        *flags[which] = true;
        field.directive.push_back(static_cast<char>(at(i)));
    }

    if (at(i) == U'*') {
        field.widthPending = true;
        ++i;
    } else if (at(i) >= U'1' && at(i) <= U'9') {
        field.width = readNumber(f, i);
    }
    if (at(i) == U'.') {
        ++i;
        if (at(i) == U'*') {
            field.precisionPending = true;
            ++i;
        } else {
            field.precision = readNumber(f, i);
        }
    }

    // Size prefixes change nothing: every integer travels as a 64-bit value.
    switch (at(i)) {
        case U'I':
            if (at(i + 1) != U'6' || at(i + 2) != U'4') throwArgError(InvalidFormat);
            i += 3;
            break;
        case U'l':
        case U'h':
            // Takes "ll" and "hh" as well as the single letters.
            i += at(i + 1) == at(i) ? 2 : 1;
            break;
        case U'L':
        case U'j':
        case U't':
        case U'z':
            ++i;
            break;
        default:
            break;
    }

    static constexpr struct {
        std::u32string_view conversions;
        FieldClass fieldClass;
    } classes[] = {{U"cC", CharField},
                   {U"efgEG", FloatField},
                   {U"sS", StringField},
                   {U"diouxX", IntegerField}};
    // The end of the format reads as NUL, which no class has.
    for (const auto& entry : classes) {
        if (entry.conversions.find(at(i)) != std::u32string_view::npos) {
            field.fieldClass = entry.fieldClass;
        }
    }
    if (field.fieldClass == NoField) throwArgError(InvalidFormat);
    field.conversion = at(i);
    m_field = std::move(field);
    m_cursor = i + 1;
}

// Turns the collected characters into the final string: Latin-1 when all of them fit into one
// byte, otherwise UTF-8, with room for the four bytes a character needs at most.
void CStringFormat::finish() {
    const bool latin1 =
        std::all_of(m_result.begin(), m_result.end(), [](char32_t c) { return c <= 0xFF; });
    if (latin1) {
        std::string text(m_result.begin(), m_result.end());
        m_text = makeLatin1String(text.data(), static_cast<int>(text.size()));
        return;
    }
    const ICharEncoding& utf8 = *utf8Encoding();
    std::string bytes(m_result.size() * 4, '\0');
    int size = 0;
    for (char32_t c : m_result) {
        size = utf8.encode(static_cast<std::int32_t>(c), reinterpret_cast<Byte*>(bytes.data()),
                           static_cast<int>(bytes.size()), size);
    }
    m_text = makeUTF8String(bytes.data(), size);
}

// Gives an integer to a "*" that still waits for one, width before precision, and tells whether it
// was used up that way. "%*.*f" thus takes three pushes: width, precision, value. A negative
// number counts as 0 and does not left-justify as it would in printf.
bool CStringFormat::setPendingNumber(std::int64_t value) {
    const auto number =
        value < 0 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (m_field.widthPending) {
        m_field.width = number;
        m_field.widthPending = false;
        return true;
    }
    if (m_field.precisionPending) {
        m_field.precision = number;
        m_field.precisionPending = false;
        return true;
    }
    return false;
}

CStringFormat& CStringFormat::pushInt64(std::int64_t value, bool isSigned) {
    return guarded([&] {
        if (setPendingNumber(value)) return;
        switch (m_field.fieldClass) {
            case FloatField:
                // pushDouble and pushChar move on to the next field themselves, so only the
                // integer case parses here; doing it for all would skip a field. No "*" is pending
                // at this point, so pushChar does not call back.
                pushDouble(isSigned ? static_cast<double>(value)
                                    : static_cast<double>(static_cast<std::uint64_t>(value)));
                break;
            case CharField:
                pushChar(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
                break;
            case IntegerField:
                formatInteger(static_cast<std::uint64_t>(value), isSigned);
                parseNextField();
                break;
            default:
                throwArgError(Mismatch);
        }
    });
}

CStringFormat& CStringFormat::pushInt(std::int32_t value) {
    return pushInt64(value, true);
}

CStringFormat& CStringFormat::pushUInt(std::uint32_t value) {
    // Unsigned values carry no sign, so "%+d" shows no plus for them.
    return pushInt64(static_cast<std::int64_t>(value), false);
}

// The type pushed, not the choice between "d" and "u", decides whether a decimal has a sign. Hex
// and octal show the 64-bit pattern: -1 under "%x" gives sixteen f's.
void CStringFormat::formatInteger(std::uint64_t bits, bool isSigned) {
    const char32_t conversion = m_field.conversion;
    const bool hex = conversion == U'x' || conversion == U'X';
    const bool octal = conversion == U'o';
    const bool signedConversion = !hex && !octal && isSigned;
    const bool negative = signedConversion && static_cast<std::int64_t>(bits) < 0;
    // Negating as unsigned is well defined for the smallest 64-bit value too, whose magnitude has
    // no signed counterpart.
    std::uint64_t magnitude = negative ? 0 - bits : bits;
    const unsigned base = hex ? 16 : octal ? 8 : 10;
    const char* digitSet = conversion == U'x' ? "0123456789abcdef" : "0123456789ABCDEF";

    // Octal needs the most room, 22 digits for 64 bits. Zero produces no digit here; its "0" comes
    // from the minimum field of 1 below, and so a precision of 0 prints nothing for it.
    char digits[24];  // least significant first
    int digitCount = 0;
    for (; magnitude != 0; magnitude /= base) digits[digitCount++] = digitSet[magnitude % base];

    const int prefix = !m_field.alternateForm ? 0 : hex ? 2 : octal ? 1 : 0;
    // The field covers prefix, padding zeros and digits, but not the sign. It is 64-bit because a
    // precision near the 32-bit limit plus the prefix would overflow an int. For 255 under "%#08x"
    // it is 2 digits plus 2 for the prefix; zero fill adds the missing 4, and the output is
    // "0x0000ff".
    std::int64_t field =
        m_field.precision < 0 ? std::max(digitCount, 1) : std::max(digitCount, m_field.precision);
    field += prefix;
    char32_t sign = 0;
    if (negative) {
        sign = U'-';
    } else if (signedConversion && m_field.alwaysSign) {
        sign = U'+';
    } else if (signedConversion && m_field.spaceForSign) {
        sign = U' ';
    }
    const std::int64_t signLength = sign ? 1 : 0;
    std::int64_t leading = 0;
    std::int64_t trailing = 0;
    if (m_field.width > signLength + field) {
        const std::int64_t difference = m_field.width - signLength - field;
        // Left-justifying wins over zero fill, as zeros behind the digits would change the number.
        if (m_field.leftJustify) {
            trailing = difference;
        } else if (m_field.zeroFill) {
            field += difference;
        } else {
            leading = difference;
        }
    }

    m_result.append(static_cast<std::size_t>(leading), U' ');
    if (sign) m_result.push_back(sign);
    if (prefix > 0) m_result.push_back(U'0');
    if (prefix > 1) m_result.push_back(conversion);
    m_result.append(static_cast<std::size_t>(field - prefix - digitCount), U'0');
    for (int k = digitCount - 1; k >= 0; --k) m_result.push_back(static_cast<char32_t>(digits[k]));
    m_result.append(static_cast<std::size_t>(trailing), U' ');
}

// Rebuilds the directive for snprintf from the flags as written and the numbers now known:
// "%-*.2f" with 8 pushed becomes "%-8.2f". Size prefixes are dropped, so the conversion must suit
// the type passed: a double, or an int for "c".
std::string CStringFormat::completedDirective(char conversion, bool withPrecision) const {
    std::string directive = m_field.directive;
    if (m_field.width >= 0) directive += std::to_string(m_field.width);
    if (withPrecision && m_field.precision >= 0) {
        directive += '.';
        directive += std::to_string(m_field.precision);
    }
    directive += conversion;
    return directive;
}

template <class Value>
void CStringFormat::formatWithCLibrary(const std::string& directive, std::size_t capacity,
                                       Value value) {
    if (m_work.size() < capacity) m_work.resize(capacity);
    int written = 0;
    {
        CLocaleScope cLocale;
        written = std::snprintf(m_work.data(), m_work.size(), directive.c_str(), value);
        // snprintf returns the length without the terminator, so a result equal to the buffer size
        // was already cut. The second call then has exactly enough room.
        if (written >= 0 && static_cast<std::size_t>(written) >= m_work.size()) {
            m_work.resize(static_cast<std::size_t>(written) + 1);
            written = std::snprintf(m_work.data(), m_work.size(), directive.c_str(), value);
        }
    }
    if (written < 0) throwArgError(InvalidFormat);
    // Copied by count and not up to a NUL, so that a pushed character 0 reaches the result.
    for (int k = 0; k < written; ++k) {
        m_result.push_back(static_cast<unsigned char>(m_work[static_cast<std::size_t>(k)]));
    }
}

CStringFormat& CStringFormat::pushDouble(double value) {
    return guarded([&] {
        if (m_field.widthPending) throwArgError(ExpectedWidth);
        if (m_field.precisionPending) throwArgError(ExpectedPrecision);
        if (m_field.fieldClass != FloatField) throwArgError(Mismatch);
        const std::string directive =
            completedDirective(static_cast<char>(m_field.conversion), true);
        // Room for the 309 digits of the largest double in "f" notation, so that one call
        // normally suffices; formatWithCLibrary still grows the buffer when the output is longer.
        const bool fixed = m_field.conversion == U'f';
        const std::size_t base = m_field.conversion == U'e' || m_field.conversion == U'E' ? 1 : 308;
        // For "%.2f" this is 308 + 1 + 2 + 21 = 332, while the longest output, with sign, 309
        // digits, point and 2 decimals, takes 313 and a terminator.
        const std::size_t capacity =
            std::max<std::size_t>(std::max(m_field.width, 0), base) + 1 +
            (m_field.precision < 0 ? 20 : static_cast<std::size_t>(m_field.precision)) + 21 +
            (fixed ? 0 : 21);
        formatWithCLibrary(directive, capacity, value);
        parseNextField();
    });
}

CStringFormat& CStringFormat::pushChar(std::int32_t codePoint) {
    return guarded([&] {
        // For an integer field or a waiting "*" a character counts as its number: "A" under "%d"
        // prints 65.
        if (m_field.fieldClass == IntegerField || m_field.widthPending ||
            m_field.precisionPending) {
            pushInt64(static_cast<std::uint32_t>(codePoint), true);
            return;
        }
        if (m_field.fieldClass != CharField) throwArgError(Mismatch);
        // The C library's "%c" writes a single byte, so characters beyond ASCII are padded here as
        // code points.
        if (codePoint >= 0 && codePoint <= 127) {
            // No precision: the C library gives it no meaning for characters.
            formatWithCLibrary(completedDirective('c', false),
                               static_cast<std::size_t>(std::max(m_field.width, 1)) + 21,
                               static_cast<int>(codePoint));
        } else {
            m_field.fieldClass = StringField;
            appendPadded(std::u32string(1, static_cast<char32_t>(codePoint)));
        }
        parseNextField();
    });
}

CStringFormat& CStringFormat::pushString(const String& text) {
    return guarded([&] {
        if (m_field.widthPending) throwArgError(ExpectedWidth);
        if (m_field.precisionPending) throwArgError(ExpectedPrecision);
        if (m_field.fieldClass != StringField) throwArgError(Mismatch);
        appendPadded(decode(text));
        parseNextField();
    });
}

// Precision cuts the text first, then width pads what is left: "abcd" under "%5.2s" becomes three
// spaces and "ab". Zero fill applies to text too.
void CStringFormat::appendPadded(std::u32string_view text) {
    if (m_field.precision >= 0 && text.size() > static_cast<std::size_t>(m_field.precision)) {
        text = text.substr(0, static_cast<std::size_t>(m_field.precision));
    }
    std::size_t fill = 0;
    if (m_field.width >= 0 && text.size() < static_cast<std::size_t>(m_field.width)) {
        fill = static_cast<std::size_t>(m_field.width) - text.size();
    }
    const char32_t fillChar = m_field.zeroFill ? U'0' : U' ';
    if (!m_field.leftJustify) m_result.append(fill, fillChar);
    m_result.append(text);
    if (m_field.leftJustify) m_result.append(fill, fillChar);
}

String CStringFormat::toString() const {
    if (m_field.fieldClass != NoField || m_field.widthPending || m_field.precisionPending) {
        // No object in the error: its description would call this toString again.
        throw CInvalidObjectStateError(String(NotAllPushed));
    }
    return m_text;
}

}  // namespace tolv
