// The per-frame integration: bounds and settled flags in step time, the 0..1 clamps in real time,
// and when the motion frame advances.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "motion_test_support.h"

namespace {

using motion_test::MotionTest;

// One step-time update of an object on an empty motion. settledIndex picks the flag that belongs
// to the quantity: 0 for X, 3 for VX, 16 for A and so on.
struct StepCase {
  const char* name;
  std::function<void(MotionObject&)> setUp;
  double MotionObject::*quantity;
  double expected;
  int settledIndex;
  int expectedSettled;
};

class StepTimeTest : public MotionTest {};

TEST_F(StepTimeTest, QuantitiesStopAtTheirBounds) {
  using M = MotionObject;
  // A flag is 0 while its quantity moves between its limits and 1 when it is held at one. With
  // XMIN 10 and XMAX 5, X at 7 ends at 5, because the upper limit is tested first. With VX 1 and
  // AX 0.5, X moves by the old velocity to 1 and only then does VX become 1.5.
  const StepCase cases[] = {
      {"moving", [](M& o) { o.VX = 1; }, &M::X, 1.0, 0, 0},
      {"reaches XMAX", [](M& o) { o.X = 1023.5; o.VX = 1; }, &M::X, 1024.0, 0, 1},
      {"set beyond XMAX", [](M& o) { o.X = 2000; }, &M::X, 1024.0, 0, 1},
      {"set beyond XMIN", [](M& o) { o.X = -2000; }, &M::X, -1024.0, 0, 1},
      {"widened XMIN", [](M& o) { o.XMIN = -5000; o.X = -2000; }, &M::X, -2000.0, 0, 1},
      {"leaves XMAX", [](M& o) { o.X = 1024; o.VX = -1; }, &M::X, 1023.0, 0, 0},
      {"MAX tested first", [](M& o) { o.XMIN = 10; o.XMAX = 5; o.X = 7; }, &M::X, 5.0, 0, 1},
      {"velocity before acceleration", [](M& o) { o.VX = 1; o.AX = 0.5; }, &M::X, 1.0, 0, 0},
      {"acceleration", [](M& o) { o.VX = 1; o.AX = 0.5; }, &M::VX, 1.5, 3, 0},
      {"VY bounded", [](M& o) { o.AY = 2000; }, &M::VY, 1024.0, 4, 1},
      {"W bounded", [](M& o) { o.VW = 5; }, &M::W, 2.0, 6, 1},
      {"H lower bound", [](M& o) { o.VH = -5; }, &M::H, -1.0, 7, 1},
      {"VSX bounded", [](M& o) { o.VSX = 2000; }, &M::VSX, 1024.0, 12, 1},
      {"VSY bounded above", [](M& o) { o.VSY = 2000; }, &M::VSY, 1024.0, 13, 1},
      {"VSY bounded below", [](M& o) { o.ASY = -3000; }, &M::VSY, -1024.0, 13, 1},
      {"SY moves by VSY", [](M& o) { o.VSY = 3; }, &M::SY, 3.0, 11, 0},
      {"T bounded", [](M& o) { o.T = 0.9; o.VT = 0.2; }, &M::T, 1.0, 14, 1},
      {"A reaches AMAX", [](M& o) { o.A = 0.99; o.VA = 0.03; }, &M::A, 1.0, 16, 1},
      {"A rising", [](M& o) { o.VA = 0.03; }, &M::A, 0.03, 16, 0},
      {"B falls", [](M& o) { o.VB = -0.5; }, &M::B, 0.5, 19, 0},
      {"negative VA kept to VAMIN", [](M& o) { o.VA = -2; }, &M::VA, -1.0, 20, 1},
      {"VB accelerates", [](M& o) { o.AB = -0.25; }, &M::VB, -0.25, 23, 0},
      {"VOL bounded", [](M& o) { o.VOL = 3; }, &M::VOL, 1.0, 24, 1},
      {"VOL moves", [](M& o) { o.VOL = 0.5; o.VVOL = 0.1; }, &M::VOL, 0.6, 24, 0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    MotionObject o;
    Motion empty;
    o.StartMotion(&empty.keyframeList);
    // Has to follow the start, which sets the limits again: a widened XMIN of -5000 would go back
    // to -1024 and X would stop there.
    c.setUp(o);
    o.Update();
    EXPECT_DOUBLE_EQ(o.*c.quantity, c.expected);
    EXPECT_EQ(o.settled[c.settledIndex], c.expectedSettled);
    // The frame advances only when everything is settled.
    bool all = true;
    // Worked out from all the flags and not from expectedSettled, since a single quantity at rest
    // does not release the frame while another still moves.
    for (uint8_t flag : o.settled) all = all && flag == 1;
    EXPECT_EQ(o.keyframesDue, all ? 1 : 0);
    EXPECT_EQ(o.frame, all ? 1 : 0);
  }
}

TEST_F(StepTimeTest, AMovingQuantityHoldsTheFrameWithoutReapplyingIt) {
  Key(0, "X", 0.0);
  Key(0, "VX", 100.0);
  Key(1, "Y", 7.0);
  Start();
  // While X moves, keyframesDue stays 0 and the counter stays on frame 0, so its keyframes are
  // applied in the first update alone.
  for (int i = 1; i <= 10; ++i) {
    object.Update();
    EXPECT_EQ(object.X, 100.0 * i);  // X := 0 is not applied again
    EXPECT_EQ(object.frame, 0);
    EXPECT_EQ(object.keyframesDue, 0);
  }
  object.Update();  // 1100 stops at XMAX
  EXPECT_EQ(object.X, 1024.0);
  EXPECT_EQ(object.frame, 1);
  // The counter reached frame 1 at the end of this update. Its keyframes are applied at the start
  // of the next one, so Y has not changed yet.
  EXPECT_EQ(object.Y, 0.0);
  object.Update();
  EXPECT_EQ(object.Y, 7.0);
}

TEST_F(StepTimeTest, SkipAdvancesTheFrameWhileQuantitiesMove) {
  Start();
  object.VX = 1;
  object.SKIP = 1;
  object.Update();
  // SKIP moves only the counter on. The object still counts as unsettled, as X is on its way.
  EXPECT_EQ(object.keyframesDue, 0);
  EXPECT_EQ(object.frame, 1);
}

TEST_F(StepTimeTest, TwoFrameMotionFinishesOnTheSecondUpdate) {
  Key(0, "A", 1.0);
  Key(1, "END", 0.0);
  Start();
  // A is set outright and nothing moves it, so frame 0 settles at once and END comes with the
  // second update.
  object.Update();
  EXPECT_EQ(object.A, 1.0);
  EXPECT_FALSE(object.IsFinished());
  object.Update();
  EXPECT_TRUE(object.IsFinished());
}

TEST_F(StepTimeTest, FadeInHoldsItsFrameUntilAlphaIsFull) {
  FadeIn();
  Start();
  // VA is still 0 here, so each frame settles in the update that plays it.
  Updates(10);  // frames 0 to 9, one an update
  EXPECT_EQ(object.frame, 10);
  EXPECT_EQ(object.A, 0.0);
  Updates(33);  // A rises by 0.03 an update on frame 10
  EXPECT_EQ(object.frame, 10);
  EXPECT_NEAR(object.A, 0.99, 1e-9);
  // The 34th step would give 1.02 and is cut to exactly 1. That settles A and releases the frame,
  // whereas the 33 rounded sums before it need a tolerance.
  object.Update();
  EXPECT_EQ(object.A, 1.0);
  EXPECT_EQ(object.frame, 11);
  // Plays frames 11 to 19. The counter then stands at 20, but the END keyframe there takes effect
  // only with the next update.
  Updates(9);
  EXPECT_EQ(object.frame, 20);
  EXPECT_FALSE(object.IsFinished());
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  // After END the quantities keep integrating within their bounds.
  object.VX = 2;
  object.Update();
  EXPECT_EQ(object.X, 2.0);
}

TEST_F(StepTimeTest, NegativeFramesWaitOneUpdateEach) {
  Key(0, "X", 5.0);
  Start();
  object.frame = -3;
  // Frames -3 to -1 hold no keyframes. The third update brings the counter to 0, and the fourth
  // applies what is set there.
  Updates(3);
  EXPECT_EQ(object.frame, 0);
  EXPECT_EQ(object.X, 0.0);
  object.Update();
  EXPECT_EQ(object.X, 5.0);
}

TEST_F(StepTimeTest, WithoutAListTheObjectOnlyIntegrates) {
  object.StartMotion(nullptr);
  object.VX = 3;
  object.Update();
  EXPECT_EQ(object.X, 3.0);
  // The start takes the object out of its finished state even without a list, and no END keyframe
  // can come to finish it again.
  EXPECT_FALSE(object.IsFinished());
}

// One real-time update, which adds step to start. Where the quantity is itself a velocity, as in
// the rows for VA to VB, the velocity column holds its acceleration.
struct RealTimeCase {
  const char* name;
  double MotionObject::*quantity;
  double MotionObject::*velocity;
  double start;
  double step;
  double expected;
};

class RealTimeTest : public MotionTest {};

TEST_F(RealTimeTest, OnlyColourAndVolumeAreClampedToUnit) {
  using M = MotionObject;
  // Colour velocities are held to 0..1 as well: VR at 0.9 plus 0.5 ends at 1, and VA at 0 minus
  // 0.05 stays at 0. The limits of step time do not count here, so X passes 1024 and W passes 2.
  const RealTimeCase cases[] = {
      {"A above 1", &M::A, &M::VA, 0.98, 0.05, 1.0},
      {"A below 0", &M::A, &M::VA, 0.02, -0.05, 0.0},
      {"R", &M::R, &M::VR, 0.5, 0.75, 1.0},
      {"G", &M::G, &M::VG, 0.5, -0.75, 0.0},
      {"B", &M::B, &M::VB, 0.5, 0.25, 0.75},
      {"VA negative", &M::VA, &M::AA, 0.0, -0.05, 0.0},
      {"VR above 1", &M::VR, &M::AR, 0.9, 0.5, 1.0},
      {"VG", &M::VG, &M::AG, 0.0, -1.0, 0.0},
      {"VB", &M::VB, &M::AB, 0.25, 0.25, 0.5},
      {"VOL above 1", &M::VOL, &M::VVOL, 0.9, 0.5, 1.0},
      {"VOL below 0", &M::VOL, &M::VVOL, 0.2, -0.5, 0.0},
      {"X unbounded", &M::X, &M::VX, 1000.0, 100.0, 1100.0},
      {"VY unbounded", &M::VY, &M::AY, 1024.0, 1.0, 1025.0},
      {"W unbounded", &M::W, &M::VW, 1.9, 0.5, 2.4},
      {"SY unbounded", &M::SY, &M::VSY, -1024.0, -6.0, -1030.0},
      {"T unbounded", &M::T, &M::VT, 0.9, 0.5, 1.4},
  };
  for (const RealTimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    MotionObject o;
    Motion motion;
    motion.keyframeList.Add(0, static_cast<int>(MotionKeyword::REALTIME), 0.0);
    o.StartMotion(&motion.keyframeList);
    o.STEPTIME = 0;
    o.REALTIME = 1;
    o.*c.quantity = c.start;
    o.*c.velocity = c.step;
    o.Update();
    EXPECT_DOUBLE_EQ(o.*c.quantity, c.expected);
  }
}

TEST_F(RealTimeTest, ANegativeColourVelocityActsOnce) {
  Key(0, "REALTIME", 0.0);
  Key(0, "A", 1.0);
  Key(0, "VA", -0.05);
  Start();
  object.Update();
  EXPECT_DOUBLE_EQ(object.A, 0.95);
  // A moves first, from 1 to 0.95, and then VA is raised to 0 by the clamp, so the second update
  // has nothing left to subtract. In step time VAMIN is -1 and the fall would go on.
  EXPECT_EQ(object.VA, 0.0);
  object.Update();
  EXPECT_DOUBLE_EQ(object.A, 0.95);
}

TEST_F(RealTimeTest, FramesAdvanceEveryUpdateWhileThingsMove) {
  Key(0, "REALTIME", 0.0);
  Key(0, "VX", 5.0);
  Key(1, "Y", 1.0);
  Key(2, "Y", 2.0);
  Key(3, "END", 0.0);
  Start();
  object.Update();
  EXPECT_EQ(object.frame, 1);
  // Read while X is moving, to compare with the value two updates later.
  const uint8_t dueBefore = object.keyframesDue;
  object.Update();
  EXPECT_EQ(object.Y, 1.0);
  object.Update();
  EXPECT_EQ(object.Y, 2.0);
  // Three updates of 5 each: the motion goes on every update although the frame does not wait for
  // it.
  EXPECT_EQ(object.X, 15.0);
  EXPECT_EQ(object.keyframesDue, dueBefore);  // real time leaves the settled state alone
  object.Update();
  EXPECT_TRUE(object.IsFinished());
  // END also switches step time on again, and the limit checked below depends on that.
  EXPECT_EQ(object.STEPTIME, 1);
  object.X = 2000;  // back in step time: bounded again
  object.Update();
  EXPECT_EQ(object.X, 1024.0);
}

TEST_F(RealTimeTest, GrowingWithoutBoundNeverBreaksTheObject) {
  Start();
  object.REALTIME = 1;
  object.STEPTIME = 0;
  object.X = 1e308;
  object.VX = 1e308;  // overflows to infinity
  // One below the largest value: the first update reaches the top and the other two must stay
  // there, since incrementing a signed counter further would overflow.
  object.frame = 2147483646;
  Updates(3);
  EXPECT_TRUE(std::isinf(object.X));
  EXPECT_EQ(object.frame, 2147483647);  // the frame counter stops at the top
}

}  // namespace
