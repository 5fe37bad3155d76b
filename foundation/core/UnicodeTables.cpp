// Unicode character tables. See UnicodeTables.h.
#include "foundation/core/UnicodeTables.h"

#include <algorithm>
#include <new>

#include "foundation/core/UnicodeTablesBlob.h"

namespace tolv {

namespace {

// kBlobCategoryPages, kBlobCategoryIndex, kBlobDeltaPages, kBlobLowerIndex, kBlobUpperIndex and
// the generator's page counts.
#include "foundation/core/UnicodeTablesData.inc"

// The arrays below take their sizes from the constants in UnicodeTables.h, while the blobs come
// from the generator; these two checks stop the build when the two disagree on the number of
// pages.
static_assert(kGeneratedCategoryPageCount == UnicodeCategoryPageCount,
              "UnicodeTablesData.inc does not match UnicodeTables.h; rerun the generator");
static_assert(kGeneratedDeltaPageCount == UnicodeDeltaPageCount,
              "UnicodeTablesData.inc does not match UnicodeTables.h; rerun the generator");
// The block count must be the smallest that covers every code point below the limit: enough blocks
// to reach it, and one fewer would not.
static_assert(UnicodeCategoryBlockCount * UnicodeCategoryPageSize >= UnicodeTableLimit &&
              (UnicodeCategoryBlockCount - 1) * UnicodeCategoryPageSize < UnicodeTableLimit);
static_assert(UnicodeDeltaBlockCount * UnicodeDeltaPageSize >= UnicodeTableLimit &&
              (UnicodeDeltaBlockCount - 1) * UnicodeDeltaPageSize < UnicodeTableLimit);
static_assert(UnicodeCategoryPageCount <= 256 && UnicodeDeltaPageCount <= 256,
              "page numbers are bytes");

// --- Compile-time expansion of the built-in blobs --------------------------------------------
// A blob that does not expand to its exact size, or an index that names a missing page, is a
// compile error (a throw is not a constant expression).

template <std::size_t N>
constexpr std::array<std::uint8_t, N> expandBytes(std::span<const std::uint8_t> blob) {
    std::array<std::uint8_t, N> out{};
    if (!expandUnicodeByteBlob(blob, out)) {
        throw "a built-in Unicode table blob does not expand to its size";
    }
    return out;
}

template <std::size_t N>
constexpr std::array<std::int16_t, N> expandDeltas(std::span<const std::uint8_t> blob) {
    std::array<std::int16_t, N> out{};
    if (!expandUnicodeDeltaBlob(blob, out)) {
        throw "the built-in Unicode delta blob does not expand to its size";
    }
    return out;
}

// Expands an index and checks each page number, because the pointer tables below multiply it by
// the page size without a further test.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> checkedIndex(std::span<const std::uint8_t> blob,
                                                  std::size_t pageCount) {
    std::array<std::uint8_t, N> index = expandBytes<N>(blob);
    for (std::uint8_t page : index) {
        if (page >= pageCount) {
            throw "a built-in Unicode page index names a missing page";
        }
    }
    return index;
}

// Pages are stored once and the index names one for each block of code points, so blocks with
// equal content can share a page. The lower-case and upper-case indexes both draw on the same
// delta pages.
constexpr std::array<std::uint8_t, UnicodeCategoryPagesSize> kCategoryPages =
    expandBytes<UnicodeCategoryPagesSize>(kBlobCategoryPages);
constexpr std::array<std::int16_t, UnicodeDeltaPagesSize> kDeltaPages =
    expandDeltas<UnicodeDeltaPagesSize>(kBlobDeltaPages);
constexpr std::array<std::uint8_t, UnicodeCategoryBlockCount> kCategoryIndex =
    checkedIndex<UnicodeCategoryBlockCount>(kBlobCategoryIndex, UnicodeCategoryPageCount);
constexpr std::array<std::uint8_t, UnicodeDeltaBlockCount> kLowerIndex =
    checkedIndex<UnicodeDeltaBlockCount>(kBlobLowerIndex, UnicodeDeltaPageCount);
constexpr std::array<std::uint8_t, UnicodeDeltaBlockCount> kUpperIndex =
    checkedIndex<UnicodeDeltaBlockCount>(kBlobUpperIndex, UnicodeDeltaPageCount);

// Turns page numbers into addresses of the pages' first entries, which spares a lookup the
// multiplication and lets the same index arrays point either at the built-in pages or at pages
// allocated at run time.
constexpr std::array<const std::uint8_t*, UnicodeCategoryBlockCount> builtinCategoryPointers() {
    std::array<const std::uint8_t*, UnicodeCategoryBlockCount> out{};
    for (std::size_t block = 0; block < out.size(); ++block) {
        out[block] = kCategoryPages.data() + kCategoryIndex[block] * UnicodeCategoryPageSize;
    }
    return out;
}

constexpr std::array<const std::int16_t*, UnicodeDeltaBlockCount> builtinDeltaPointers(
    const std::array<std::uint8_t, UnicodeDeltaBlockCount>& index) {
    std::array<const std::int16_t*, UnicodeDeltaBlockCount> out{};
    for (std::size_t block = 0; block < out.size(); ++block) {
        out[block] = kDeltaPages.data() + index[block] * UnicodeDeltaPageSize;
    }
    return out;
}

constexpr std::array<const std::uint8_t*, UnicodeCategoryBlockCount> kBuiltinCategoryIndex =
    builtinCategoryPointers();
constexpr std::array<const std::int16_t*, UnicodeDeltaBlockCount> kBuiltinLowerIndex =
    builtinDeltaPointers(kLowerIndex);
constexpr std::array<const std::int16_t*, UnicodeDeltaBlockCount> kBuiltinUpperIndex =
    builtinDeltaPointers(kUpperIndex);

// Compile-time lookups on the built-in tables, for a few telling rows.
constexpr int builtinCategory(std::int32_t c) {
    return kCategoryPages[kCategoryIndex[c >> 7] * UnicodeCategoryPageSize + (c & 0x7F)];
}
// The table holds the distance to the mapped character, not the character itself. For 0x212A the
// block is 0x10 and the row 0x12A; the entry there is -8383, which leads to 0x6B. A character
// without a mapping has 0.
constexpr std::int32_t builtinLower(std::int32_t c) {
    return c + kDeltaPages[kLowerIndex[c >> 9] * UnicodeDeltaPageSize + (c & 0x1FF)];
}
constexpr std::int32_t builtinUpper(std::int32_t c) {
    return c + kDeltaPages[kUpperIndex[c >> 9] * UnicodeDeltaPageSize + (c & 0x1FF)];
}
// These rows cover a mapping by +32, one that stays put, and distances that leave the block or
// lead upwards (0xFF + 121 = 0x178). A wrong shift, mask or index would break the build here.
static_assert(builtinCategory(0x41) == 0x11 && builtinLower(0x41) == 0x61 && builtinUpper(0x41) == 0x41);
static_assert(builtinCategory(0x61) == 0x12 && builtinUpper(0x61) == 0x41);
static_assert(builtinLower(0x212A) == 0x6B && builtinUpper(0xFF) == 0x178);
// Both code points lie in block 0x9C, at rows 0 and 1, so this pair checks the row arithmetic
// within one page.
static_assert(builtinCategory(0x4E00) == 0x10 && builtinCategory(0x4E01) == 0x00);
static_assert(builtinCategory(0x2FA1D) == 0x10 && builtinCategory(0x2FA1E) == 0x00);

// --- Tables expanded at run time by initUnicodeTables(blobs) ---------------------------------
// Raw owned pointers rather than smart pointers: nothing is destroyed at exit, so a lookup from
// a late static destructor still finds valid tables.
constinit std::uint8_t* ownedCategoryPages = nullptr;
// Both pointers are null unless run-time tables are in place, so freeUnicodeTables can delete them
// without asking which tables are active.
constinit std::int16_t* ownedDeltaPages = nullptr;

}  // namespace

namespace unicode_tables_detail {

// The lookup state starts out on the built-in tables. Being constant-initialized, it is ready
// before any dynamic initializer runs, so no init call is needed first. The limit and the three
// pointer arrays must change together: a limit of 0 goes with null pointers.
constinit std::int32_t limit = UnicodeTableLimit;
constinit std::array<const std::uint8_t*, UnicodeCategoryBlockCount> categoryIndex =
    kBuiltinCategoryIndex;
constinit std::array<const std::int16_t*, UnicodeDeltaBlockCount> lowerIndex = kBuiltinLowerIndex;
constinit std::array<const std::int16_t*, UnicodeDeltaBlockCount> upperIndex = kBuiltinUpperIndex;

// Answers from fixed ranges without touching a table, so it works while the tables are freed. The
// tests run upwards and each relies on the ones before it: 0xE0100 passes the first three and is
// Mn, while 0xE0080 stops at the third and is Cn.
std::uint8_t outsideCategory(std::int32_t c) noexcept {
    if (c <= 0xDFFFF) {
        return UnicodeCategory::Cn;  // negative values, and everything while the tables are freed
    }
    if (c <= 0xE007F) {
        return UnicodeCategory::Cf;  // tags
    }
    if (c <= 0xE00FF) {
        return UnicodeCategory::Cn;
    }
    if (c <= 0xE01EF) {
        return UnicodeCategory::Mn;  // variation selectors
    }
    // The last two code points of each plane, such as 0xFFFFE and 0xFFFFF, are noncharacters and
    // fall through to Cn.
    if ((c >= 0xF0000 && c <= 0xFFFFD) || (c >= 0x100000 && c <= 0x10FFFD)) {
        return UnicodeCategory::Co;  // private use planes
    }
    return UnicodeCategory::Cn;
}

}  // namespace unicode_tables_detail

// The same blobs that the built-in tables were expanded from, in the form that
// initUnicodeTables(blobs) takes.
UnicodeTableBlobs builtinUnicodeTableBlobs() noexcept {
    return UnicodeTableBlobs{kBlobCategoryPages, kBlobCategoryIndex, kBlobDeltaPages,
                             kBlobLowerIndex, kBlobUpperIndex};
}

std::int32_t UnicodeTablesLimit() noexcept {
    return unicode_tables_detail::limit;
}

// Puts the lookup state into its empty form. Calling it twice is harmless, since the owned
// pointers are null after the first call.
void freeUnicodeTables() noexcept {
    using namespace unicode_tables_detail;
    // The limit and the pointers are cleared before the pages are deleted, so the index arrays at
    // no point refer to released memory.
    limit = 0;
    categoryIndex.fill(nullptr);
    lowerIndex.fill(nullptr);
    upperIndex.fill(nullptr);
    delete[] ownedCategoryPages;
    ownedCategoryPages = nullptr;
    delete[] ownedDeltaPages;
    ownedDeltaPages = nullptr;
}

// Returns to the built-in tables. Only pointers are copied and nothing is allocated, so this
// cannot fail.
bool initUnicodeTables() noexcept {
    using namespace unicode_tables_detail;
    freeUnicodeTables();
    categoryIndex = kBuiltinCategoryIndex;
    lowerIndex = kBuiltinLowerIndex;
    upperIndex = kBuiltinUpperIndex;
    limit = UnicodeTableLimit;
    return true;
}

// Replaces the active tables by ones expanded from the blobs. The old tables go first, so a
// failure leaves none at all, and the caller can get the built-in ones back with
// initUnicodeTables(). The blobs are not needed after the call, as the pages are expanded into
// owned memory.
bool initUnicodeTables(const UnicodeTableBlobs& blobs) noexcept {
    using namespace unicode_tables_detail;
    freeUnicodeTables();

    // The non-throwing form gives null on failure; an exception leaving this noexcept function
    // would end the program.
    auto* categoryPages = new (std::nothrow) std::uint8_t[UnicodeCategoryPagesSize];
    auto* deltaPages = new (std::nothrow) std::int16_t[UnicodeDeltaPagesSize];
    // Page numbers are needed just until the pointers are set, so they stay local.
    std::array<std::uint8_t, UnicodeCategoryBlockCount> categoryPageNumbers{};
    std::array<std::uint8_t, UnicodeDeltaBlockCount> lowerPageNumbers{};
    std::array<std::uint8_t, UnicodeDeltaBlockCount> upperPageNumbers{};
    // The run-time counterpart of checkedIndex: a page number out of range would give a pointer
    // outside the allocated pages.
    const auto below = [](std::span<const std::uint8_t> index, std::size_t pageCount) {
        return std::all_of(index.begin(), index.end(),
                           [pageCount](std::uint8_t page) { return page < pageCount; });
    };
    // The order matters: the null tests come first, so no expansion writes through a failed
    // allocation, and the page numbers are checked after their expansion has succeeded.
    const bool ok =
        categoryPages != nullptr && deltaPages != nullptr &&
        expandUnicodeByteBlob(blobs.categoryPages,
                              std::span(categoryPages, UnicodeCategoryPagesSize)) &&
        expandUnicodeDeltaBlob(blobs.deltaPages, std::span(deltaPages, UnicodeDeltaPagesSize)) &&
        expandUnicodeByteBlob(blobs.categoryIndex, categoryPageNumbers) &&
        expandUnicodeByteBlob(blobs.lowerIndex, lowerPageNumbers) &&
        expandUnicodeByteBlob(blobs.upperIndex, upperPageNumbers) &&
        below(categoryPageNumbers, UnicodeCategoryPageCount) &&
        below(lowerPageNumbers, UnicodeDeltaPageCount) &&
        below(upperPageNumbers, UnicodeDeltaPageCount);
    if (!ok) {
        // Either pointer may be null here, which delete[] accepts.
        delete[] categoryPages;
        delete[] deltaPages;
        freeUnicodeTables();
        return false;
    }

    // Ownership passes to the globals only now that everything has been checked; from here on
    // freeUnicodeTables releases the pages.
    ownedCategoryPages = categoryPages;
    ownedDeltaPages = deltaPages;
    for (std::size_t block = 0; block < UnicodeCategoryBlockCount; ++block) {
        categoryIndex[block] = categoryPages + categoryPageNumbers[block] * UnicodeCategoryPageSize;
    }
    for (std::size_t block = 0; block < UnicodeDeltaBlockCount; ++block) {
        lowerIndex[block] = deltaPages + lowerPageNumbers[block] * UnicodeDeltaPageSize;
        upperIndex[block] = deltaPages + upperPageNumbers[block] * UnicodeDeltaPageSize;
    }
    // Set last, once every block has its pointer.
    limit = UnicodeTableLimit;
    return true;
}

}  // namespace tolv
