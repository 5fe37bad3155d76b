/*
 * Collects a disc's track table and derives from it the offsets, the playing time and the disc id.
 * Tracks are added first, then calculate() fills the derived values.
 */
#include "media/freedb/FreeDBDiscInfo.h"

namespace freedb {

namespace {

std::uint32_t digitSum(std::int32_t value) {
    std::uint32_t sum = 0;
    while (value > 0) {
        sum += static_cast<std::uint32_t>(value % 10);
        value /= 10;
    }
    return sum;
}

std::int32_t wrappingSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

CFreeDBDiscInfo::CFreeDBDiscInfo(const CFreeDBDiscInfo& other) : CObject() {
    *this = other;
}

CFreeDBDiscInfo& CFreeDBDiscInfo::operator=(const CFreeDBDiscInfo& other) {
    if (this == &other) return *this;
    discId = other.discId;
    // The simple array's copy holds exactly the source's entries and no spare slots.
    startBlocks = other.startBlocks;
    lengthBlocks = other.lengthBlocks;
    offsets = other.offsets;
    totalSeconds = other.totalSeconds;
    return *this;
}

void CFreeDBDiscInfo::addTrack(std::int32_t startBlock, std::int32_t length) {
    startBlocks.add(startBlock);
    lengthBlocks.add(length);
    // Marks the id as outdated; offsets and totalSeconds keep their old values until calculate()
    // runs.
    discId = -1;
}

void CFreeDBDiscInfo::calculate() {
    offsets.setCount(0);
    // addTrack extends both arrays together, so one count serves for both.
    const std::int32_t count = lengthBlocks.getCount();
    if (count == 0) {
        discId = -1;
        totalSeconds = 0;
        return;
    }
    // The sums wrap instead of overflowing: the table comes from a disc, whatever it holds.
    for (const int start : startBlocks) offsets.add(wrappingSum(start, LeadInBlocks));
    const std::int32_t leadOut = wrappingSum(offsets[count - 1], lengthBlocks[count - 1]);
    // Divides the block difference, while computeDiscId subtracts whole seconds, so the two can
    // differ by one: from 149 to 300 this gives 2, the id's part 3.
    totalSeconds = static_cast<std::int32_t>((std::int64_t{leadOut} - std::int64_t{offsets[0]}) /
                                             BlocksPerSecond);
    discId = computeDiscId(offsets.getBuffer(), count, leadOut);
}

std::int32_t computeDiscId(const int* offsets, std::int32_t trackCount, std::int32_t leadOut) {
    std::uint32_t n = 0;
    for (std::int32_t i = 0; i < trackCount; ++i) n += digitSum(offsets[i] / 75);
    const std::int32_t first = trackCount > 0 ? offsets[0] / 75 : 0;
    const auto t = static_cast<std::uint32_t>(leadOut / 75) - static_cast<std::uint32_t>(first);
    // Offsets 150 and 15000 with lead-out 30000 give n = 2 + 2 = 4 and t = 400 - 2 = 398, so the
    // id is 0x04018E02. The remainder is at most 254, so while t fits 16 bits no id equals the
    // marker -1.
    return static_cast<std::int32_t>(((n % 255) << 24) | (t << 8) |
                                     static_cast<std::uint32_t>(trackCount));
}

}  // namespace freedb
