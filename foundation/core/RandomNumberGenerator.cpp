/*
 * Produces the MT19937 sequence of 32-bit numbers. Seeding fills the state, regenerating replaces
 * all of it in one pass, and next hands out one scrambled word per call. These steps are tied
 * together by m_index, which tells whether the state is unseeded, used up or still has words to
 * give.
 */
#include "foundation/core/RandomNumberGenerator.h"

#include "foundation/core/Singleton.h"

namespace tolv {

namespace {

constexpr int ShiftDistance = 397;
constexpr std::uint32_t MatrixA = 0x9908B0DFu;
constexpr std::uint32_t UpperMask = 0x80000000u;
constexpr std::uint32_t LowerMask = 0x7FFFFFFFu;

}  // namespace

P<CMersenneTwisterRandomNumberGenerator>& CMersenneTwisterRandomNumberGenerator::getInstance() {
    return InitStaticSingleton<CMersenneTwisterRandomNumberGenerator,
                               CMersenneTwisterRandomNumberGenerator>(
        [] { return newObject<CMersenneTwisterRandomNumberGenerator>(); });
}

void CMersenneTwisterRandomNumberGenerator::seed(std::uint32_t value) {
    m_state[0] = value;
    for (int i = 1; i < StateSize; ++i) {
        const std::uint32_t previous = m_state[i - 1];
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Counts every word as used, so next regenerates before it reads and the raw seeded words are
    // never handed out.
    m_index = StateSize;
}

void CMersenneTwisterRandomNumberGenerator::regenerate() {
    const auto twist = [this](int i, int following, int distant) {
        const std::uint32_t y = (m_state[i] & UpperMask) | (m_state[following] & LowerMask);
        m_state[i] = m_state[distant] ^ (y >> 1) ^ ((y & 1u) ? MatrixA : 0u);
    };
    // Three runs instead of index arithmetic modulo the state size.
    int i = 0;
    for (; i < StateSize - ShiftDistance; ++i) twist(i, i + 1, i + ShiftDistance);
    // The distant index wraps from i = 227 on: 227 + 397 - 624 = 0, a word this pass has already
    // replaced, so the runs must keep their order.
    for (; i < StateSize - 1; ++i) twist(i, i + 1, i + ShiftDistance - StateSize);
    twist(StateSize - 1, 0, ShiftDistance - 1);
    m_index = 0;
}

std::uint32_t CMersenneTwisterRandomNumberGenerator::next() {
    // Must come before the test below, which the unseeded mark would also pass; seeding then sets
    // m_index so that regeneration follows.
    if (m_index == StateSize + 1) seed(DefaultSeed);
    if (m_index >= StateSize) regenerate();
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace tolv
