// Reset values, and what starting a motion keeps against what restarting it resets.
#include <gtest/gtest.h>

#include "motion_test_support.h"

namespace {

using motion_test::AllDoubleFields;
using motion_test::DoubleField;
using motion_test::MotionTest;

// The doubles that a reset puts at 1. The others go to 0, the limits included, until a start sets
// those.
bool IsOne(const std::string& name) {
  return name == "W" || name == "H" || name == "R" || name == "G" || name == "B" || name == "VOL";
}

class MotionLifecycleTest : public MotionTest {
 protected:
  // keyframesDue, END and STEPTIME get the values that a plain reset leaves too, so the checks
  // after a start show that the start itself turns them over.
  void Dirty() {
    for (const DoubleField& field : AllDoubleFields()) object.*field.member = 7.0;
    for (uint8_t& flag : object.settled) flag = 1;
    object.keyframesDue = 0;
    object.frame = 7;
    object.INDEX = object.ALIGNX = object.ALIGNY = 2;
    object.END = 1;
    object.SKIP = 1;
    object.REALTIME = 1;
    object.STEPTIME = 0;
    object.hitWidth = 40;
    object.hitHeight = 30;
    object.instant = 1;
  }
  // Samples limits from the different families, which Dirty left at 7, then the playback state:
  // frame 0 due, step time on, no wait and END cleared.
  void ExpectMotionDefaults() {
    EXPECT_EQ(object.XMIN, -1024.0);
    EXPECT_EQ(object.VSYMAX, 1024.0);
    EXPECT_EQ(object.WMIN, -1.0);
    EXPECT_EQ(object.VHMAX, 2.0);
    EXPECT_EQ(object.TMIN, -1.0);
    EXPECT_EQ(object.VTMAX, 1.0);
    EXPECT_EQ(object.AMIN, 0.0);
    EXPECT_EQ(object.BMAX, 1.0);
    EXPECT_EQ(object.VGMIN, -1.0);
    EXPECT_EQ(object.VAMAX, 1.0);
    EXPECT_EQ(object.VOLMIN, -1.0);
    EXPECT_EQ(object.VOLMAX, 1.0);
    EXPECT_EQ(object.WAIT, 0.0);
    EXPECT_EQ(object.frame, 0);
    EXPECT_EQ(object.STEPTIME, 1);
    EXPECT_EQ(object.REALTIME, 0);
    EXPECT_EQ(object.END, 0);
    EXPECT_EQ(object.keyframesDue, 1);
    for (uint8_t flag : object.settled) EXPECT_EQ(flag, 0);
  }
};

TEST_F(MotionLifecycleTest, ANewObjectIsInvisibleAndFinished) {
  EXPECT_EQ(object.keyframeList, nullptr);
  EXPECT_TRUE(object.IsFinished());
  for (const DoubleField& field : AllDoubleFields())
    EXPECT_EQ(object.*field.member, IsOne(field.name) ? 1.0 : 0.0) << field.name;
}

TEST_F(MotionLifecycleTest, ResetClearsEveryFieldButKeepsTheMotion) {
  Start();
  Dirty();
  object.ResetParameters();
  for (const DoubleField& field : AllDoubleFields())
    EXPECT_EQ(object.*field.member, IsOne(field.name) ? 1.0 : 0.0) << field.name;
  for (uint8_t flag : object.settled) EXPECT_EQ(flag, 0);
  EXPECT_EQ(object.keyframesDue, 0);
  EXPECT_EQ(object.frame, 0);
  EXPECT_EQ(object.INDEX, 0);
  EXPECT_EQ(object.ALIGNY, 0);
  EXPECT_EQ(object.END, 1);
  EXPECT_EQ(object.SKIP, 0);
  EXPECT_EQ(object.REALTIME, 0);
  EXPECT_EQ(object.STEPTIME, 0);
  EXPECT_EQ(object.hitWidth, 0);
  EXPECT_EQ(object.hitHeight, 0);
  EXPECT_EQ(object.instant, 0);
  EXPECT_EQ(object.keyframeList, &motion.keyframeList);
}

TEST_F(MotionLifecycleTest, StartMotionKeepsTheStateOfThePreviousMotion) {
  Start();
  Dirty();
  Motion next;
  // A start renews the limits, the wait and the playback state only. The quantities stay at 7, so
  // a new motion goes on from where the last one left the object. RWAIT is kept although WAIT is
  // cleared.
  object.StartMotion(&next.keyframeList);
  EXPECT_EQ(object.keyframeList, &next.keyframeList);
  ExpectMotionDefaults();
  for (const char* kept : {"X", "VX", "AX", "RX", "RVX", "W", "A", "VA", "AA", "RA", "VOL", "VVOL",
                           "RWAIT"}) {
    // Finds the member by its keyword. A name that is not in AllDoubleFields would match nothing,
    // so the names above must be spelt as they are there.
    for (const DoubleField& field : AllDoubleFields())
      if (field.name == std::string(kept)) {
        EXPECT_EQ(object.*field.member, 7.0) << kept;
      }
  }
  EXPECT_EQ(object.INDEX, 2);
  EXPECT_EQ(object.ALIGNX, 2);
  EXPECT_EQ(object.SKIP, 1);
  EXPECT_EQ(object.instant, 1);
  EXPECT_EQ(object.hitWidth, 40);
}

TEST_F(MotionLifecycleTest, RestartResetsAllButSkipAndKeepsTheBoundMotion) {
  Start();
  Dirty();
  object.Restart();
  EXPECT_EQ(object.keyframeList, &motion.keyframeList);
  ExpectMotionDefaults();
  EXPECT_EQ(object.X, 0.0);
  EXPECT_EQ(object.VX, 0.0);
  EXPECT_EQ(object.RWAIT, 0.0);
  EXPECT_EQ(object.W, 1.0);
  EXPECT_EQ(object.A, 0.0);
  EXPECT_EQ(object.INDEX, 0);
  EXPECT_EQ(object.instant, 0);
  EXPECT_EQ(object.hitWidth, 0);
  EXPECT_EQ(object.SKIP, 1);

  // A second round with the flag at 0 shows that Restart carries SKIP over and does not simply set
  // it.
  object.SKIP = 0;
  object.Restart();
  EXPECT_EQ(object.SKIP, 0);
}

TEST_F(MotionLifecycleTest, RestartPlaysTheMotionAgainFromItsStart) {
  Key(0, "X", 10.0);
  Key(0, "VX", 1.0);
  Key(1, "END", 0.0);
  Start();
  // X starts at 10 and gains 1 an update, so it meets its limit of 1024 after 1014 updates. Only
  // then does the frame advance to 1, where END waits; 1100 updates leave room for both.
  Updates(1100);
  ASSERT_TRUE(object.IsFinished());
  object.Restart();
  object.Update();
  // Frame 0 is applied before the integration of the same update: X is set to 10, then moved by 1.
  // Without the reset of the frame, X would not be set to 10 again.
  EXPECT_EQ(object.X, 11.0);
  EXPECT_FALSE(object.IsFinished());
}

TEST_F(MotionLifecycleTest, ClearMotionUnbindsTheList) {
  Start();
  object.ClearMotion();
  EXPECT_EQ(object.keyframeList, nullptr);
}

}  // namespace
