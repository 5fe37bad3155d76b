#include "foundation/platform/os/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace tolv::os {

SystemRandom::result_type SystemRandom::operator()() const {
    result_type value = 0;
    // Up to 256 bytes come whole once the source is ready; only a signal while it is not yet
    // ready, early in the system's start, interrupts the call.
    for (;;) {
        const ssize_t got = ::getrandom(&value, sizeof value, 0);
        if (got == static_cast<ssize_t>(sizeof value)) return value;
        if (got < 0 && errno != EINTR) break;
    }
    // A kernel or sandbox without the call: the C library reads the same source another way
    // (and stops the program when there is none, rather than answer predictable numbers).
    ::arc4random_buf(&value, sizeof value);
    return value;
}

}  // namespace tolv::os
