// Text sprites: a line of text rendered into the top-left of the sprite's own image, drawn like
// any image layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/system_fonts.h"
#include "graphics/text_sprite_layer.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

constexpr uint32_t kBefore = 0xFF123456u;

struct BoxCase {
  const char* what;
  int boxWidth, boxHeight;
  int replacedWidth, replacedHeight;  // the part of the image that is replaced
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.what; }

class DrawTextBox : public TextLayerTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(DrawTextBox, ReplacesOnlyTheBoxAtTheTopLeft) {
  const BoxCase& b = GetParam();
  TextSpriteLayer* sprite = group->CreateTextSprite("spr_line", 512, 64);
  sprite->texture->Fill(kBefore);
  fonts.push_back(CreateTestFont());
  sprite->DrawText("AA", fonts.back(), b.boxWidth, b.boxHeight, 0xFFFFFFFF);

  // The glyphs at the top-left, transparent black around them within the box.
  EXPECT_EQ(0xFBFFFFFFu, Texel(*sprite->texture, 2, 3));
  EXPECT_EQ(0xFBFFFFFFu, Texel(*sprite->texture, kAdvanceA + 2, 3));
  EXPECT_EQ(0u, Texel(*sprite->texture, 0, 0));
  EXPECT_EQ(0u, Texel(*sprite->texture, b.replacedWidth - 1, b.replacedHeight - 1));
  EXPECT_EQ(kBefore, Texel(*sprite->texture, b.replacedWidth, 0));
  EXPECT_EQ(kBefore, Texel(*sprite->texture, 0, b.replacedHeight));
  EXPECT_EQ(kBefore, Texel(*sprite->texture, 511, 63));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, DrawTextBox,
    ::testing::Values(BoxCase{"the_texts_extent", 0, 0, 2 * kAdvanceA, kCellHeight},
                      BoxCase{"a_given_box", 100, 20, 100, 20},
                      BoxCase{"a_box_with_no_height", 100, 0, 2 * kAdvanceA, kCellHeight}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.what); });

TEST_F(TextLayerTest, TheSampleTextShowsWhereTheSpriteIs) {
  HFONT font = CreateSampleFont("ＭＳ ゴシック");
  ASSERT_NE(nullptr, font);
  fonts.push_back(font);
  TextSpriteLayer* sprite = group->CreateTextSprite("SamTxt", 256, 32);
  sprite->DrawText("サンプルテキスト", font, 256, 32, 0xFFFFFFFF);
  sprite->X = 77;
  sprite->Y = 394;
  sprite->A = 1.0;
  group->Update();
  RenderGroup();
  const std::vector<uint32_t> frame = ReadFrame();
  ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, frame.size());
  SaveFrame(frame, "");

  int inside = 0, partial = 0, outside = 0, coloured = 0, highest = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = frame[static_cast<size_t>(y) * kWidth + x];
      const int grey = static_cast<int>(pixel & 0xFF);
      // White text on black: the three channels stay equal.
      if (grey != static_cast<int>((pixel >> 8) & 0xFF)) ++coloured;
      if (grey == 0) continue;
      if (x < 77 || x >= 77 + 256 || y < 394 || y >= 394 + 32) ++outside;
      else ++inside;
      if (grey < 200) ++partial;
      highest = std::max(highest, grey);
    }
  }
  EXPECT_EQ(0, outside);
  EXPECT_EQ(0, coloured);
  EXPECT_GT(inside, 8 * 100);  // eight characters with plenty of ink each
  EXPECT_GE(highest, 250);
  EXPECT_GT(partial, inside / 4) << "the edges are not anti-aliased";
}

}  // namespace
}  // namespace text_layer_test
