// The table of contents of an audio CD (start block and length of every track, 75 blocks to the
// second) and the values the CD-database protocol derives from it: the frame offset of every
// track from the start of the disc, the playing time in seconds and the 32-bit disc id.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"
#include "foundation/core/SimpleArray.h"

namespace freedb {

class CFreeDBDiscInfo : public tolv::CObject {
public:
    // The blocks of the lead-in that the disc library's block addresses leave out.
    static constexpr std::int32_t LeadInBlocks = 150;
    static constexpr std::int32_t BlocksPerSecond = 75;

    CFreeDBDiscInfo() = default;
    CFreeDBDiscInfo(const CFreeDBDiscInfo& other);
    // Copies the id, all three tables (each target holding exactly the copied entries) and the
    // playing time.
    CFreeDBDiscInfo& operator=(const CFreeDBDiscInfo& other);

    // Appends a track; the id is to be computed again, the offsets and the playing time keep
    // the values of the last calculate.
    void addTrack(std::int32_t startBlock, std::int32_t lengthBlocks);
    // Computes the offsets, the playing time and the id from the tracks added. A disc without
    // tracks has no id: it stays -1 and the playing time 0.
    void calculate();

    std::int32_t getDiscId() const { return discId; }
    std::int32_t getTrackCount() const { return lengthBlocks.getCount(); }
    const tolv::TSimpleArray<int>& getStartBlocks() const { return startBlocks; }
    const tolv::TSimpleArray<int>& getLengthBlocks() const { return lengthBlocks; }
    const tolv::TSimpleArray<int>& getOffsets() const { return offsets; }
    std::int32_t getTotalSeconds() const { return totalSeconds; }

private:
    std::int32_t discId = -1;
    tolv::TSimpleArray<int> startBlocks;
    tolv::TSimpleArray<int> lengthBlocks;
    tolv::TSimpleArray<int> offsets;
    std::int32_t totalSeconds = 0;
};

// The disc id of a table of contents: the digit sums of the tracks' start seconds modulo 255 in
// the top byte, the playing time in whole seconds shifted by 8 and the track count, joined by OR
// (neither of the last two is masked).
std::int32_t computeDiscId(const int* offsets, std::int32_t trackCount, std::int32_t leadOut);

}  // namespace freedb
