// Instant and skip application: the whole motion at once, and its bound for motions that never
// reach END.
#include <gtest/gtest.h>

#include "motion_test_support.h"

namespace {

using motion_test::MotionTest;

// The two flags that make one Update apply a whole motion. Every BulkApplicationTest below runs
// once with each, so both must give the same results.
enum class Bulk { Instant, Skip };

class BulkApplicationTest : public MotionTest, public ::testing::WithParamInterface<Bulk> {
 protected:
  // The flag is set before the motion starts, so even frame 0 is applied in bulk.
  void StartBulk() {
    if (GetParam() == Bulk::Instant)
      object.instant = 1;
    else
      object.SKIP = 1;
    Start();  // keeps instant and SKIP
  }
};

TEST_P(BulkApplicationTest, FadeInEndsInvisibleInOneUpdate) {
  FadeIn();
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.A, 0.0);  // VA := 0.03 is taken as 0 here
  EXPECT_EQ(object.VA, 0.0);
}

// The VA of -0.03 from frame 10 is dropped as well, so A keeps the 1.0 of frame 0 instead of
// fading.
TEST_P(BulkApplicationTest, FadeOutStaysVisible) {
  Key(0, "A", 1.0);
  Key(0, "VA", 0.0);
  Key(10, "VA", -0.03);
  Key(20, "END", 0.0);
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.A, 1.0);
  EXPECT_EQ(object.VA, 0.0);
}

TEST_P(BulkApplicationTest, OnlyTheAlphaVelocityIsDropped) {
  Key(0, "VR", -0.25);
  Key(0, "VX", 2.0);
  Key(3, "END", 0.0);
  StartBulk();
  object.Update();
  EXPECT_EQ(object.VR, -0.25);
  EXPECT_EQ(object.R, 0.75);
  // Velocities are integrated once for the whole update, not once per frame applied: X moves by
  // 2.0, although the frames up to 3 were gone through.
  EXPECT_EQ(object.X, 2.0);
}

TEST_P(BulkApplicationTest, JumpsAreFollowed) {
  // TIME sets the frame to 5, so frame 2 is never visited while frame 5 still is. END at 6 then
  // stops the run before frame 7.
  Key(0, "TIME", 5.0);
  Key(2, "X", 9.0);  // jumped over
  Key(5, "Y", 4.0);
  Key(6, "END", 0.0);
  Key(7, "Z", 1.0);  // beyond END
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.X, 0.0);
  EXPECT_EQ(object.Y, 4.0);
  EXPECT_EQ(object.Z, 0.0);
}

TEST_P(BulkApplicationTest, MotionWithoutEndStopsAfterItsLastFrame) {
  // Like the reset motion: one frame of settings and no END.
  Key(0, "X", 3.0);
  Key(0, "A", 1.0);
  Key(2, "Y", 4.0);
  StartBulk();
  object.Update();
  // Only END finishes a motion; running out of keyframes does not.
  EXPECT_FALSE(object.IsFinished());
  EXPECT_EQ(object.X, 3.0);
  EXPECT_EQ(object.Y, 4.0);
  object.Update();  // nothing left to apply
  EXPECT_FALSE(object.IsFinished());
  EXPECT_EQ(object.Y, 4.0);
}

TEST_P(BulkApplicationTest, MotionThatLoopsBackStops) {
  Key(0, "X", 1.0);
  Key(3, "VY", 1.0);
  // Frame 5 jumps back to frame 0, an endless loop if jumps were followed without a bound. Update
  // must return, with the keyframes of frames 0 and 3 applied.
  Key(5, "TIME", 0.0);
  StartBulk();
  object.Update();
  EXPECT_FALSE(object.IsFinished());
  EXPECT_EQ(object.X, 1.0);
  EXPECT_EQ(object.VY, 1.0);
  object.Update();
  EXPECT_FALSE(object.IsFinished());
}

TEST_P(BulkApplicationTest, EmptyOrMissingListEndsAtOnce) {
  StartBulk();
  object.Update();
  EXPECT_FALSE(object.IsFinished());
  // Starting with no list at all is allowed and behaves like an empty one.
  object.StartMotion(nullptr);
  object.Update();
  EXPECT_FALSE(object.IsFinished());
}

TEST_P(BulkApplicationTest, AFinishedMotionAppliesNothingMore) {
  Key(0, "END", 0.0);
  Key(1, "X", 5.0);
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  // Frame 1 lies after END, so X stays 0 even when Update is called again.
  object.Update();
  EXPECT_EQ(object.X, 0.0);
}

// The function names the runs Instant and Skip in the test output, in place of the default index.
INSTANTIATE_TEST_SUITE_P(Modes, BulkApplicationTest, ::testing::Values(Bulk::Instant, Bulk::Skip),
                         [](const ::testing::TestParamInfo<Bulk>& info) {
                           return info.param == Bulk::Instant ? "Instant" : "Skip";
                         });

class InstantTest : public MotionTest {};

TEST_F(InstantTest, SetMidMotionFinishesFromTheCurrentFrame) {
  FadeIn();
  Start();
  object.Update();  // frame 0 normally
  // A value the motion would not produce itself. Were frame 0 applied again, its starting alpha
  // would overwrite it.
  object.A = 0.4;
  object.instant = 1;
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.A, 0.4);  // frame 0 is not applied again
}

}  // namespace
