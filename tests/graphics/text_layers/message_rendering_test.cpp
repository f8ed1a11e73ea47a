// A Japanese message in the message font of the installed IPA faces: its glyph texture against a
// reviewed picture, and the message typed out on the reference device character by character,
// every frame written under TEST_BINARY_DIR/frames for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/system_fonts.h"
#include "graphics/text_layer.h"
#include "support/image_files.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

constexpr char kMessage[] = "こんにちは、世界。\nテキストの表示テスト";
constexpr int kFullWidth = 28;  // a full-width character of the message font
constexpr int kLineHeight = 29;
constexpr int kOriginX = 40;
constexpr int kOriginY = 450;

// The part of the glyph texture the reviewed picture holds.
constexpr int kGlyphsWidth = 320;
constexpr int kGlyphsHeight = 64;

// Texels shown over black (straight alpha), as opaque 0x00RRGGBB.
uint32_t OverBlack(uint32_t texel) {
  const uint32_t alpha = texel >> 24;
  uint32_t shown = 0;
  for (int shift : {16, 8, 0}) shown |= (((texel >> shift) & 0xFF) * alpha / 255) << shift;
  return shown;
}

class MessageTest : public TextLayerTest {
 protected:
  // The message layer as the message commands set it up: the text, a text motion in the message
  // font with a delay of 2 frames, the glyphs in white.
  TextLayer* TypedMessage(KeyframeList& type) {
    HFONT font = CreateMessageFont("ＭＳ ゴシック");
    EXPECT_NE(nullptr, font);
    fonts.push_back(font);
    type.SetFont(font);
    TextLayer* layer = group->CreateTextLayer("lay_msg", kOriginX, kOriginY, 800, 200);
    layer->SetText(kMessage);
    layer->StartTextMotion(&type, 2);
    layer->RenderGlyphs(0xFFFFFFFF);
    return layer;
  }
};

TEST_F(MessageTest, TheGlyphTextureMatchesTheReviewedPicture) {
  KeyframeList& type = NewMotion();
  Key(type, 0, "END", 0.0);
  TextLayer* layer = TypedMessage(type);

  // Full-width characters 28 apart; the second line one cell plus 5 pixels down.
  ASSERT_EQ(20u, layer->chars.size());
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(kFullWidth * i, layer->chars[i].glyphX) << i;
    EXPECT_EQ(0, layer->chars[i].glyphY) << i;
    EXPECT_EQ(kFullWidth, layer->chars[i].glyphWidth) << i;
    EXPECT_EQ(kLineHeight, layer->chars[i].glyphHeight) << i;
  }
  for (int i = 10; i < 20; ++i) {
    EXPECT_EQ(kFullWidth * (i - 10), layer->chars[i].glyphX) << i;
    EXPECT_EQ(kLineHeight + 5, layer->chars[i].glyphY) << i;
  }

  std::vector<uint32_t> shown;
  for (int y = 0; y < kGlyphsHeight; ++y)
    for (int x = 0; x < kGlyphsWidth; ++x) shown.push_back(OverBlack(Texel(*layer->glyphs, x, y)));
  const std::filesystem::path frames = std::filesystem::path(TEST_BINARY_DIR) / "frames";
  std::filesystem::create_directories(frames);
  const std::string written = (frames / "MessageTest.message_glyphs.png").string();
  ASSERT_TRUE(test_images::WriteArgbPng(written, kGlyphsWidth, kGlyphsHeight, shown.data(),
                                        kGlyphsWidth * 4));

  const std::filesystem::path golden =
      std::filesystem::path(TEST_SOURCE_DIR) / "graphics/text_layers/golden/message_glyphs.png";
  if (!std::filesystem::exists(golden)) {
    std::filesystem::copy_file(written, golden);
    FAIL() << "no reviewed picture yet: wrote " << golden.string()
           << "; look at it, and keep it once it is right";
  }
  const std::vector<uint32_t> expected =
      ReadPngFrame(device, golden.string(), kGlyphsWidth, kGlyphsHeight);
  ASSERT_EQ(shown.size(), expected.size()) << golden.string() << " cannot be read";
  // Another FreeType release may round the anti-aliased edges a little differently; the shapes
  // and places must not change.
  constexpr int kTolerance = 8;
  int wrong = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (ChannelDistance(shown[i], expected[i]) > kTolerance && ++wrong <= 10) {
      ADD_FAILURE() << "texel (" << i % kGlyphsWidth << ", " << i / kGlyphsWidth << "): 0x"
                    << std::hex << shown[i] << ", reviewed 0x" << expected[i];
    }
  }
  EXPECT_EQ(0, wrong) << "differs from " << golden.string() << "; the texture is " << written;
}

// Ink of a character's cell on screen: the brightest pixel and the number of pixels that are
// neither black nor the brightest levels.
struct Ink {
  int highest = 0;
  int partial = 0;
};

Ink InkOf(const std::vector<uint32_t>& frame, const TextChar& c) {
  Ink ink;
  for (int y = kOriginY + c.glyphY; y < kOriginY + c.glyphY + c.glyphHeight; ++y) {
    for (int x = kOriginX + c.glyphX; x < kOriginX + c.glyphX + c.glyphWidth; ++x) {
      const int grey = static_cast<int>(frame[static_cast<size_t>(y) * kWidth + x] & 0xFF);
      ink.highest = std::max(ink.highest, grey);
      if (grey > 0 && grey < 200) ++ink.partial;
    }
  }
  return ink;
}

TEST_F(MessageTest, AMessageTypesItselfOutCharacterByCharacter) {
  // Each character fades in over four updates (A rises by 0.25 until it settles at 1), then ends.
  KeyframeList& type = NewMotion();
  Key(type, 0, "A", 0.0);
  Key(type, 0, "VA", 0.25);
  Key(type, 1, "END", 0.0);
  KeyframeList& show = NewMotion();
  Key(show, 0, "A", 1.0);
  Key(show, 1, "END", 0.0);
  TextLayer* layer = TypedMessage(type);
  layer->StartMotion(&show);
  const int count = static_cast<int>(layer->chars.size());

  std::vector<uint32_t> frame;
  int update = 0;
  const auto step = [&] {
    group->Update();
    ++update;
    RenderGroup();
    frame = ReadFrame();
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%03d", update);
    SaveFrame(frame, suffix);
  };

  // Character i starts in update 2i + 1: after update 9 the first five characters have ink and
  // the fifth is still faint; the rest of the message is not there yet.
  while (update < 9) step();
  EXPECT_FALSE(layer->IsFinished());
  for (int i = 0; i < count; ++i) {
    if (layer->chars[i].IsNewline()) continue;
    const Ink ink = InkOf(frame, layer->chars[i]);
    if (i < 4) EXPECT_GE(ink.highest, 120) << "character " << i;
    else if (i == 4) EXPECT_TRUE(ink.highest > 0 && ink.highest < 100) << ink.highest;
    else EXPECT_EQ(0, ink.highest) << "character " << i;
  }

  while (!layer->IsFinished() && update < 100) step();
  // The last character starts in update 39, is opaque after four updates and ends in the fifth.
  EXPECT_EQ(2 * (count - 1) + 5, update);
  for (int i = 0; i < count; ++i) {
    if (layer->chars[i].IsNewline()) continue;
    const Ink ink = InkOf(frame, layer->chars[i]);
    EXPECT_GE(ink.highest, 245) << "character " << i;
    EXPECT_GT(ink.partial, 8) << "character " << i << " is not anti-aliased";
  }
}

}  // namespace
}  // namespace text_layer_test
