// Random numbers for names that other processes must not repeat: temporary files, names set
// aside, lock bytes. Each draw reads the system's random source afresh, so processes forked
// from one parent draw different numbers; a generator seeded once per process would hand every
// child the parent's next numbers.
#pragma once

#include <cstdint>
#include <limits>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

// A uniform random bit generator over getrandom(2), for the standard distributions.
class SystemRandom {
public:
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() const;
};

}  // namespace tolv::os
