// TIME jumps and WAIT on the motion object's timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "motion_test_support.h"

namespace {

using motion_test::MotionTest;
using motion_test::Spread;
using platform::testing::AdvanceClockMs;

// Keyframes that move the frame counter, forwards, backwards and out of range.
class TimeKeywordTest : public MotionTest {};

TEST_F(TimeKeywordTest, JumpsWhileTheRestOfItsFrameIsStillApplied) {
  Key(0, "TIME", 5.0);
  Key(0, "X", 1.0);  // after the jump, but still a keyframe of frame 0
  Key(1, "Z", 3.0);  // jumped over
  Key(5, "Y", 2.0);
  Key(4, "TIME", 1.0);  // never reached: it would loop
  Start();
  object.Update();
  EXPECT_EQ(object.X, 1.0);
  // The target takes the place of the usual step to the next frame, so the counter shows 5 here
  // and not 6. Applying the keyframes of frame 0 went on after the jump.
  EXPECT_EQ(object.frame, 5);
  object.Update();
  EXPECT_EQ(object.Y, 2.0);
  EXPECT_EQ(object.Z, 0.0);
}

TEST_F(TimeKeywordTest, JumpsBackToLoop) {
  Key(0, "X", 0.0);
  Key(1, "X", 7.0);
  Key(2, "TIME", 0.0);
  Start();
  // A pass takes three updates, because the frame with the jump uses one of its own. X returns to
  // 0 only because frame 0 is applied again each time.
  for (int pass = 0; pass < 3; ++pass) {
    object.Update();
    EXPECT_EQ(object.X, 0.0);
    EXPECT_EQ(object.frame, 1);
    object.Update();
    EXPECT_EQ(object.X, 7.0);
    object.Update();  // frame 2 jumps back
    EXPECT_EQ(object.frame, 0);
  }
}

TEST_F(TimeKeywordTest, TargetIsTruncatedAndSaturated) {
  // Truncation goes toward zero, so -2.9 gives -2 and not -3. NaN counts as 0, and the lowest
  // target ends one above the minimum.
  const struct {
    double value;
    int32_t frameAfter;
  } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {1e12, std::numeric_limits<int32_t>::max()},
      {-1e12, std::numeric_limits<int32_t>::min() + 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    MotionObject o;
    Motion m;
    m.keyframeList.Add(0, static_cast<int>(MotionKeyword::TIME), c.value);
    o.StartMotion(&m.keyframeList);
    o.Update();
    EXPECT_EQ(o.frame, c.frameAfter);
  }
  // At the top the counter stays there instead of overflowing.
  MotionObject o;
  Motion m;
  m.keyframeList.Add(0, static_cast<int>(MotionKeyword::TIME), 1e12);
  o.StartMotion(&m.keyframeList);
  o.Update();
  o.Update();
  EXPECT_EQ(o.frame, std::numeric_limits<int32_t>::max());
}

class WaitKeywordTest : public MotionTest {
 protected:
  // Lays out the keyframes but does not start the motion, so a test can first advance the clock or
  // replace the list.
  void SetUp() override {
    Key(0, "WAIT", 3.0);
    Key(1, "X", 5.0);
    Key(2, "END", 0.0);
  }
};

TEST_F(WaitKeywordTest, HoldsTheFrameUntilTheTimerReachesTheWait) {
  AdvanceClockMs(10000);  // the wait counts from its keyframe, not from the object's start
  Start();
  object.Update();
  EXPECT_EQ(object.WAIT, 3.0);
  EXPECT_EQ(object.frame, 0);
  AdvanceClockMs(2999);
  object.Update();
  EXPECT_EQ(object.frame, 0);
  EXPECT_EQ(object.X, 0.0);
  // Brings the time since the keyframe to exactly 3000 ms: reaching the wait ends it, without
  // having to pass it.
  AdvanceClockMs(1);
  object.Update();  // wait over: frame 1 is applied in the same update
  EXPECT_EQ(object.WAIT, 0.0);
  EXPECT_EQ(object.X, 5.0);
  EXPECT_EQ(object.frame, 2);
  object.Update();
  EXPECT_TRUE(object.IsFinished());
}

TEST_F(WaitKeywordTest, SkipEndsTheWaitAndRunsToEnd) {
  Start();
  object.Update();
  EXPECT_EQ(object.frame, 0);
  object.SKIP = 1;
  // This single update ends the wait, applies X from frame 1 and gets to END on frame 2, with no
  // time passed on the clock.
  object.Update();
  EXPECT_EQ(object.WAIT, 0.0);
  EXPECT_EQ(object.X, 5.0);
  EXPECT_TRUE(object.IsFinished());
}

TEST_F(WaitKeywordTest, SpreadShortensOrLengthensTheWait) {
  // Drops the keyframes from SetUp, whose WAIT would otherwise stand on frame 0 beside the new
  // one.
  motion.keyframeList.entries.clear();
  Key(0, "RWAIT", 2.0);
  Key(0, "WAIT", 3.0);
  Key(1, "X", 5.0);
  Start();
  object.Update();
  // The fixture seeds the generator with 1, so the first draw is 41 / 32767 - 0.5, about -0.49875.
  // Twice that is added to 3. As a spread lies within half either side, RWAIT 2 keeps the wait
  // between 2 and 4 s.
  const double wait = 3.0 + 2.0 * Spread(1);  // 2.0025 s
  EXPECT_DOUBLE_EQ(object.WAIT, wait);
  // 2002 ms fall just short of the 2002.5 needed; one more passes it.
  AdvanceClockMs(2002);
  object.Update();
  EXPECT_EQ(object.X, 0.0);
  AdvanceClockMs(1);
  object.Update();
  EXPECT_EQ(object.X, 5.0);
}

}  // namespace
