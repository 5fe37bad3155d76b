#include <cddb/cddb.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "media/freedb/FreeDBDiscInfo.h"
#include "media/freedb/FreeDBQueryCommand.h"

namespace freedb {
namespace {

struct Track {
    int start;
    int length;
};

tolv::P<CFreeDBDiscInfo> discOf(const std::vector<Track>& tracks) {
    tolv::P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
    for (const Track& track : tracks) disc->addTrack(track.start, track.length);
    disc->calculate();
    return disc;
}

std::vector<int> offsetsOf(const CFreeDBDiscInfo& disc) {
    return std::vector<int>(disc.getOffsets().begin(), disc.getOffsets().end());
}

TEST(FreeDBDiscInfoTest, ComputesOffsetsPlayingTimeAndId) {
    struct Row {
        std::vector<Track> tracks;
        std::vector<int> offsets;
        int totalSeconds;
        std::uint32_t id;
    };
    const Row rows[] = {
        {{{0, 15000}, {15000, 30000}}, {150, 15150}, 600, 0x06025802},
        // The id's time term subtracts truncated seconds: 495 - 2 = 493, one more than the
        // playing time (37150 - 182) / 75 = 492.
        {{{32, 16968}, {17000, 20000}}, {182, 17150}, 492, 0x0e01ed02},
        {{{0, 224}}, {150}, 2, 0x02000201},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.offsets));
        const tolv::P<CFreeDBDiscInfo> disc = discOf(row.tracks);
        EXPECT_EQ(offsetsOf(*disc), row.offsets);
        EXPECT_EQ(disc->getTotalSeconds(), row.totalSeconds);
        EXPECT_EQ(static_cast<std::uint32_t>(disc->getDiscId()), row.id);
        EXPECT_EQ(disc->getTrackCount(), static_cast<int>(row.tracks.size()));
    }
}

TEST(FreeDBDiscInfoTest, TheDigitSumWrapsAt255) {
    // Seven tracks at 9999 seconds (digit sum 36 each, 252 in all) and one more track.
    for (const auto& [lastSeconds, topByte] : {std::pair{3, 0u}, std::pair{4, 1u}}) {
        std::vector<int> offsets(7, 9999 * 75);
        offsets.push_back(lastSeconds * 75);
        const std::int32_t leadOut = 10100 * 75;
        const auto id = static_cast<std::uint32_t>(computeDiscId(offsets.data(), 8, leadOut));
        EXPECT_EQ(id >> 24, topByte) << lastSeconds;
        EXPECT_EQ((id >> 8) & 0xFFFF, 10100u - 9999u);
        EXPECT_EQ(id & 0xFF, 8u);
    }
}

TEST(FreeDBDiscInfoTest, AddingATrackInvalidatesOnlyTheId) {
    const tolv::P<CFreeDBDiscInfo> disc = discOf({{0, 15000}, {15000, 30000}});
    disc->addTrack(45000, 750);
    EXPECT_EQ(disc->getDiscId(), -1);
    EXPECT_EQ(disc->getTotalSeconds(), 600);
    EXPECT_EQ(offsetsOf(*disc), (std::vector<int>{150, 15150}));
    EXPECT_EQ(disc->getTrackCount(), 3);
    disc->calculate();
    EXPECT_EQ(offsetsOf(*disc), (std::vector<int>{150, 15150, 45150}));
    EXPECT_EQ(disc->getTotalSeconds(), 610);
}

TEST(FreeDBDiscInfoTest, ACopyTakesTheTablesAsTheyStand) {
    tolv::P<CFreeDBDiscInfo> source = tolv::newObject<CFreeDBDiscInfo>();
    source->addTrack(0, 15000);
    source->addTrack(15000, 30000);
    const tolv::P<CFreeDBDiscInfo> before = tolv::newObject<CFreeDBDiscInfo>(*source);
    EXPECT_EQ(before->getDiscId(), -1);
    EXPECT_EQ(before->getTotalSeconds(), 0);
    EXPECT_EQ(before->getTrackCount(), 2);
    EXPECT_EQ(before->getOffsets().getCount(), 0);

    // Assignment replaces the target's entries and leaves no spare slots behind.
    source->calculate();
    const tolv::P<CFreeDBDiscInfo> target = discOf({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    *target = *source;
    EXPECT_EQ(target->getDiscId(), 0x06025802);
    EXPECT_EQ(target->getTotalSeconds(), 600);
    EXPECT_EQ(offsetsOf(*target), (std::vector<int>{150, 15150}));
    EXPECT_EQ(target->getStartBlocks().getCapacity(), 2);
    EXPECT_EQ(target->getLengthBlocks().getCount(), 2);
}

TEST(FreeDBDiscInfoTest, AnEmptyTableHasNoId) {
    const tolv::P<CFreeDBDiscInfo> disc = discOf({});
    EXPECT_EQ(disc->getDiscId(), -1);
    EXPECT_EQ(disc->getTotalSeconds(), 0);
    EXPECT_EQ(disc->getOffsets().getCount(), 0);
}

// The query carries the id and the playing time of the table, not the id's time term.
TEST(FreeDBDiscInfoTest, TheQueryTextCarriesIdOffsetsAndPlayingTime) {
    const tolv::P<CFreeDBDiscInfo> disc = discOf({{32, 16968}, {17000, 20000}});
    EXPECT_EQ(tolv::toStdString(CFreeDBQueryCommand::buildQueryText(*disc, "Client", "2.0")),
              "cmd=cddb+query+0e01ed02+2+182+17150+492&hello=anon+anon+Client+2.0&proto=6");
}

// Random tables of 1 to 99 tracks give the id that libcddb computes for them.
TEST(FreeDBDiscInfoTest, IdsEqualLibcddbs) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 500; ++round) {
        const int count = 1 + static_cast<int>(random() % 99);
        std::vector<Track> tracks;
        int start = static_cast<int>(random() % 5000);
        for (int i = 0; i < count; ++i) {
            const int length = 1 + static_cast<int>(random() % 40000);
            tracks.push_back({start, length});
            start += length + static_cast<int>(random() % 200);
        }
        const tolv::P<CFreeDBDiscInfo> disc = discOf(tracks);

        cddb_disc_t* peer = cddb_disc_new();
        for (const int offset : disc->getOffsets()) {
            cddb_track_t* track = cddb_track_new();
            cddb_track_set_frame_offset(track, offset);
            cddb_disc_add_track(peer, track);
        }
        const int leadOut = disc->getOffsets()[count - 1] + tracks.back().length;
        cddb_disc_set_length(peer, static_cast<unsigned>(leadOut / 75));
        ASSERT_NE(cddb_disc_calc_discid(peer), 0);
        EXPECT_EQ(static_cast<unsigned>(disc->getDiscId()), cddb_disc_get_discid(peer))
            << count << " tracks, round " << round;
        cddb_disc_destroy(peer);
    }
}

}  // namespace
}  // namespace freedb
