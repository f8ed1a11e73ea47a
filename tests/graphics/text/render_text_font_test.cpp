// Text rendered with the installed IPA faces.
#include <algorithm>
#include <cstring>

#include "graphics/system_fonts.h"
#include "text_texture_fixture.h"

namespace {

class RenderTextFontTest : public TextTextureTest {};

HFONT Gothic(int height, int width = 0) {
  return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     "ＭＳ ゴシック");
}

TEST_F(RenderTextFontTest, AKanaFillsItsBoxWithAntiAliasedWhite) {
  TiledTexture* texture = NewTexture(kScreenWidth, kScreenHeight, 0xFF123456);
  HFONT font = Gothic(21);
  SIZE extent{};
  EXPECT_NE(0, texture->RenderText("あ", 0, 0, 0xFFFFFFFF, font, Alignment::Start,
                                   Alignment::Start, &extent, 0, 0));
  EXPECT_EQ(20, extent.cx);
  EXPECT_EQ(21, extent.cy);
  uint32_t highest = 0;
  int solid = 0, edge = 0;
  for (uint32_t texel : Texels(texture, 0, 0, extent.cx, extent.cy)) {
    const uint32_t alpha = texel >> 24;
    highest = std::max(highest, alpha);
    if (alpha == 251) ++solid;
    if (alpha > 0 && alpha < 251) ++edge;
    if (alpha > 0) {
      EXPECT_EQ(0xFFFFFFu, texel & 0xFFFFFF);
    }
  }
  EXPECT_EQ(251u, highest);
  EXPECT_GT(solid, 10);
  EXPECT_GT(edge, solid / 2) << "the edges are not anti-aliased";
  // What lay in the box before is gone, also where the glyph is transparent.
  EXPECT_EQ(0u, Texel(texture, 0, 0));
  EXPECT_EQ(0xFF123456u, Texel(texture, extent.cx, 0));
  DeleteObject(font);
}

TEST_F(RenderTextFontTest, WithoutAFontTheContextsDefaultFaceDraws) {
  TiledTexture* texture = NewTexture(kScreenWidth, kScreenHeight, 0);
  SIZE extent{};
  texture->RenderText("あ", 0, 0, 0xFFFFFFFF, nullptr, Alignment::Start, Alignment::Start,
                      &extent, 0, 0);
  EXPECT_GT(extent.cx, 0);
  const std::vector<uint32_t> texels = Texels(texture, 0, 0, extent.cx, extent.cy);
  EXPECT_TRUE(std::any_of(texels.begin(), texels.end(), [](uint32_t t) { return t >> 24 == 251; }));
}

TEST_F(RenderTextFontTest, AThreeLineMessageInTheMessageFont) {
  // The message font (height 29, width 14): lines of 28 pixels a character, 29 apart.
  TiledTexture* texture = NewTexture(kScreenWidth, kScreenHeight, 0);
  HFONT font = Gothic(29, 14);
  const char* message =
      "吾輩は猫である。名前はまだ無い。\n"
      "どこで生れたかとんと見当がつかぬ。\n"
      "何でも薄暗いじめじめした所で、ニャーニャー泣いていた事だけは記憶している。";
  SIZE extent{};
  texture->RenderText(message, 0, 0, 0xFFFFFF99, font, Alignment::Start, Alignment::Start,
                      &extent, 760, 29);
  EXPECT_EQ(29, extent.cy);
  SavePng(texture, 800, 3 * 29);
  // Each line has ink; the gap below the third is clear.
  for (int line = 0; line < 3; ++line) {
    const std::vector<uint32_t> texels = Texels(texture, 0, line * 29, 400, 29);
    EXPECT_TRUE(std::any_of(texels.begin(), texels.end(), [](uint32_t t) { return t != 0; }))
        << "line " << line;
  }
  // The second line's last character (ぬ, the 16th) and its full stop end at 17 × 28 pixels.
  const std::vector<uint32_t> pastSecondLine = Texels(texture, 17 * 28, 29 + 2, 100, 25);
  EXPECT_TRUE(std::all_of(pastSecondLine.begin(), pastSecondLine.end(),
                          [](uint32_t t) { return t == 0; }));
  DeleteObject(font);
}

}  // namespace
