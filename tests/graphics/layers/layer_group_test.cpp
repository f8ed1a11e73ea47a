// Layer groups: finding layers, which layers are drawn, and the hand-over at the end of a
// transition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "layer_test_support.h"

namespace layer_test {
namespace {

using GroupTest = LayerGroupTest;

// An id is the layer's place in creation order, counted from 0, and the lookup returns that id,
// not a pointer. A miss gives -1, which can't be confused with the first layer's id 0.
TEST_F(GroupTest, LayersAreFoundByTheirExactNameInCreationOrder) {
  Layer* a = group->CreateLayer("a", 16, 16);
  Layer* b = group->CreateLayer("b", 16, 16);
  // A name may repeat: this layer gets its own id 2, but a search for "a" still stops at id 0, so
  // the later namesake can't be reached by name.
  Layer* a2 = group->CreateLayer("a", 16, 16);
  EXPECT_EQ(0, a->id);
  EXPECT_EQ(1, b->id);
  EXPECT_EQ(2, a2->id);
  EXPECT_EQ(3, group->nextId);
  EXPECT_EQ(LayerKind::Image, a2->kind);
  EXPECT_EQ(0, group->FindLayerByName("a"));
  EXPECT_EQ(1, group->FindLayerByName("b"));
  // Case, an empty name and a trailing space all count as differences; nothing is trimmed or
  // folded.
  for (const char* missing : {"c", "A", "", "a "}) EXPECT_EQ(-1, group->FindLayerByName(missing));
  EXPECT_EQ(-1, group->FindLayerByName(nullptr));
}

// A layer is skipped only when A and VA are both zero, whatever `instant` says. The alpha byte is
// A · 255 cut down to an integer: 0.5 gives 127.5 and so 0x7F, 0.4 gives 102, 0x66.
TEST_F(GroupTest, OnlyLayersWithAlphaOrAlphaVelocityAreDrawnInCreationOrder) {
  const struct {
    double a, va;
    int instant;
    bool drawn;
    D3DCOLOR colour;
  } cases[] = {
      {0.0, 0.0, 0, false, 0},
      {0.0, 0.03, 0, true, 0x00FFFFFFu},   // about to fade in: drawn, transparent
      {0.0, -0.03, 0, true, 0x00FFFFFFu},
      {0.5, 0.0, 0, true, 0x7FFFFFFFu},
      {0.4, 0.0, 1, true, 0x66FFFFFFu},    // applied instantly: drawn as it stands
      {0.0, -0.03, 1, true, 0x00FFFFFFu},  // faded out instantly: drawn, transparent
      {0.0, 0.0, 1, false, 0},
  };
  std::vector<Layer*> layers;
  for (const auto& c : cases) {
    // The layers share one name, so the first tile of each texture is what tells them apart in the
    // draw log.
    Layer* layer = group->CreateLayer("lay", 256, 256);
    layer->A = c.a;
    layer->VA = c.va;
    layer->instant = c.instant;
    layers.push_back(layer);
  }
  platform::testing::RecordDraws(true);
  // Drops whatever was logged earlier, so that the records taken after the draw belong to this
  // draw alone.
  platform::testing::TakeDrawRecords();
  group->Draw();
  const auto records = platform::testing::TakeDrawRecords();
  std::vector<IDirect3DBaseTexture8*> expected, drawn;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (cases[i].drawn) expected.push_back(layers[i]->texture->tiles[0]);
  }
  for (const auto& record : records) drawn.push_back(record.texture);
  // Comparing the whole lists checks the choice of layers, their order and that each drawn layer
  // leaves exactly one record.
  EXPECT_EQ(expected, drawn);
  // Skipped cases leave no record, so the records need an index of their own beside the case
  // index.
  size_t next = 0;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!cases[i].drawn) continue;
    ASSERT_LT(next, records.size());
    EXPECT_EQ(cases[i].colour, records[next++].vertices[0].diffuse) << "case " << i;
  }
  EXPECT_EQ(0.4, layers[4]->A);  // drawing leaves the instant layer's A alone
}

// Two full-size layers run the same motion, and the source is set to pass its image to the target
// by Cross. Tests that need another transition overwrite these settings.
class HandOverTest : public LayerFilesTest {
 protected:
  void SetUp() override {
    LayerFilesTest::SetUp();
    WriteImage("data/ev/old.png", SolidPng(800, 600, 0xFF0000FFu));
    WriteImage("data/ev/new.png", SolidPng(800, 600, 0xFFFFFF00u));
    WriteImage(kEmptyImageFile, SolidPng(8, 8, 0x00000000u));
    target = group->CreateLayer("lay_bg", 0, 0);
    source = group->CreateLayer("lay_new", 0, 0);
    target->LoadImage("data/ev/old.png");
    source->LoadImage("data/ev/new.png");
    // A fade-in: invisible at frame 0, A up by 0.5 an update from frame 1, END at frame 2. In
    // step time it reaches END on the fourth update.
    Motion& fade = NewMotion();
    // These zeros matter again after the hand-over: the restarted motion puts A and VA back to 0,
    // which keeps the emptied source from being drawn.
    Key(fade, 0, "A", 0.0);
    Key(fade, 0, "VA", 0.0);
    Key(fade, 1, "VA", 0.5);
    Key(fade, 2, "END", 0.0);
    target->StartMotion(&fade.keyframeList);
    source->StartMotion(&fade.keyframeList);
    source->transition = TransitionKind::Cross;
    source->transitionTarget = target->id;
  }

  Layer* target = nullptr;
  Layer* source = nullptr;
};

TEST_F(HandOverTest, CrossPassesTheImageOnTheUpdateAfterEnd) {
  for (int i = 0; i < 4; ++i) group->Update();
  ASSERT_EQ(1, source->END);  // END was applied in this update ...
  EXPECT_STREQ("data/ev/old.png", target->imageFile);  // ... and nothing has passed yet
  EXPECT_EQ(TransitionKind::Cross, source->transition);

  group->Update();
  EXPECT_STREQ("data/ev/new.png", target->imageFile);
  EXPECT_EQ(0xFFFFFF00u, Texel(*target, 400, 300));
  EXPECT_STREQ(kEmptyImageFile, source->imageFile);
  EXPECT_EQ(0u, Texel(*source, 400, 300));
  EXPECT_EQ(TransitionKind::None, source->transition);
  EXPECT_EQ(HandOverState::Done, source->handOver);
  // The motion restarted: invisible and not drawn.
  EXPECT_EQ(0, source->END);
  EXPECT_EQ(0.0, source->A);
  EXPECT_EQ(0.0, source->VA);
  platform::testing::RecordDraws(true);
  platform::testing::TakeDrawRecords();
  group->Draw();
  for (const auto& record : platform::testing::TakeDrawRecords()) {
    // An 800 × 600 image spans several tiles, so each of them has to be absent from the log.
    for (int i = 0; i < source->texture->tilesAcross * source->texture->tilesDown; ++i)
      EXPECT_NE(static_cast<IDirect3DBaseTexture8*>(source->texture->tiles[i]), record.texture);
  }
  // Once passed, it does not pass again.
  target->LoadImage("data/ev/old.png");
  // Six updates are enough for the restarted motion to reach END again (four) and for the update
  // after it, where a second hand-over would show.
  for (int i = 0; i < 6; ++i) group->Update();
  EXPECT_STREQ("data/ev/old.png", target->imageFile);
}

TEST_F(HandOverTest, AMissingTargetReceivesNothing) {
  // The two layers have ids 0 and 1, so 2 is the first id not in use. The source gives up its
  // image even though nobody receives it.
  for (int32_t missing : {-1, 2, 1000}) {
    SCOPED_TRACE(missing);
    // Each pass leaves the source empty and its hand-over Done, so images, transition and state
    // are set up afresh.
    target->LoadImage("data/ev/old.png");
    source->LoadImage("data/ev/new.png");
    source->transition = TransitionKind::Cross;
    source->transitionTarget = missing;
    source->handOver = HandOverState::Pending;
    group->Update();
    EXPECT_STREQ("data/ev/old.png", target->imageFile);
    EXPECT_EQ(0xFF0000FFu, Texel(*target, 400, 300));
    EXPECT_STREQ(kEmptyImageFile, source->imageFile);
    EXPECT_EQ(HandOverState::Done, source->handOver);
  }
}

TEST_F(HandOverTest, BlindPassesTheImageOnTheUpdateAfterItCompletes) {
  // Pattern 5 without speed completes on its second draw; the motion is far from END.
  Motion& hold = NewMotion();
  Key(hold, 0, "A", 1.0);
  // With END this far off, only the effect itself can bring about the hand-over.
  Key(hold, 1000, "END", 0.0);
  source->StartMotion(&hold.keyframeList);
  source->transition = TransitionKind::Blind;
  source->blindPattern = 5;
  source->blindCount = 0;
  source->ClearTransitionState();
  group->Update();
  // Drawing advances the Blind and marks the hand-over pending; the next update carries it out.
  // Both calls are needed, in this order.
  group->Draw();
  group->Update();
  group->Draw();
  ASSERT_EQ(HandOverState::Pending, source->handOver);
  EXPECT_STREQ("data/ev/old.png", target->imageFile);
  group->Update();
  EXPECT_STREQ("data/ev/new.png", target->imageFile);
  EXPECT_EQ(HandOverState::Done, source->handOver);
}

TEST_F(HandOverTest, ABlindWithoutEffectWaitsForTheMotionsEnd) {
  source->transition = TransitionKind::Blind;
  source->blindPattern = 0;
  // With a count of 0 the strips never complete however often the layer is drawn, so END, reached
  // on the fourth update, is what triggers the passing on the fifth.
  source->blindCount = 0;
  source->ClearTransitionState();
  for (int i = 0; i < 4; ++i) {
    group->Update();
    group->Draw();
  }
  EXPECT_STREQ("data/ev/old.png", target->imageFile);
  group->Update();
  EXPECT_STREQ("data/ev/new.png", target->imageFile);
}

}  // namespace
}  // namespace layer_test
