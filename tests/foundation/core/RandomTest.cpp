/*
 * Compares the generator word by word with std::mt19937, first unseeded and then over several
 * seeds, and checks that equal seeds agree while different ones part. A last test lets eight
 * threads ask for the shared instance at once. Both generators must be drawn in step, as one extra
 * draw on either side shifts what is compared from there on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "foundation/core/RandomNumberGenerator.h"

namespace tolv {
namespace {

using Generator = CMersenneTwisterRandomNumberGenerator;

// Enough numbers to cross several regenerations of the 624-word state.
constexpr int SequenceLength = 10000;

TEST(RandomTest, UnseededGeneratorFollowsTheDefaultSeed) {
    const P<Generator> generator = newObject<Generator>();
    std::mt19937 reference;  // seeded with 5489
    EXPECT_EQ(generator->next(), 3499211612u);
    // Drops the reference's first word, already compared as a literal, so both stand at index 1.
    reference();
    for (int i = 1; i < SequenceLength; ++i) ASSERT_EQ(generator->next(), reference()) << i;
}

TEST(RandomTest, SeededSequencesEqualTheStandardTwister) {
    for (std::uint32_t seed : {0u, 1u, 5489u, 0x7FFFFFFFu, 0xFFFFFFFFu, 20240601u}) {
        SCOPED_TRACE(seed);
        const P<Generator> generator = newObject<Generator>();
        generator->next();  // reseeding replaces whatever state there was
        generator->seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < SequenceLength; ++i) ASSERT_EQ(generator->next(), reference()) << i;
    }
}

TEST(RandomTest, GeneratorsSeededAlikeAgree) {
    const P<Generator> a = newObject<Generator>();
    const P<Generator> b = newObject<Generator>();
    a->seed(77);
    b->seed(77);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a->next(), b->next());
    b->seed(78);
    int equal = 0;
    for (int i = 0; i < 1000; ++i) equal += a->next() == b->next();
    // Unrelated 32-bit streams may coincide by chance, so up to four matches pass.
    EXPECT_LT(equal, 5);
}

TEST(RandomTest, OneProcessWideInstance) {
    std::vector<Generator*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // Each thread writes its own preallocated element, so no lock is needed.
        threads.emplace_back([&seen, t] { seen[t] = Generator::getInstance().get(); });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (Generator* g : seen) EXPECT_EQ(g, seen[0]);
    EXPECT_EQ(Generator::getInstance().get(), seen[0]);
}

}  // namespace
}  // namespace tolv
