// What one keyframe of each keyword does to a motion object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "motion_test_support.h"

namespace {

using motion_test::AllDoubleFields;
using motion_test::DoubleField;
using motion_test::MotionTest;
using motion_test::Spread;

// Plays frame 0 of a one-keyframe motion on a fresh object.
class KeywordTest : public ::testing::Test {
 protected:
  // The object plays from the list inside the motion, so the two are kept together. The motion is
  // declared first and therefore destroyed last.
  struct Played {
    Motion motion;
    MotionObject object;
  };
  // The object is built on the heap so that its timer sees the virtual clock set up first.
  std::unique_ptr<Played> Play(const std::vector<std::pair<const char*, double>>& keys) {
    // A fixed seed makes the random numbers repeatable, so that Spread(n) can stand for the nth
    // number drawn during the play.
    crt::srand(1);
    auto played = std::make_unique<Played>();
    for (const auto& [name, value] : keys)
      played->motion.keyframeList.Add(0, FindMotionKeyword(name), value);
    // StartMotion only attaches the list; the Update after it applies the keyframes of frame 0.
    played->object.StartMotion(&played->motion.keyframeList);
    played->object.Update();
    return played;
  }
  motion_test::VirtualClockOn clock;
};

TEST_F(KeywordTest, PlainKeywordsSetTheirOwnField) {
  const char* names[] = {
      "XMIN", "YMIN", "ZMIN", "XMAX", "YMAX", "ZMAX", "VXMIN", "VYMIN", "VZMIN", "VXMAX",
      "VYMAX", "VZMAX", "AX", "AY", "AZ", "RX", "RY", "RZ", "RVX", "RVY", "RVZ", "WMIN", "HMIN",
      "WMAX", "HMAX", "VWMIN", "VHMIN", "VWMAX", "VHMAX", "AW", "AH", "RW", "RH", "RVW", "RVH",
      "SXMIN", "SYMIN", "SXMAX", "SYMAX", "VSXMIN", "VSYMIN", "VSXMAX", "VSYMAX", "ASX", "ASY",
      "RSX", "RSY", "RVSX", "RVSY", "TMIN", "TMAX", "VTMIN", "VTMAX", "AT", "RT", "RVT", "A", "R",
      "G", "B", "AMIN", "RMIN", "GMIN", "BMIN", "AMAX", "RMAX", "GMAX", "BMAX", "VA", "VR", "VG",
      "VB", "VAMIN", "VRMIN", "VGMIN", "VBMIN", "VAMAX", "VRMAX", "VGMAX", "VBMAX", "AA", "AR",
      "AG", "AB", "VOL", "VOLMIN", "VOLMAX", "VVOL", "RWAIT"};
  for (const DoubleField& field : AllDoubleFields()) {
    bool plain = false;
    // Compared as strings, since comparing the two character pointers would compare addresses.
    for (const char* name : names) plain = plain || field.name == std::string(name);
    // Fields outside the list, such as X or VT, take a random spread and are covered by the next
    // test.
    if (!plain) continue;
    SCOPED_TRACE(field.name);
    auto played = Play({{field.name, 0.25}});
    // 0.25 is exact in binary, so plain equality holds. The one update that ran must also leave
    // the field as the keyword set it.
    EXPECT_EQ(played->object.*field.member, 0.25);
  }
}

TEST_F(KeywordTest, ValuesAndVelocitiesTakeTheirSpread) {
  const std::pair<const char*, const char*> pairs[] = {
      {"X", "RX"},     {"Y", "RY"},     {"Z", "RZ"},     {"VX", "RVX"},   {"VY", "RVY"},
      {"VZ", "RVZ"},   {"W", "RW"},     {"H", "RH"},     {"VW", "RVW"},   {"VH", "RVH"},
      {"SX", "RSX"},   {"SY", "RSY"},   {"VSX", "RVSX"}, {"VSY", "RVSY"}, {"T", "RT"},
      {"VT", "RVT"}};
  for (const auto& [value, spread] : pairs) {
    SCOPED_TRACE(value);
    // The spread comes first because a value keyword uses the spread in force when it is applied,
    // and keyframes of one frame run in order.
    auto played = Play({{spread, 0.5}, {value, 0.5}});
    double MotionObject::*member = nullptr;
    for (const DoubleField& field : AllDoubleFields())
      if (field.name == std::string(value)) member = field.member;
    // Guards the member pointer, which stays null when no field has that name.
    ASSERT_NE(member, nullptr);
    // The first 0.5 is the value and the second the spread, which scales the first random number.
    EXPECT_DOUBLE_EQ(played->object.*member, 0.5 + 0.5 * Spread(1));
  }
}

TEST_F(KeywordTest, ColourValuesTakeNoSpreadAndDrawNoRandomNumber) {
  // RA is a field without effect; the spread of Y is the first random number drawn.
  auto played = Play({{"RA", 1.0}, {"RR", 1.0}, {"A", 0.5}, {"R", 0.5}, {"RY", 1.0}, {"Y", 0.0}});
  EXPECT_EQ(played->object.A, 0.5);
  EXPECT_EQ(played->object.R, 0.5);
  EXPECT_EQ(played->object.RA, 0.0);
  // With Y = 0 and RY = 1, Y is the bare random number. Had A or R drawn one before it, this would
  // be Spread(2).
  EXPECT_DOUBLE_EQ(played->object.Y, Spread(1));
}

// X has no spread set and stays exactly 3.0, yet it uses up the first number. Y then gets the
// second and WAIT the third, so skipping the draw for a zero spread would change every later
// value.
TEST_F(KeywordTest, AZeroSpreadStillDrawsARandomNumber) {
  auto played = Play({{"X", 3.0}, {"RY", 1.0}, {"Y", 0.0}, {"RWAIT", 1.0}, {"WAIT", 5.0}});
  EXPECT_EQ(played->object.X, 3.0);
  EXPECT_DOUBLE_EQ(played->object.Y, Spread(2));
  EXPECT_DOUBLE_EQ(played->object.WAIT, 5.0 + Spread(3));
}

TEST_F(KeywordTest, KeywordsWithoutEffectChangeNothing) {
  // An object that played an empty motion. Comparing with it, and not with fixed numbers, also
  // allows for what an update changes by itself.
  auto reference = Play({});
  const char* names[] = {"RA", "RR", "RG", "RB", "RVA", "RVR", "RVG", "RVB",
                         "PLAY", "PLAY2", "STOP", "NONE"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto played = Play({{name, 0.25}});
    for (const DoubleField& field : AllDoubleFields())
      EXPECT_EQ(played->object.*field.member, reference->object.*field.member) << field.name;
    EXPECT_EQ(played->object.frame, reference->object.frame);
    EXPECT_EQ(played->object.END, 0);
  }
  // Indices beyond the table are kept by the list but ignored.
  auto played = Play({});
  // Play has already run frame 0, so these go to frame 1, which the next Update applies.
  played->motion.keyframeList.Add(1, kMotionKeywordCount, 0.25);
  played->motion.keyframeList.Add(1, 100000, 0.25);
  played->object.Update();
  // The frame still advances past the ignored keyframes, from 1 to 2.
  EXPECT_EQ(played->object.frame, 2);
  EXPECT_EQ(played->object.END, 0);
}

// Fractions are cut toward zero, so -2.9 gives -2 and not -3. Values beyond 32 bits stop at the
// nearest limit, and NaN gives 0.
TEST_F(KeywordTest, IntegerKeywordsTruncateAndSaturate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    int32_t expected;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {1e10, std::numeric_limits<int32_t>::max()},
               {-1e10, std::numeric_limits<int32_t>::min()},
               {nan, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto played = Play({{"INDEX", c.value}, {"ALIGNX", c.value}, {"ALIGNY", c.value}});
    EXPECT_EQ(played->object.INDEX, c.expected);
    EXPECT_EQ(played->object.ALIGNX, c.expected);
    EXPECT_EQ(played->object.ALIGNY, c.expected);
  }
}

// The value of a mode keyword does not matter: 0.0 switches the mode on just as well.
TEST_F(KeywordTest, ModeKeywords) {
  auto played = Play({{"REALTIME", 0.0}});
  EXPECT_EQ(played->object.REALTIME, 1);
  EXPECT_EQ(played->object.STEPTIME, 0);

  // The two modes exclude each other: the later keyword sets its own flag and clears the other.
  played = Play({{"REALTIME", 0.0}, {"STEPTIME", 0.0}});
  EXPECT_EQ(played->object.REALTIME, 0);
  EXPECT_EQ(played->object.STEPTIME, 1);

  played = Play({{"REALTIME", 0.0}, {"END", 0.0}});  // END also switches to step time
  EXPECT_EQ(played->object.END, 1);
  EXPECT_TRUE(played->object.IsFinished());
  EXPECT_EQ(played->object.REALTIME, 0);
  EXPECT_EQ(played->object.STEPTIME, 1);

  // SKIP given as a keyframe sets the same field that can be set directly on the object.
  played = Play({{"SKIP", 0.0}});
  EXPECT_EQ(played->object.SKIP, 1);
}

TEST_F(KeywordTest, ALaterKeyframeOfTheSameFrameWins) {
  // The VOL between the two A keyframes keeps its own value; only the repeated keyword is
  // overwritten.
  auto played = Play({{"A", 0.2}, {"VOL", 0.1}, {"A", 0.7}});
  EXPECT_EQ(played->object.A, 0.7);
  EXPECT_EQ(played->object.VOL, 0.1);
}

}  // namespace
