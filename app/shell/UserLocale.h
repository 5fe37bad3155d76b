// Facts of the user's locale that the application object reads at start: the default paper and
// the measurement system. Each is read through a locale object of its own from the environment
// (LC_ALL, then LC_PAPER or LC_MEASUREMENT, then LANG), so the process locale is never changed.
#pragma once

#include <cstdint>

namespace jek {

// The toolkit's paper id of the user's paper: 1 (US Letter) when the paper is 216 mm wide,
// 3 (A4) for every other width and when the locale cannot be read.
std::int32_t UserDefaultPaper();

// 0 when the locale cannot be read, 1 metric, 2 US.
std::int32_t UserMeasurementSystem();

}  // namespace jek
