// Unicode character tables: the general category and the simple lower- and
// upper-case mappings of the Unicode Character Database 4.0.0 (UnicodeData.txt), for the code
// points 0 to 0x2FA1D, independent of the operating system's locale.
//
// The tables are two-level: a page index per block of code points pointing at shared pages.
// They are expanded from run-length blobs (UnicodeTablesBlob.h) at compile time and are
// constant-initialised, so they are valid before any dynamic initialisation runs and a lookup
// from another translation unit's static initialiser is safe. initUnicodeTables and
// freeUnicodeTables keep the tables' documented life cycle for callers and tests; they must not run
// while another thread looks characters up. Between them the tables are read-only and need no lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tolv {

// Category values: one byte, the high four bits the major class, the low four the minor class.
// A letter is 0x10-0x1F, a number 0x30-0x3F.
namespace UnicodeCategory {
inline constexpr std::uint8_t Cn = 0x00;  // unassigned, and the inside of first/last ranges
inline constexpr std::uint8_t Lo = 0x10;
inline constexpr std::uint8_t Lu = 0x11;
inline constexpr std::uint8_t Ll = 0x12;
inline constexpr std::uint8_t Lt = 0x13;
inline constexpr std::uint8_t Lm = 0x14;
inline constexpr std::uint8_t Mn = 0x21;
inline constexpr std::uint8_t Mc = 0x22;
inline constexpr std::uint8_t Me = 0x23;
inline constexpr std::uint8_t N = 0x30;  // Nl and No: one value for both
inline constexpr std::uint8_t Nd = 0x31;
inline constexpr std::uint8_t Po = 0x40;
inline constexpr std::uint8_t Pc = 0x41;
inline constexpr std::uint8_t Pd = 0x42;
inline constexpr std::uint8_t Ps = 0x43;
inline constexpr std::uint8_t Pe = 0x44;
inline constexpr std::uint8_t Pi = 0x45;
inline constexpr std::uint8_t Pf = 0x46;
inline constexpr std::uint8_t So = 0x50;
inline constexpr std::uint8_t Sm = 0x51;
inline constexpr std::uint8_t Sc = 0x52;
inline constexpr std::uint8_t Sk = 0x53;
inline constexpr std::uint8_t Zs = 0x61;
inline constexpr std::uint8_t Zl = 0x62;
inline constexpr std::uint8_t Zp = 0x63;
inline constexpr std::uint8_t Cc = 0x71;
inline constexpr std::uint8_t Cf = 0x72;
inline constexpr std::uint8_t Cs = 0x73;
inline constexpr std::uint8_t Co = 0x74;

// Major classes (the category value shifted right by 4).
inline constexpr std::uint8_t MajorLetter = 1;
inline constexpr std::uint8_t MajorMark = 2;
inline constexpr std::uint8_t MajorNumber = 3;
inline constexpr std::uint8_t MajorPunctuation = 4;
inline constexpr std::uint8_t MajorSymbol = 5;
inline constexpr std::uint8_t MajorSeparator = 6;
inline constexpr std::uint8_t MajorOther = 7;
}  // namespace UnicodeCategory

// Table geometry. The coverage limit: lookups use the tables for 0 <= c < limit.
inline constexpr std::int32_t UnicodeTableLimit = 0x2FA1E;  // 195102
inline constexpr std::size_t UnicodeCategoryPageSize = 128;
inline constexpr std::size_t UnicodeCategoryBlockCount = 1525;  // 1525 x 128 covers the limit
inline constexpr std::size_t UnicodeDeltaPageSize = 512;
inline constexpr std::size_t UnicodeDeltaBlockCount = 382;  // 382 x 512 covers the limit
// Distinct pages of the 4.0.0 data. There are 119 category pages with content: the pages that are
// not all zero; the all-zero page makes 120. The delta pages are the lower-case mapping's 9
// distinct pages followed by the upper-case mapping's 9, 18 in all.
inline constexpr std::size_t UnicodeCategoryPageCount = 120;
inline constexpr std::size_t UnicodeDeltaPageCount = 18;
// The exact sizes the blobs expand to.
inline constexpr std::size_t UnicodeCategoryPagesSize =
    UnicodeCategoryPageCount * UnicodeCategoryPageSize;  // 15360 bytes
inline constexpr std::size_t UnicodeDeltaPagesSize =
    UnicodeDeltaPageCount * UnicodeDeltaPageSize;  // 9216 values

// The five compressed blobs the tables are built from.
struct UnicodeTableBlobs {
    std::span<const std::uint8_t> categoryPages;  // -> UnicodeCategoryPagesSize bytes
    std::span<const std::uint8_t> categoryIndex;  // -> UnicodeCategoryBlockCount page numbers
    std::span<const std::uint8_t> deltaPages;     // -> UnicodeDeltaPagesSize 16-bit deltas
    std::span<const std::uint8_t> lowerIndex;     // -> UnicodeDeltaBlockCount page numbers
    std::span<const std::uint8_t> upperIndex;     // -> UnicodeDeltaBlockCount page numbers
};

// The blobs compiled into the program (generated from UnicodeData-4.0.0.txt).
UnicodeTableBlobs builtinUnicodeTableBlobs() noexcept;

// Builds the tables: frees whatever a previous build left, then makes the built-in tables
// current and sets the limit to 195102. The built-in tables are the built-in blobs expanded at
// compile time, so this cannot fail; it answers true. The tables are already built when the
// program starts (constant initialisation), so nothing needs to call this; it restores them
// after freeUnicodeTables or after a build from other blobs.
bool initUnicodeTables() noexcept;

// Builds the tables from the given blobs, expanded at run time into owned buffers. When a blob
// does not expand to its exact size, or a page index names a page that does not exist, every
// expanded piece is freed, the limit stays 0 and the answer is false (no error is raised).
// Meant for tests of the failure handling.
bool initUnicodeTables(const UnicodeTableBlobs& blobs) noexcept;

// Frees every expanded table that exists, clears the page pointers and sets the limit to 0;
// afterwards every lookup takes the outside rule (category 0 below 0xE0000, mappings unchanged).
void freeUnicodeTables() noexcept;

// The current coverage limit: 195102 while the tables are built, 0 otherwise.
std::int32_t UnicodeTablesLimit() noexcept;

namespace unicode_tables_detail {
// The current tables. Written only by initUnicodeTables and freeUnicodeTables.
extern std::int32_t limit;
extern std::array<const std::uint8_t*, UnicodeCategoryBlockCount> categoryIndex;
extern std::array<const std::int16_t*, UnicodeDeltaBlockCount> lowerIndex;
extern std::array<const std::int16_t*, UnicodeDeltaBlockCount> upperIndex;

// The category of a code point outside the tables (or of any code point while they are freed).
std::uint8_t outsideCategory(std::int32_t c) noexcept;

inline bool inTables(std::int32_t c) noexcept {
    // One unsigned comparison tests 0 <= c < limit.
    return static_cast<std::uint32_t>(c) < static_cast<std::uint32_t>(limit);
}
}  // namespace unicode_tables_detail

// The category value of code point c (see UnicodeCategory). Outside the tables: 0x72 (Cf) for
// 0xE0000-0xE007F, 0x21 (Mn) for 0xE0100-0xE01EF, 0x74 (Co) for 0xF0000-0xFFFFD and
// 0x100000-0x10FFFD, 0x00 for everything else (negative values too).
inline std::uint8_t UnicodeCharCategory(std::int32_t c) noexcept {
    using namespace unicode_tables_detail;
    if (inTables(c)) {
        return categoryIndex[static_cast<std::uint32_t>(c) >> 7][c & 0x7F];
    }
    return outsideCategory(c);
}

// The simple lower-case mapping of c (c itself when it has none, or lies outside the tables).
// Case-insensitive comparison folds with this mapping.
inline std::int32_t UnicodeToLower(std::int32_t c) noexcept {
    using namespace unicode_tables_detail;
    return inTables(c) ? c + lowerIndex[static_cast<std::uint32_t>(c) >> 9][c & 0x1FF] : c;
}

// The simple upper-case mapping of c (c itself when it has none, or lies outside the tables).
inline std::int32_t UnicodeToUpper(std::int32_t c) noexcept {
    using namespace unicode_tables_detail;
    return inTables(c) ? c + upperIndex[static_cast<std::uint32_t>(c) >> 9][c & 0x1FF] : c;
}

}  // namespace tolv
