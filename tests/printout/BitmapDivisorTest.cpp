// The divisor of an item's bitmap: the least whole k that keeps the bitmap inside its three
// bounds, and items that are not drawn at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "printout/Printout.h"

namespace jek {
namespace {

// Two tables of sizes in pixels and memory in bytes go through ChooseBitmapDivisor. The first
// expects a divisor k with the bitmap size it leaves, and checks independently that k keeps every
// bound while k - 1 breaks one. The second expects zeros for sizes that give no bitmap. The bounds
// are 8000 pixels a side, 524288000 bytes and half the memory, where a memory of 0 means unknown
// and drops the last one.
constexpr double PerMillimetre600 = 600 * 0.03937007874015748;
constexpr std::uint64_t GiB = 1024ull * 1024 * 1024;

TEST(BitmapDivisorTest, LeastDivisorWithinTheBounds) {
    struct Case {
        const char* name;
        double width, height;
        std::uint64_t memory;
        std::int64_t divisor;
        int bitmapWidth, bitmapHeight;
    };
    // 279 mm comes to about 6590.55 pixels and 189 mm to about 4464.57; the expected bitmap sizes
    // are these cut down to whole pixels, 6590 and 4464.
    const double w600 = 279 * PerMillimetre600;
    const double h600 = 189 * PerMillimetre600;
    // Half of 235480102 is 117740051, exactly what the cover needs at k = 1, and half of 235480100
    // is one byte less, so k becomes 2. With 20 MiB the limit is 10485760 bytes: k = 3 needs about
    // 13.1 million, k = 4 about 7.4 million.
    const Case cases[] = {
        {"DVD cover at 600 dpi", w600, h600, 16 * GiB, 1, 6590, 4464},
        {"at 1200 dpi: the same bitmap", 2 * w600, 2 * h600, 16 * GiB, 2, 6590, 4464},
        {"just enough memory", w600, h600, 235480102, 1, 6590, 4464},
        {"a byte short", w600, h600, 235480100, 2, 3295, 2232},
        {"little memory raises k", w600, h600, 20 * 1024 * 1024, 4, 1647, 1116},
        {"unknown memory: 500 MiB", 3 * w600, 3 * h600, 0, 3, 6590, 4464},
        {"a long strip by its side", 40000, 10, 16 * GiB, 5, 8000, 2},
        {"500 MiB bound", 16000, 16000, 16 * GiB, 2, 8000, 8000},
        {"500 MiB bound over 8000 squared", 8000, 8000, 16 * GiB, 1, 8000, 8000},
        {"one pixel", 1, 1, 16 * GiB, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBitmapDivisor d = ChooseBitmapDivisor(c.width, c.height, c.memory);
        EXPECT_EQ(d.divisor, c.divisor);
        EXPECT_EQ(d.width, c.bitmapWidth);
        EXPECT_EQ(d.height, c.bitmapHeight);
        // Inside every bound, and k - 1 is not.
        const double w = c.width / static_cast<double>(d.divisor);
        const double h = c.height / static_cast<double>(d.divisor);
        EXPECT_LE(w, 8000);
        EXPECT_LE(h, 8000);
        EXPECT_LE(d.bytes, 524288000);
        if (c.memory) {
            EXPECT_LE(static_cast<std::uint64_t>(d.bytes), c.memory / 2);
        }
        // At k = 1 there is no smaller divisor to try, and k - 1 would divide by zero.
        if (d.divisor > 1) {
            const double k = static_cast<double>(d.divisor - 1);
            // The byte count uses the undivided fractions with one pixel added to each side, so it
            // is larger than width times height times 4 of the finished bitmap.
            const double bytes = std::floor((c.width / k + 1) * (c.height / k + 1) * 4);
            const double limit =
                c.memory ? std::min(524288000.0, static_cast<double>(c.memory / 2)) : 524288000.0;
            EXPECT_TRUE(c.width / k > 8000 || c.height / k > 8000 || bytes > limit);
        }
    }
    // 6591.55 times 4465.57 times 4, cut down; the memory cases above are built on this number and
    // must change with it.
    EXPECT_EQ(ChooseBitmapDivisor(w600, h600, 16 * GiB).bytes, 117740051);
}

TEST(BitmapDivisorTest, ItemsThatAreNotDrawn) {
    // Every ordered comparison with a NaN is false, so a check that only asks whether a side is
    // too large would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double width, height;
        std::uint64_t memory;
    };
    // A width of 200000 needs k = 25 to come down to 8000, which leaves 3 / 25 = 0.12 of a pixel
    // in height. A memory of 20 allows 10 bytes, while even a single pixel counts as 2 * 2 * 4 =
    // 16.
    const Case cases[] = {
        {"1e30 mm", 1e30 * PerMillimetre600, 100, 16 * GiB},
        {"1e30 mm both ways", 1e30 * PerMillimetre600, 1e30 * PerMillimetre600, 16 * GiB},
        {"not a number", nan, 100, 16 * GiB},
        {"infinite", 100, inf, 16 * GiB},
        {"negative", -100, 100, 16 * GiB},
        {"under a pixel", 0.5, 100, 16 * GiB},
        {"zero", 0, 0, 16 * GiB},
        {"a side under a pixel once divided", 200000, 3, 16 * GiB},
        {"no memory for a pixel", 100, 100, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBitmapDivisor d = ChooseBitmapDivisor(c.width, c.height, c.memory);
        // A divisor of 0 marks an item that is not drawn; it must be tested before anything is
        // divided by it.
        EXPECT_EQ(d.divisor, 0);
        EXPECT_EQ(d.width, 0);
        EXPECT_EQ(d.height, 0);
    }
}

}  // namespace
}  // namespace jek
