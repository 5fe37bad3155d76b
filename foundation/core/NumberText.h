// Numbers as text and back, and byte buffers as hexadecimal text. The text never depends on the
// process locale: doubles are written and read with "." as the decimal point.
#pragma once

#include <cstdint>

#include "foundation/core/MemoryBlock.h"
#include "foundation/core/String.h"

namespace tolv {

// Decimal text as a wide string: "-" for negatives, no leading zeros.
String intToString(std::int32_t value);
String int64ToString(std::int64_t value);
// The "%g" form as a wide string: six significant digits, trailing zeros removed, the exponent
// form ("1.23457e+06") for very large or small values.
String doubleToString(double value);

// Strict parsing: the whole text must be the number, else CParseError ("Error parsing
// integer."). A value outside the result type raises the same error instead of wrapping.
std::int32_t parseInt(const String& text);
std::uint32_t parseUInt(const String& text);
// The value of the leading sign and digits (digits only for parseDigitsPrefix); `count`, when
// given, receives the characters used.
std::int32_t parseIntPrefix(const String& text, std::int32_t* count = nullptr);
std::uint32_t parseDigitsPrefix(const String& text, std::int32_t* count = nullptr);

// An optional sign, digits with an optional "." (a digit on at least one side) and an optional
// exponent introduced by "e", "E", "d" or "D". Failure raises CParseError with the translated
// "tolv.CDouble.parseError".
double parseDouble(const String& text);
double parseDoublePrefix(const String& text, std::int32_t* count = nullptr);

// Two lower-case hexadecimal digits per byte, high nibble first, as a Latin-1 string.
String bytesToHex(std::int32_t count, const void* bytes);
// Sizes the block to two free leading bytes plus one byte per pair of hexadecimal digits (an odd
// last character is ignored) and fills it. A character that is no hexadecimal digit raises
// CParseError ("Error parsing hex data.") and leaves the bytes written so far.
void hexToBytes(IMemoryBlock& block, const String& text);

}  // namespace tolv
