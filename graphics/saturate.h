// Conversion of a double to an int that never leaves the int range: script values and
// real-time quantities can be any double, and a plain cast of one outside the range is undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero like a cast, but values beyond the int range give INT_MIN or INT_MAX and
// NaN gives 0.
inline int32_t SaturateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}
