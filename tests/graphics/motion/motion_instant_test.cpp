// Instant and skip application: the whole motion at once, ending where it ends when it plays, and
// its bounds for motions that never reach END or never settle.
#include <gtest/gtest.h>

#include <vector>

#include "motion_test_support.h"

namespace {

using motion_test::DoubleField;
using motion_test::MotionTest;

enum class Bulk { Instant, Skip };

// Each TEST_P below runs twice on this fixture, once per Bulk value, so both modes must meet the
// same expectations.
class BulkApplicationTest : public MotionTest, public ::testing::WithParamInterface<Bulk> {
 protected:
  // Sets one of the two flags before the motion starts, so the first Update already sees it. The
  // flag is not cleared between calls, so a later plain Start in the same test is still in bulk
  // mode.
  void StartBulk() {
    if (GetParam() == Bulk::Instant)
      object.instant = 1;
    else
      object.SKIP = 1;
    Start();  // keeps instant and SKIP
  }
};

// Motions as the scripts and the system use them, each applied at once and played out frame by
// frame: both must leave the object in the same state.
TEST_P(BulkApplicationTest, EndsWhereThePlayedMotionEnds) {
  struct Keyframe {
    int frame;
    const char* keyword;
    double value;
  };
  struct Case {
    const char* name;
    std::vector<Keyframe> keys;
  };
  // The order of keys matters in these cases: in "fade to half, then stop" VA is 0 from frame 5,
  // before AMAX rises to 1 at frame 6, so raising the bound must not set A moving again.
  const Case cases[] = {
      {"fade-in", {{0, "A", 0}, {0, "VA", 0}, {10, "VA", 0.03}, {20, "END", 0}}},
      {"slow fade-in",
       {{0, "A", 0}, {0, "AMAX", 1}, {0, "VA", 0}, {10, "VA", 0.004}, {20, "END", 0}}},
      {"fade-out", {{0, "A", 1}, {0, "VA", 0}, {10, "VA", -0.03}, {20, "END", 0}}},
      {"hide", {{0, "A", 0}, {0, "VA", 0}, {10, "END", 0}}},
      {"fade to half, then stop",
       {{0, "AMAX", 0.5}, {0, "VA", 0.1}, {5, "VA", 0}, {6, "AMAX", 1}, {9, "END", 0}}},
      {"grow to natural size",
       {{0, "WMAX", 1}, {0, "W", 0}, {0, "VW", 0.25}, {0, "A", 1}, {10, "W", 1}, {20, "END", 0}}},
      {"move and redden", {{0, "VX", 2}, {0, "VR", -0.25}, {3, "END", 0}}},
      {"real-time slide",
       {{0, "REALTIME", 1}, {0, "VX", 3}, {0, "VA", 0.05}, {4, "VY", 1}, {10, "END", 0}}},
  };
  for (const Case& c : cases) {
    Motion played;
    motion.keyframeList.entries.clear();
    for (const Keyframe& k : c.keys) {
      Key(k.frame, k.keyword, k.value);
      played.keyframeList.Add(k.frame, FindMotionKeyword(k.keyword), k.value);
    }
    // The reference has neither flag set, so it takes the ordinary path, one Update per step.
    MotionObject reference;
    reference.StartMotion(&played.keyframeList);
    // The cap turns a motion that never finishes into a failed assertion instead of a hang.
    for (int i = 0; i < 1000 && !reference.IsFinished(); ++i) reference.Update();
    ASSERT_TRUE(reference.IsFinished()) << c.name;

    // The object is shared by the cases, so values left by the previous one must go before the
    // comparison.
    object.ResetParameters();
    StartBulk();
    object.Update();
    EXPECT_TRUE(object.IsFinished()) << c.name;
    for (const DoubleField& f : motion_test::AllDoubleFields()) {
      // Compares to within a few units in the last place, so tiny rounding differences pass.
      EXPECT_DOUBLE_EQ(reference.*f.member, object.*f.member) << c.name << ": " << f.name;
    }
  }
}

TEST_P(BulkApplicationTest, AFadeInIsFullyVisibleAndAFadeOutHidden) {
  FadeIn();
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  // From frame 10 to END at frame 20, VA 0.03 adds only about 0.3, so a value of exactly 1.0 shows
  // that the fade is carried on past END to its bound.
  EXPECT_EQ(object.A, 1.0);

  motion.keyframeList.entries.clear();
  Key(0, "A", 1.0);
  Key(0, "VA", 0.0);
  Key(10, "VA", -0.03);
  Key(20, "END", 0.0);
  // Start is enough here, as the flag set by StartBulk has to survive both the finished motion and
  // the new start.
  Start();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.A, 0.0);
}

TEST_P(BulkApplicationTest, AMovementTooSlowToSettleIsLeftMoving) {
  // It would take two thousand million steps to reach its bound.
  Key(0, "VX", 1e-6);
  Key(0, "A", 1.0);
  Key(1, "END", 0.0);
  StartBulk();
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.A, 1.0);
  EXPECT_GT(object.X, 0.0);
  // At 1e-6 a step, X below 1.0 means that fewer than about a million steps were run.
  EXPECT_LT(object.X, 1.0);
  EXPECT_EQ(object.VX, 1e-6);
}

TEST_P(BulkApplicationTest, JumpsAreFollowed) {
  // Frame 0 jumps to frame 5, so X at frame 2 is never set, and END at frame 6 stops the motion
  // before Z.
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
  // Sends the motion back to frame 0 each time, so the test only gets past Update if the loop is
  // cut off.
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
  // Called directly because Start passes the fixture's list, which is never null.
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
  object.Update();
  EXPECT_EQ(object.X, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, BulkApplicationTest, ::testing::Values(Bulk::Instant, Bulk::Skip),
                         [](const ::testing::TestParamInfo<Bulk>& info) {
                           // The names replace the default numeric suffixes, so a failure shows
                           // its mode, as in JumpsAreFollowed/Instant.
                           return info.param == Bulk::Instant ? "Instant" : "Skip";
                         });

class InstantTest : public MotionTest {};

TEST_F(InstantTest, SetMidMotionFinishesFromTheCurrentFrame) {
  Key(0, "X", 5.0);
  Key(10, "Y", 3.0);
  Key(20, "END", 0.0);
  Start();
  object.Update();  // frame 0 normally
  // A marker unlike the 5.0 of frame 0: if that frame were applied again, X would go back to 5.
  object.X = 7.0;
  object.instant = 1;
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  EXPECT_EQ(object.X, 7.0);  // frame 0 is not applied again
  EXPECT_EQ(object.Y, 3.0);
}

}  // namespace
