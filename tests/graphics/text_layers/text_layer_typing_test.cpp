// A text motion types a message out: each character starts its motion a fixed number of frames
// after the one before it, and the layer is finished only when the last character is.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/text_layer.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

struct DelayCase {
  const char* what;
  int delay;              // passed to StartTextMotion
  int listDelayBefore;
  std::vector<int> frames;  // of the five characters afterwards
  int listDelayAfter;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.what; }

class StartTextMotionDelay : public TextLayerTest,
                             public ::testing::WithParamInterface<DelayCase> {};

TEST_P(StartTextMotionDelay, StaggersTheCharacters) {
  const DelayCase& c = GetParam();
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  layer->SetText("あいうえお");
  KeyframeList& type = NewMotion();
  Key(type, 0, "A", 1.0);
  type.charDelay = c.listDelayBefore;
  layer->StartTextMotion(&type, c.delay);
  std::vector<int> frames;
  for (const TextChar& ch : layer->chars) {
    frames.push_back(ch.frame);
    EXPECT_EQ(&type, ch.keyframeList);
    EXPECT_EQ(0, ch.END);
  }
  EXPECT_EQ(c.frames, frames);
  EXPECT_EQ(c.listDelayAfter, type.charDelay);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, StartTextMotionDelay,
    ::testing::Values(
        DelayCase{"three", 3, 0, {0, -3, -6, -9, -12}, 3},
        // A negative delay starts all at once for this call; the list keeps its own delay.
        DelayCase{"at_once", -1, 7, {0, 0, 0, 0, 0}, 7},
        DelayCase{"zero", 0, 5, {0, 0, 0, 0, 0}, 0},
        // Frames far beyond the int range stop at its end instead of wrapping round.
        DelayCase{"huge", INT_MAX, 0, {0, -INT_MAX, INT_MIN, INT_MIN, INT_MIN}, INT_MAX}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.what); });

TEST_F(TextLayerTest, WithADelayOfTwoCharacterIStartsItsMotionTwoIUpdatesLate) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  layer->SetText("あいう\nえ");
  const int count = static_cast<int>(layer->chars.size());
  ASSERT_EQ(5, count);
  // Frame 0 shows the character, frame 1 ends its motion.
  KeyframeList& type = NewMotion();
  Key(type, 0, "A", 1.0);
  Key(type, 1, "END", 0.0);
  layer->StartTextMotion(&type, 2);
  for (int i = 0; i < count; ++i) EXPECT_EQ(-2 * i, layer->chars[i].frame) << i;

  // Character i applies its frame 0 in update 2i + 1 and its END in update 2i + 2; the layer's
  // own END (1, it has no motion) does not make it finished before its last character.
  ASSERT_EQ(1, layer->END);
  for (int update = 1; update <= 2 * count + 2; ++update) {
    group->Update();
    for (int i = 0; i < count; ++i) {
      const TextChar& c = layer->chars[i];
      EXPECT_EQ(update >= 2 * i + 1 ? 1.0 : 0.0, c.A) << "character " << i << ", update " << update;
      EXPECT_EQ(update >= 2 * i + 2 ? 1 : 0, c.END) << "character " << i << ", update " << update;
    }
    EXPECT_EQ(update >= 2 * (count - 1) + 2, layer->IsFinished()) << "update " << update;
  }
}

TEST_F(TextLayerTest, AllCharactersDoneDoesNotFinishALayerWhoseOwnMotionRuns) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  KeyframeList& endless = NewMotion();
  Key(endless, 0, "A", 1.0);
  KeyframeList& type = NewMotion();
  Key(type, 0, "END", 0.0);
  layer->StartMotion(&endless);
  layer->SetText("ab");
  layer->StartTextMotion(&type, 0);
  for (int i = 0; i < 3; ++i) group->Update();
  ASSERT_EQ(1, layer->chars[0].END);
  ASSERT_EQ(1, layer->chars[1].END);
  EXPECT_EQ(0, layer->END);
  EXPECT_FALSE(layer->IsFinished());
}

TEST_F(TextLayerTest, AnEmptyTextIsFinishedAsSoonAsTheLayerIs) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  KeyframeList& type = NewMotion();
  Key(type, 0, "END", 0.0);
  layer->SetText("");
  layer->StartTextMotion(&type, 2);
  EXPECT_TRUE(layer->IsFinished());
  layer->StartTextMotion(nullptr, 2);  // no motion to start: nothing happens
  EXPECT_EQ(2, type.charDelay);
}

}  // namespace
}  // namespace text_layer_test
