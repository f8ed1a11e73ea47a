/*
 * Checks the conversion of a double to int32_t, above all where a plain cast would be undefined:
 * NaN, the infinities and values out of range.
 */
#include "graphics/saturate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SaturateToInt, TruncatesTowardZeroAndHoldsToTheIntRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  // The limits must not be taken too early: 2147483646.9 is still in range and gives one below the
  // maximum, -2147483647.9 one above the minimum.
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {0.0, 0},           {-0.0, 0},           {2.9, 2},          {-2.9, -2},
      {2147483646.9, kMax - 1}, {2147483647.0, kMax}, {2147483648.0, kMax}, {1e300, kMax},
      {inf, kMax},        {-2147483648.0, kMin}, {-2147483647.9, kMin + 1}, {-2147483649.0, kMin},
      {-inf, kMin},       {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturateToInt(c.value), c.expected) << c.value;
}

}  // namespace
