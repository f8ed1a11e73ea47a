// How a text layer cuts its text into characters, and how the group makes text layers and text
// sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text_layer.h"
#include "graphics/text_sprite_layer.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

// The bytes of every character, as unsigned values: lead × 256 + trail, or the single byte.
std::vector<unsigned> Codes(const TextLayer& layer) {
  std::vector<unsigned> codes;
  for (const TextChar& c : layer.chars) {
    const auto first = static_cast<unsigned char>(c.code[0]);
    const auto trail = static_cast<unsigned char>(c.code[1]);
    codes.push_back(trail != 0 ? first * 256u + trail : first);
  }
  return codes;
}

struct WalkCase {
  const char* what;
  std::string text;
  std::vector<unsigned> codes;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

class SetTextWalk : public TextLayerTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SetTextWalk, CutsTheTextIntoCharacters) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  layer->SetText(GetParam().text.c_str());
  EXPECT_EQ(GetParam().codes, Codes(*layer));
  for (const TextChar& c : layer->chars) {
    EXPECT_EQ(0, c.code[2]);
    EXPECT_EQ(0, c.code[3]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SetTextWalk,
    ::testing::Values(
        WalkCase{"empty", "", {}},
        WalkCase{"three_kana", "あいう", {0x82A0, 0x82A2, 0x82A4}},
        WalkCase{"ascii_and_newlines", "ab\n\nc", {'a', 'b', '\n', '\n', 'c'}},
        WalkCase{"mixed", "A漢\nｱ", {'A', 0x8ABF, '\n', 0xB1}},
        // The lead ranges end at 0x9F and 0xFC: 0x80, 0xA0, 0xFD and 0xFE stand alone.
        WalkCase{"lead_range_edges", "\x81\x40\x9F\xFC\xE0\x40\xFC\xFC",
                 {0x8140, 0x9FFC, 0xE040, 0xFCFC}},
        WalkCase{"not_lead_bytes", "\x80\xA0\xDF\xFD\xFE", {0x80, 0xA0, 0xDF, 0xFD, 0xFE}},
        // A lead byte just before the terminator has no trail: it is the last character.
        WalkCase{"lone_lead_at_the_end", "A\x82", {'A', 0x82}},
        WalkCase{"only_a_lone_lead", "\xE0", {0xE0}}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.what); });

TEST_F(TextLayerTest, SetTextReplacesTheCharactersWithResetOnesAndLeavesTheGlyphs) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  KeyframeList& type = NewMotion();
  Key(type, 0, "A", 1.0);
  layer->SetText("あいう");
  layer->StartTextMotion(&type, 0);
  layer->glyphs->Fill(0xFF123456);

  layer->SetText("x");
  ASSERT_EQ(1u, layer->chars.size());
  const TextChar& c = layer->chars[0];
  EXPECT_EQ(nullptr, c.keyframeList);
  EXPECT_EQ(1, c.END);
  EXPECT_EQ(0.0, c.A);
  EXPECT_EQ(1.0, c.W);
  EXPECT_TRUE(layer->IsFinished());
  EXPECT_EQ(0xFF123456u, Texel(*layer->glyphs, 0, 0));

  layer->SetText(nullptr);
  EXPECT_TRUE(layer->chars.empty());
}

TEST_F(TextLayerTest, SetTextStartsTheLayersOwnMotionOnEveryCharacter) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  KeyframeList& shown = NewMotion();
  Key(shown, 0, "A", 1.0);
  layer->StartMotion(&shown);
  layer->SetText("あいう");
  ASSERT_EQ(3u, layer->chars.size());
  for (const TextChar& c : layer->chars) {
    EXPECT_EQ(&shown, c.keyframeList);
    EXPECT_EQ(0, c.END);
    EXPECT_EQ(0, c.frame);
  }
}

TEST_F(TextLayerTest, TheGroupMakesTextLayersAndSpritesInTurn) {
  Layer* image = group->CreateLayer("lay_bg", 0, 0);
  TextLayer* message = group->CreateTextLayer("lay_msg", 12, 34, 800, 200);
  TextSpriteLayer* sprite = group->CreateTextSprite("SamTxt", 256, 32);
  TextLayer* whole = group->CreateTextLayer(std::string(80, 'n').c_str(), 0, 0, 0, 200);

  EXPECT_EQ(0, image->id);
  EXPECT_EQ(1, message->id);
  EXPECT_EQ(2, sprite->id);
  EXPECT_EQ(3, whole->id);
  EXPECT_EQ(4, group->nextId);
  ASSERT_EQ(4u, group->layers.size());
  EXPECT_EQ(message, group->layers[1]);
  EXPECT_EQ(sprite, group->layers[2]);
  EXPECT_EQ(1, group->FindLayerByName("lay_msg"));
  EXPECT_EQ(2, group->FindLayerByName("SamTxt"));

  EXPECT_EQ(LayerKind::Text, message->kind);
  EXPECT_EQ(LayerKind::TextSprite, sprite->kind);
  // The message layer's own image is screen-sized; its glyphs have the size asked for, or the
  // screen's when either side is 0.
  EXPECT_EQ(800, message->texture->imageWidth);
  EXPECT_EQ(600, message->texture->imageHeight);
  EXPECT_EQ(800, message->glyphs->imageWidth);
  EXPECT_EQ(200, message->glyphs->imageHeight);
  EXPECT_EQ(800, whole->glyphs->imageWidth);
  EXPECT_EQ(600, whole->glyphs->imageHeight);
  EXPECT_EQ(12, message->originX);
  EXPECT_EQ(34, message->originY);
  EXPECT_TRUE(message->chars.empty());
  EXPECT_EQ(256, sprite->texture->imageWidth);
  EXPECT_EQ(32, sprite->areaHeight);
  EXPECT_EQ(std::string(63, 'n'), whole->name);
}

}  // namespace
}  // namespace text_layer_test
