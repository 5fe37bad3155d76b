// Feeds arbitrary text to the number parsers and the hexadecimal decoder in several string
// kinds. Parsing either succeeds or raises CParseError, the counts stay within the text, the
// whole-text and prefix forms agree, plain ASCII input agrees with std::from_chars, and values
// derived from the input survive formatting and parsing.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"

namespace {

using namespace tolv;

// Builds Latin-1, UTF-8, UTF-16 and wide strings from the same bytes and runs each through
// checkString, then compares ASCII input with the standard library and finally takes the raw bytes
// themselves as numbers. A broken expectation ends in check, which prints its name and aborts so
// that the fuzzer keeps the input. Parser calls that may reject their text go through attempt; the
// others must succeed, because a CParseError there escapes and ends the run as well.
void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "number text check failed: %s\n", what);
    std::abort();
}

// Only CParseError becomes an empty result; another exception passes through and fails the run.
// The callable must return a value, since its type goes into the optional.
template <class F>
auto attempt(F&& parse) -> std::optional<decltype(parse())> {
    try {
        return parse();
    } catch (const CParseError&) {
        return std::nullopt;
    }
}

void checkString(const String& text) {
    const int length = text->getLength();
    // Shared by the prefix calls below. Each comparison with a whole-text form relies on the count
    // left by the prefix call just before it, so the pairs must stay together and in this order.
    std::int32_t count = -1;

    const auto intPrefix = attempt([&] { return parseIntPrefix(text, &count); });
    if (intPrefix) check(count >= 1 && count <= length, "parseIntPrefix count");
    const auto whole = attempt([&] { return parseInt(text); });
    if (whole) {
        // If the prefix form reads 12 from "12x" with a count of 2, parseInt must have rejected
        // the text, because 2 is not the length 3. Testing intPrefix first keeps a stale count
        // from being used.
        check(intPrefix && *intPrefix == *whole && count == length, "parseInt vs prefix");
        check(parseInt(intToString(*whole)) == *whole, "parseInt round trip");
    }

    const auto digitsPrefix = attempt([&] { return parseDigitsPrefix(text, &count); });
    if (digitsPrefix) check(count >= 1 && count <= length, "parseDigitsPrefix count");
    const auto wholeUnsigned = attempt([&] { return parseUInt(text); });
    if (wholeUnsigned) {
        check(digitsPrefix && *digitsPrefix == *wholeUnsigned && count == length,
              "parseUInt vs prefix");
    }

    const auto doublePrefix = attempt([&] { return parseDoublePrefix(text, &count); });
    if (doublePrefix) {
        check(count >= 1 && count <= length, "parseDoublePrefix count");
        check(!std::isnan(*doublePrefix), "parseDoublePrefix gave NaN");
    }
    const auto wholeDouble = attempt([&] { return parseDouble(text); });
    if (wholeDouble) {
        check(doublePrefix && count == length, "parseDouble vs prefix");
        // Compares the bits, so 0.0 and -0.0 count as different, which == would not notice.
        check(std::memcmp(&*doublePrefix, &*wholeDouble, sizeof(double)) == 0,
              "parseDouble value vs prefix");
    }

    const P<CMemoryBlock> block = CMemoryBlock::create(0);
    if (attempt([&] {
            hexToBytes(*block, text);
            return true;
        })) {
        // Two bytes precede the decoded ones: four hexadecimal digits give a block of 4 / 2 + 2 =
        // 4 bytes.
        check(block->getSize() == length / 2 + 2, "hexToBytes size");
    }
}

bool onlyDigits(std::string_view s) {
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return !s.empty();
}

// Plain ASCII text read as Latin-1 against the standard library's parsers.
void checkAgainstFromChars(std::string_view s) {
    const String text = makeLatin1String(s.data(), static_cast<int>(s.size()));
    const char* end = s.data() + s.size();

    std::uint32_t u = 0;
    const auto ru = std::from_chars(s.data(), end, u);
    // Both tests of the result are needed: for "4294967296" from_chars stops at the end but
    // reports out of range, and for "12x" it reports success but stops early.
    const bool standardUnsigned = onlyDigits(s) && ru.ec == std::errc() && ru.ptr == end;
    const auto ours = attempt([&] { return parseUInt(text); });
    check(ours.has_value() == standardUnsigned, "parseUInt accepts what from_chars does");
    if (ours) check(*ours == u, "parseUInt value");

    // from_chars takes no "+" sign.
    const bool hasSign = !s.empty() && (s[0] == '+' || s[0] == '-');
    const std::string_view forStandard = hasSign && s[0] == '+' ? s.substr(1) : s;
    std::int32_t i = 0;
    const auto ri = std::from_chars(forStandard.data(), end, i);
    // The digits are checked after the original sign, so "+-5" is refused although from_chars
    // would read the remaining "-5".
    const bool standardSigned =
        onlyDigits(s.substr(hasSign ? 1 : 0)) && ri.ec == std::errc() && ri.ptr == end;
    const auto oursSigned = attempt([&] { return parseInt(text); });
    check(oursSigned.has_value() == standardSigned, "parseInt accepts what from_chars does");
    if (oursSigned) check(*oursSigned == i, "parseInt value");

    // The double grammar here is from_chars's without "inf", "nan" and leading "+", plus "d"
    // and "D" exponent marks.
    if (s.find_first_of("+dDiInN") != std::string_view::npos) return;
    double d = 0;
    const auto rd = std::from_chars(s.data(), end, d);
    const auto oursDouble = attempt([&] { return parseDouble(text); });
    // Text such as "1e999" is consumed whole but out of range; it meets neither branch, so
    // parseDouble may accept or reject it. Empty text is left open in the same way.
    if (rd.ptr == end && rd.ec == std::errc()) {
        check(oursDouble.has_value(), "parseDouble accepts what from_chars does");
        check(*oursDouble == d, "parseDouble value");
    } else if (rd.ptr != end) {
        check(!oursDouble.has_value(), "parseDouble accepts only what from_chars does");
    }
}

void checkDerivedValues(const std::uint8_t* data, std::size_t size) {
    // Input shorter than eight bytes is padded with zeros.
    std::uint8_t bits[8] = {};
    std::memcpy(bits, data, size < 8 ? size : 8);
    std::int64_t value64;
    std::memcpy(&value64, bits, sizeof value64);
    const auto value32 = static_cast<std::int32_t>(value64);
    check(parseInt(intToString(value32)) == value32, "int round trip");
    check(toStdString(int64ToString(value64)) == std::to_string(value64), "int64 text");

    double value;
    std::memcpy(&value, bits, sizeof value);
    if (std::isfinite(value)) {
        const String text = doubleToString(value);
        // Compares texts, not values, so formatting may round as long as parsing and formatting
        // again gives the same text.
        check(toStdString(doubleToString(parseDouble(text))) == toStdString(text),
              "double round trip");
    }

    const P<CMemoryBlock> block = CMemoryBlock::create(0);
    hexToBytes(*block, bytesToHex(static_cast<std::int32_t>(size), data));
    check(block->getSize() == static_cast<std::int32_t>(size) + 2, "hex round trip size");
    check(size == 0 || std::memcmp(block->getData() + 2, data, size) == 0, "hex round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bounds the work per input and keeps the casts of the size to int in range.
    if (size > 4096) return 0;
    const auto* chars = reinterpret_cast<const char*>(data);
    const int n = static_cast<int>(size);

    checkString(makeLatin1String(chars, n));
    checkString(makeUTF8String(chars, n));
    // An odd last byte is dropped: 5 bytes give 2 units. Copying avoids reading the input through
    // a pointer that may be misaligned.
    std::u16string utf16(size / 2, u'\0');
    std::memcpy(utf16.data(), data, utf16.size() * 2);
    checkString(makeUTF16String(utf16.data(), static_cast<int>(utf16.size())));
    const std::wstring wide(chars, chars + size);
    checkString(makeWCharString(wide.data(), n));

    bool ascii = true;
    // Zero bytes are excluded too. Empty input passes, so the comparison also covers empty text.
    for (std::size_t k = 0; k < size; ++k) ascii = ascii && data[k] > 0 && data[k] < 0x80;
    if (ascii) checkAgainstFromChars(std::string_view(chars, size));

    checkDerivedValues(data, size);
    return 0;
}
