/*
 * Checks how four factors are packed into a D3DCOLOR, with A in the top byte, then R, G and B.
 * Each is scaled by 255 and truncated: 0.5 gives 127.5 and so 0x7F, 0.999 gives 254.7 and so 0xFE.
 * Negative factors and NaN become 0 and those above 1 become 0xFF, so none spills into its
 * neighbour.
 */
#include <gtest/gtest.h>

#include <limits>

#include "graphics/motion_object.h"

namespace {

TEST(PackedColour, EachFactorIsTruncatedAndHeldToAByte) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double a, r, g, b;
    D3DCOLOR expected;
  } cases[] = {
      {1.0, 1.0, 0.5, 0.0, 0xFFFF7F00u},
      {0.0, 0.0, 0.0, 0.0, 0x00000000u},
      {1.0, 1.0, 1.0, 1.0, 0xFFFFFFFFu},
      {0.999, 0.5, 0.25, 0.1, 0xFE7F3F19u},
      // Factors outside 0..1 (a motion may widen the bounds) stay in their own channel.
      {2.0, 0.0, 0.0, 0.0, 0xFF000000u},
      {0.0, 0.0, 0.0, 1.5, 0x000000FFu},
      {0.0, -0.5, 0.0, 0.0, 0x00000000u},
      {0.0, 0.0, -1.0, 1.0, 0x000000FFu},
      {1e300, -1e300, nan, 0.0, 0xFF000000u},
  };
  for (const auto& c : cases) {
    MotionObject object;
    object.A = c.a;
    object.R = c.r;
    object.G = c.g;
    object.B = c.b;
    EXPECT_EQ(object.PackedColour(), c.expected) << c.a << " " << c.r << " " << c.g << " " << c.b;
  }
}

}  // namespace
