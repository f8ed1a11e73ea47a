/*
 * Ties RandomSpread to the runtime's generator seeded with 1, and to a range from -0.5 to 0.5 with
 * both ends allowed.
 */
#include "graphics/random_spread.h"

#include <gtest/gtest.h>

#include "platform/crt.h"

namespace {

TEST(RandomSpread, RepeatsTheUnseededRuntimeSequence) {
  crt::srand(1);  // the runtime's initial state, which the game never changes
  // 41 / 32767 - 0.5. Each call draws the next value, so these three must stay in order.
  EXPECT_NEAR(RandomSpread(), -0.49875, 1e-5);
  EXPECT_NEAR(RandomSpread(), 0.06359, 1e-5);
  EXPECT_NEAR(RandomSpread(), -0.30670, 1e-5);
}

TEST(RandomSpread, StaysWithinHalfEitherSide) {
  crt::srand(1);
  for (int i = 0; i < 100000; ++i) {
    const double spread = RandomSpread();
    ASSERT_GE(spread, -0.5);
    ASSERT_LE(spread, 0.5);
  }
}

}  // namespace
