// The process-wide pseudo-random generator: a Mersenne Twister (MT19937) whose sequence equals
// that of std::mt19937 for the same seed.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace tolv {

// Not locked: meant to be used from one thread at a time.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    static constexpr std::uint32_t DefaultSeed = 5489;

    CMersenneTwisterRandomNumberGenerator() = default;

    // The process-wide generator, created on first use and released at process exit. The core
    // package seeds it from the clock when it loads.
    static P<CMersenneTwisterRandomNumberGenerator>& getInstance();

    void seed(std::uint32_t value);
    // A generator that was never seeded starts as if seeded with DefaultSeed.
    std::uint32_t next();

private:
    static constexpr int StateSize = 624;

    void regenerate();

    std::uint32_t m_state[StateSize] = {};
    // StateSize + 1 marks a generator that was never seeded.
    std::int32_t m_index = StateSize + 1;
};

}  // namespace tolv
