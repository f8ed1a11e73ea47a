// The Blind patterns, read back from the draw log: which strips each draw shows, when the
// effect steps and accelerates, and when it completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/transition.h"
#include "layer_test_support.h"

namespace layer_test {

void PrintTo(const DrawnRect& r, std::ostream* out) {
  *out << "[" << r.left << ", " << r.top << " - " << r.right << ", " << r.bottom << " from "
       << r.srcLeft << ", " << r.srcTop << " - " << r.srcRight << ", " << r.srcBottom << "]";
}

namespace {

constexpr double kAreaTop = 200;
constexpr double kAreaHeight = 100;  // the strips cross the tile row at 256

using Draw = std::vector<DrawnRect>;

// A strip of the area from x, width wide, showing the same pixels of the image (the tiles end at
// 1024).
DrawnRect Strip(double x, double width) {
  const double right = std::min(x + width, 1024.0);
  return {x, kAreaTop, right, kAreaTop + kAreaHeight, x, kAreaTop, right, kAreaTop + kAreaHeight,
          0xFFFFFFFFu};
}
// count strips from first, each `pitch` further.
Draw Strips(double first, double pitch, int count, double width) {
  Draw strips;
  for (int i = 0; i < count; ++i) strips.push_back(Strip(first + pitch * i, width));
  return strips;
}
Draw operator+(Draw a, const Draw& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The whole 800 × 600 image at the layer's position (0, 0).
const Draw kWhole = {{0, 0, 800, 600, 0, 0, 800, 600, 0xFFFFFFFFu}};

struct BlindSettings {
  int pattern, count, delay, width, accel;
};

class BlindTest : public LayerGroupTest {
 protected:
  Layer& MakeBlind(const BlindSettings& s) {
    Layer* layer = group->CreateLayer("lay_blind", 0, 0);
    layer->transition = TransitionKind::Blind;
    layer->transitionTarget = -1;
    layer->blindPattern = s.pattern;
    layer->blindCount = s.count;
    layer->blindDelay = s.delay;
    layer->blindWidth = s.width;
    layer->blindAccel = s.accel;
    layer->ClearTransitionState();
    layer->areaY = kAreaTop;
    layer->areaHeight = static_cast<int>(kAreaHeight);
    layer->A = 1.0;
    return *layer;
  }
  // Draws n frames and keeps what each drew (index 0 = the first draw).
  std::vector<Draw> Run(Layer& layer, int n) {
    std::vector<Draw> draws;
    for (int i = 0; i < n; ++i) draws.push_back(DrawAndRecord(layer));
    return draws;
  }
  // The first draw after which the hand-over is pending (1-based), or 0.
  int CompletingDraw(Layer& layer, int limit) {
    for (int i = 1; i <= limit; ++i) {
      DrawAndRecord(layer);
      if (layer.handOver == HandOverState::Pending) return i;
    }
    return 0;
  }
};

TEST_F(BlindTest, StripsFromTheLeftRevealOneSetAfterTheOther) {
  // Two sets of 40-pixel strips, a step every second draw: set 0 (0, 80, 160 ...) needs ten
  // steps, then set 1 (40, 120 ...) ten more; the twentieth step is the 41st draw.
  Layer& layer = MakeBlind({0, 2, 2, 40, 0});
  const std::vector<Draw> draws = Run(layer, 40);
  EXPECT_EQ(Draw{}, draws[0]);
  EXPECT_EQ(Draw{}, draws[1]);
  EXPECT_EQ(Strips(0, 80, 1, 40), draws[2]);
  EXPECT_EQ(Strips(0, 80, 1, 40), draws[3]);
  EXPECT_EQ(Strips(0, 80, 2, 40), draws[4]);
  EXPECT_EQ(Strips(0, 80, 10, 40), draws[20]);
  EXPECT_EQ(Strips(0, 80, 10, 40), draws[21]);
  EXPECT_EQ(Strips(0, 80, 10, 40) + Strips(40, 80, 1, 40), draws[22]);
  EXPECT_EQ(Strips(0, 80, 10, 40) + Strips(40, 80, 9, 40), draws[39]);
  EXPECT_EQ(HandOverState::None, layer.handOver);
  EXPECT_EQ(2, layer.blindCount);

  EXPECT_EQ(Strips(0, 80, 10, 40) + Strips(40, 80, 10, 40), DrawAndRecord(layer));
  EXPECT_EQ(HandOverState::Pending, layer.handOver);
  EXPECT_EQ(0, layer.blindCount);
  // Until the hand-over the image shows whole.
  EXPECT_EQ(kWhole, DrawAndRecord(layer));
}

TEST_F(BlindTest, StripsFromTheRightStartJustRightOfTheArea) {
  // Strip m of set s at 800 - 80m + 40s; a set is complete once (m + 1) · 80 passes 800, on
  // its eleventh strip.
  Layer& layer = MakeBlind({1, 2, 0, 40, 0});
  const std::vector<Draw> draws = Run(layer, 12);
  EXPECT_EQ(Strips(800, -80, 1, 40), draws[0]);
  EXPECT_EQ(Strips(800, -80, 2, 40), draws[1]);
  EXPECT_EQ(Strips(800, -80, 11, 40), draws[10]);
  EXPECT_EQ(Strips(800, -80, 11, 40) + Strips(840, -80, 1, 40), draws[11]);
  EXPECT_EQ(22, CompletingDraw(layer, 30) + 12);
}

TEST_F(BlindTest, CombFromTheLeftThenWipe) {
  // Four alternate strips of 20 appear, then the comb slides right by 40 a step behind a solid
  // block, until the block is 800 wide.
  Layer& layer = MakeBlind({2, 4, 0, 20, 0});
  const std::vector<Draw> draws = Run(layer, 23);
  EXPECT_EQ(Strips(0, 40, 1, 20), draws[0]);
  EXPECT_EQ(Strips(0, 40, 3, 20), draws[2]);
  EXPECT_EQ(Strips(0, 40, 4, 20), draws[3]);  // the wipe with an empty block
  EXPECT_EQ(Strips(40, 40, 4, 20) + Draw{Strip(0, 40)}, draws[4]);
  EXPECT_EQ(Strips(80, 40, 4, 20) + Draw{Strip(0, 80)}, draws[5]);
  EXPECT_EQ(Strips(760, 40, 4, 20) + Draw{Strip(0, 760)}, draws[22]);
  EXPECT_EQ(HandOverState::None, layer.handOver);
  EXPECT_EQ(Strips(800, 40, 4, 20) + Draw{Strip(0, 800)}, DrawAndRecord(layer));
  EXPECT_EQ(HandOverState::Pending, layer.handOver);
}

TEST_F(BlindTest, CombFromTheRightThenWipe) {
  Layer& layer = MakeBlind({3, 4, 0, 20, 0});
  const std::vector<Draw> draws = Run(layer, 5);
  EXPECT_EQ(Strips(800, -40, 1, 20), draws[0]);
  EXPECT_EQ(Strips(800, -40, 2, 20), draws[1]);
  // The wipe starts with an empty block at the right edge.
  EXPECT_EQ(Strips(800, -40, 4, 20) + Draw{Strip(800, 0)}, draws[3]);
  EXPECT_EQ(Strips(760, -40, 4, 20) + Draw{Strip(760, 40)}, draws[4]);
  EXPECT_EQ(24, CompletingDraw(layer, 40) + 5);
}

TEST_F(BlindTest, StepsShortenTheDelayByTheAcceleration) {
  // Patterns 0 to 3 accelerate at the steps that find the current set's count a multiple of 4;
  // pattern 4 at every step that finds it above N / 4. A delay of 0 or less steps on every draw.
  struct Case {
    BlindSettings settings;
    std::vector<int> delays;  // blindDelay after each draw
    std::vector<size_t> strips;  // rectangles drawn by each draw
  } cases[] = {
      {{0, 2, 3, 40, 1},
       {3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, -1},
       {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{2, 8, 1, 20, 1},
       {1, 0, 0, 0, 0, -1, -1, -1, -1, -2, -2, -2, -2},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}},
      {{4, 8, 1, 20, 1},
       {1, 1, 1, 1, 0, -1, -2, -3, -4, -4, -4, -4, -5},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.settings.pattern);
    Layer& layer = MakeBlind(c.settings);
    std::vector<int> delays;
    std::vector<size_t> strips;
    for (size_t i = 0; i < c.delays.size(); ++i) {
      strips.push_back(DrawAndRecord(layer).size());
      delays.push_back(layer.blindDelay);
    }
    EXPECT_EQ(c.delays, delays);
    EXPECT_EQ(c.strips, strips);
    layer.A = 0.0;  // out of the way of the next case
  }
}

// Cell i of width w: from 32i, at most to the end of the tiles.
Draw Cells(int count, int (*width)(int i, int v), int v) {
  Draw cells;
  for (int i = 0; i < count; ++i) cells.push_back(Strip(32.0 * i, width(i, v)));
  return cells;
}
int Opening(int i, int v) { return v - i + 1; }
int Line(int, int) { return 1; }
int Widening(int i, int v) { return v - i + 33; }

TEST_F(BlindTest, StaggeredCellsOpenThenWidenInThirtyFourDrawsEach) {
  // N = 1: v is 0 for the first two draws of a phase, then one higher every draw; a phase ends
  // on the draw made with v = 32. The first draw only starts the effect.
  Layer& layer = MakeBlind({5, 1, 99, 99, 99});
  const std::vector<Draw> draws = Run(layer, 68);
  EXPECT_EQ(Draw{}, draws[0]);
  EXPECT_EQ(Draw{}, draws[1]);
  EXPECT_EQ(Draw{}, draws[2]);
  EXPECT_EQ(Cells(1, Opening, 1), draws[3]);
  EXPECT_EQ(Cells(2, Opening, 2), draws[4]);
  EXPECT_EQ(Cells(32, Opening, 32), draws[34]);   // the 34th draw of the first phase
  EXPECT_EQ(Cells(32, Widening, 0), draws[35]);
  EXPECT_EQ(Cells(32, Widening, 0), draws[36]);
  EXPECT_EQ(Cells(32, Widening, 1), draws[37]);
  EXPECT_EQ(HandOverState::None, layer.handOver);
  EXPECT_EQ(Cells(32, Widening, 32), DrawAndRecord(layer));  // the 34th of the second
  EXPECT_EQ(HandOverState::Pending, layer.handOver);
  EXPECT_EQ(0, layer.blindCount);
  EXPECT_EQ(kWhole, DrawAndRecord(layer));
}

TEST_F(BlindTest, CellLinesShowLinesThenWidenAndThenNothing) {
  Layer& layer = MakeBlind({6, 1, 0, 0, 0});
  const std::vector<Draw> draws = Run(layer, 36);
  EXPECT_EQ(Cells(1, Line, 0), draws[3]);
  EXPECT_EQ(Cells(32, Line, 0), draws[34]);
  EXPECT_EQ(Cells(32, Widening, 0), draws[35]);
  EXPECT_EQ(69, CompletingDraw(layer, 40) + 36);
  EXPECT_EQ(Draw{}, DrawAndRecord(layer));
}

TEST_F(BlindTest, CellSpeedAndCountsOfZero) {
  {
    // N = 3: v rises every second draw, so the first phase takes 66 draws.
    Layer& layer = MakeBlind({5, 3, 0, 0, 0});
    std::vector<size_t> cells;
    for (int i = 0; i < 8; ++i) cells.push_back(DrawAndRecord(layer).size());
    EXPECT_EQ((std::vector<size_t>{0, 0, 0, 0, 1, 1, 2, 2}), cells);
    EXPECT_EQ(1 + 66 + 66, CompletingDraw(layer, 200) + 8);
    layer.A = 0.0;
  }
  {
    // Pattern 5 with no speed completes on its first phase draw, having drawn nothing.
    Layer& layer = MakeBlind({5, 0, 0, 0, 0});
    EXPECT_EQ(2, CompletingDraw(layer, 5));
    layer.A = 0.0;
  }
  {
    // Pattern 6 with no speed runs as with N = 1.
    Layer& layer = MakeBlind({6, 0, 0, 0, 0});
    EXPECT_EQ(69, CompletingDraw(layer, 100));
  }
}

TEST_F(BlindTest, CountOfZeroDrawsTheWholeImageAndNeverCompletes) {
  for (int pattern = 0; pattern <= 4; ++pattern) {
    SCOPED_TRACE(testing::Message() << "pattern " << pattern);
    Layer& layer = MakeBlind({pattern, 0, 0, 40, 1});
    for (int i = 0; i < 50; ++i) ASSERT_EQ(kWhole, DrawAndRecord(layer)) << "draw " << i + 1;
    EXPECT_EQ(HandOverState::None, layer.handOver);
    layer.A = 0.0;
  }
}

TEST_F(BlindTest, UnknownPatternsDrawNothing) {
  for (int pattern : {-1, 7, 1000}) {
    Layer& layer = MakeBlind({pattern, 2, 0, 40, 0});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Draw{}, DrawAndRecord(layer));
    EXPECT_EQ(HandOverState::None, layer.handOver);
    layer.A = 0.0;
  }
}

TEST_F(BlindTest, ALayerThatIsNotDrawnDoesNotAdvance) {
  Layer& layer = MakeBlind({0, 2, 0, 40, 0});
  layer.A = 0.0;
  layer.VA = 0.0;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Draw{}, DrawAndRecord(layer));
  // Once it shows, it starts from its first step; while fading in from 0 it is drawn (clear).
  layer.VA = 0.03;
  Draw first = Strips(0, 80, 1, 40);
  first[0].colour = 0x00FFFFFFu;
  EXPECT_EQ(first, DrawAndRecord(layer));
  layer.A = 1.0;
  EXPECT_EQ(Strips(0, 80, 2, 40), DrawAndRecord(layer));
}

TEST_F(BlindTest, StripSetsAreHeldToTheSixteenCounts) {
  // A script may ask for more sets than the effect keeps counts for: 40 sets of 50-pixel strips
  // act as 16 (16 · 50 = 800), each complete after one strip from the left, after two from the
  // right.
  {
    Layer& layer = MakeBlind({0, 40, 0, 50, 0});
    const std::vector<Draw> draws = Run(layer, 16);
    EXPECT_EQ(Strips(0, 50, 1, 50), draws[0]);
    EXPECT_EQ(Strips(0, 50, 16, 50), draws[15]);
    EXPECT_EQ(HandOverState::Pending, layer.handOver);
    layer.A = 0.0;
  }
  {
    Layer& layer = MakeBlind({1, 40, 0, 50, 0});
    const std::vector<Draw> draws = Run(layer, 2);
    EXPECT_EQ(Strips(800, 50, 1, 50), draws[0]);
    EXPECT_EQ((Draw{Strip(800, 50), Strip(0, 50)}), draws[1]);
    EXPECT_EQ(32, CompletingDraw(layer, 100) + 2);
  }
}

TEST_F(BlindTest, ACompletedEffectDrawnAgainWithoutUpdatesStaysInsideItsTable) {
  // The help screen freezes the screen below it but still draws it: the completed effect is
  // drawn again and again before any hand-over. Its current set then lies past the last set.
  Layer& layer = MakeBlind({0, 16, 0, 50, 3});
  for (int i = 0; i < 16; ++i) DrawAndRecord(layer);
  ASSERT_EQ(HandOverState::Pending, layer.handOver);
  const TransitionState before = layer.transitionState;
  const int delay = layer.blindDelay;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(kWhole, DrawAndRecord(layer));
  EXPECT_EQ(16, layer.transitionState.currentSet);
  EXPECT_EQ(delay, layer.blindDelay);
  EXPECT_TRUE(std::equal(std::begin(before.counts), std::end(before.counts),
                         std::begin(layer.transitionState.counts)));
}

TEST_F(BlindTest, PositionsOutsideTheIntRangeSaturate) {
  // The area origin is a double that a script may set to anything; the strips' source offsets
  // are ints. Nothing lands on the image, and nothing breaks.
  for (double x : {-1e300, -3e9, 3e9, 1e300}) {
    SCOPED_TRACE(x);
    Layer& layer = MakeBlind({0, 2, 0, 40, 0});
    layer.areaX = x;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw{}, DrawAndRecord(layer));
    layer.A = 0.0;
  }
}

}  // namespace
}  // namespace layer_test
