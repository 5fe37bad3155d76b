/*
 * Checks how a memory block's size, capacity and buffer change together under setCapacity,
 * ensureCapacity, setSize and setData. Most tests start from countingBlock, whose bytes are their
 * own indices, so a lost or shifted byte shows up in contents. The last test feeds a block from
 * its own buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/MemoryBlock.h"

namespace tolv {
namespace {

std::vector<int> contents(const IMemoryBlock& block) {
    const Byte* data = block.getData();
    return std::vector<int>(data, data + block.getSize());
}

// Starts from an empty block, so that setData alone determines the capacity, which is then n. The
// byte values wrap after 255, so n has to stay at 256 or below to match counting.
P<CMemoryBlock> countingBlock(int n) {
    std::vector<Byte> bytes(static_cast<std::size_t>(n));
    std::iota(bytes.begin(), bytes.end(), Byte{0});
    const P<CMemoryBlock> block = CMemoryBlock::create(0);
    block->setData(bytes.data(), n);
    return block;
}

std::vector<int> counting(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(MemoryBlockTest, Construction) {
    const P<CMemoryBlock> empty = CMemoryBlock::create(0);
    EXPECT_EQ(empty->getCapacity(), 0);
    EXPECT_EQ(empty->getSize(), 0);
    EXPECT_EQ(empty->getData(), nullptr);

    const P<IMemoryBlock> sized = CMemoryBlock::create(16);
    EXPECT_EQ(sized->getCapacity(), 16);
    EXPECT_EQ(sized->getSize(), 16);
    EXPECT_NE(sized->getData(), nullptr);
}

TEST(MemoryBlockTest, SetCapacity) {
    struct Case {
        int capacity;
        int expectedSize;
    };
    // From a block of the bytes 0..9.
    const Case cases[] = {{4, 4}, {10, 10}, {20, 10}, {0, 0}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        const P<CMemoryBlock> block = countingBlock(10);
        block->setCapacity(c.capacity);
        EXPECT_EQ(block->getCapacity(), c.capacity > 0 ? c.capacity : 0);
        EXPECT_EQ(block->getSize(), c.expectedSize);
        EXPECT_EQ(block->getData() == nullptr, c.capacity <= 0);
        EXPECT_EQ(contents(*block), counting(c.expectedSize));
    }
}

TEST(MemoryBlockTest, EnsureCapacityAndSetSize) {
    const P<CMemoryBlock> block = countingBlock(10);
    const Byte* before = block->getData();
    // The answer is the capacity asked for, not the one the block has: it is 4 although the
    // capacity stays 10.
    EXPECT_EQ(block->ensureCapacity(4), 4);
    EXPECT_EQ(block->getData(), before) << "no reallocation below the capacity";
    EXPECT_EQ(block->getCapacity(), 10);

    EXPECT_EQ(block->ensureCapacity(32), 32);
    EXPECT_EQ(block->getCapacity(), 32);
    EXPECT_EQ(contents(*block), counting(10));

    block->setSize(3);
    EXPECT_EQ(block->getCapacity(), 32);
    EXPECT_EQ(contents(*block), counting(3));
    block->setSize(10);  // the bytes come back: growing within the capacity clears nothing
    EXPECT_EQ(contents(*block), counting(10));
    block->setSize(40);
    EXPECT_EQ(block->getCapacity(), 40);
    EXPECT_EQ(block->getSize(), 40);
    // Only the first ten bytes are compared, as nothing was written to the thirty behind them.
    EXPECT_EQ(std::vector<int>(block->getData(), block->getData() + 10), counting(10));

    EXPECT_THROW(block->setSize(-1), CInvalidArgError);
    EXPECT_EQ(block->getSize(), 40);
}

TEST(MemoryBlockTest, SetData) {
    const P<CMemoryBlock> block = countingBlock(10);
    EXPECT_EQ(block->getCapacity(), 10);
    EXPECT_EQ(contents(*block), counting(10));

    const Byte fewer[] = {7, 8, 9};
    block->setData(fewer, 3);
    EXPECT_EQ(block->getCapacity(), 10);
    EXPECT_EQ(contents(*block), (std::vector<int>{7, 8, 9}));

    block->setData(nullptr, 0);
    EXPECT_EQ(block->getSize(), 0);
    EXPECT_THROW(block->setData(fewer, -1), CInvalidArgError);
}

// The source may be the block's own buffer (AddressSanitizer reports overlapping memcpy and
// reads of freed memory).
TEST(MemoryBlockTest, SetDataFromItsOwnBuffer) {
    const P<CMemoryBlock> block = countingBlock(10);
    // Source bytes 4 to 9 and target bytes 0 to 5 overlap at 4 and 5, so the copy has to allow for
    // overlap.
    block->setData(block->getData() + 4, 6);
    EXPECT_EQ(contents(*block), (std::vector<int>{4, 5, 6, 7, 8, 9}));

    const P<CMemoryBlock> same = countingBlock(10);
    same->setCapacity(6);
    // Source and target are the same bytes here, and the block has to come out unchanged.
    same->setData(same->getData(), 6);
    EXPECT_EQ(contents(*same), counting(6));

    // Lengthening from the block's own bytes, within its capacity.
    const P<CMemoryBlock> shrunk = countingBlock(10);
    shrunk->setSize(4);
    // Reads six bytes past the current size but inside the buffer, where shortening has left them
    // in place.
    shrunk->setData(shrunk->getData(), 10);
    EXPECT_EQ(contents(*shrunk), counting(10));
}

}  // namespace
}  // namespace tolv
