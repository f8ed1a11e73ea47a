// Rendering a message's characters into the glyph texture: side by side on a line, each newline
// one cell height plus a gap of 5 pixels lower, every character's rectangle its own box.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/text_layer.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};

void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

std::vector<Rect> GlyphRects(const TextLayer& layer) {
  std::vector<Rect> rects;
  for (const TextChar& c : layer.chars) rects.push_back({c.glyphX, c.glyphY, c.glyphWidth, c.glyphHeight});
  return rects;
}

class RenderGlyphsTest : public TextLayerTest {
 protected:
  // A message layer whose text motion renders in the test font.
  TextLayer* MessageLayer(const char* text, int glyphWidth = 800, int glyphHeight = 200) {
    TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, glyphWidth, glyphHeight);
    fonts.push_back(CreateTestFont());
    type.SetFont(fonts.back());
    Key(type, 0, "A", 1.0);
    layer->SetText(text);
    layer->StartTextMotion(&type, 2);
    return layer;
  }

  KeyframeList& type = NewMotion();
};

TEST_F(RenderGlyphsTest, CharactersSitSideBySideAndEachNewlineStartsALineFiveBelowTheCell) {
  TextLayer* layer = MessageLayer("A\x82\xA0\nAA\n\nA");
  layer->RenderGlyphs(0xFFFFFFFF);
  constexpr int h = kCellHeight;
  constexpr int line2 = h + 5;
  constexpr int line3 = line2 + h + 5;
  constexpr int line4 = line3 + h + 5;
  const std::vector<Rect> expected = {
      {0, 0, kAdvanceA, h},
      {kAdvanceA, 0, kAdvanceHiragana, h},
      {kAdvanceA + kAdvanceHiragana, 0, kAdvanceNewline, h},
      {0, line2, kAdvanceA, h},
      {kAdvanceA, line2, kAdvanceA, h},
      {2 * kAdvanceA, line2, kAdvanceNewline, h},
      {0, line3, kAdvanceNewline, h},  // the empty line holds only its newline
      {0, line4, kAdvanceA, h},
  };
  EXPECT_EQ(expected, GlyphRects(*layer));
}

TEST_F(RenderGlyphsTest, GlyphsLandInTheirRectanglesInTheColourAndTheRestIsCleared) {
  TextLayer* layer = MessageLayer("A\nA");
  layer->glyphs->Fill(0xFF123456);
  layer->RenderGlyphs(0xFFFFFF99);
  // The bitmap of "A" lies 1 pixel right of the pen and ascent − 10 = 2 pixels below the top;
  // its first pixel has level 32 (alpha 32 × 255 / 65 = 125), the others 64 (251).
  const TextChar& second = layer->chars[2];
  ASSERT_EQ(kCellHeight + 5, second.glyphY);
  for (const TextChar* c : {&layer->chars[0], &layer->chars[2]}) {
    const int x = c->glyphX + 1;
    const int y = c->glyphY + 2;
    EXPECT_EQ(0x7DFFFF99u, Texel(*layer->glyphs, x, y));
    EXPECT_EQ(0xFBFFFF99u, Texel(*layer->glyphs, x + 1, y));
    EXPECT_EQ(0xFBFFFF99u, Texel(*layer->glyphs, x + 2, y + 4));
    EXPECT_EQ(0u, Texel(*layer->glyphs, x + 3, y));
    EXPECT_EQ(0u, Texel(*layer->glyphs, x, y - 1));
  }
  // Everything outside the characters' boxes was cleared first, the gap between the lines too.
  EXPECT_EQ(0u, Texel(*layer->glyphs, 5, kCellHeight + 2));
  EXPECT_EQ(0u, Texel(*layer->glyphs, 799, 199));
  EXPECT_EQ(0u, Texel(*layer->glyphs, 300, 10));
}

TEST_F(RenderGlyphsTest, RenderingAgainGivesTheSameRectanglesFromThePenStart) {
  TextLayer* layer = MessageLayer("AA\nA");
  layer->RenderGlyphs(0xFFFFFFFF);
  const std::vector<Rect> first = GlyphRects(*layer);
  layer->RenderGlyphs(0xFFFFFF99);
  EXPECT_EQ(first, GlyphRects(*layer));
  EXPECT_EQ(0xFBFFFF99u, Texel(*layer->glyphs, 2, 3));
}

TEST_F(TextLayerTest, CharactersWithoutATextMotionRenderInTheDefaultFace) {
  TextLayer* layer = group->CreateTextLayer("lay_msg", 0, 0, 800, 200);
  layer->SetText("あ");
  layer->RenderGlyphs(0xFFFFFFFF);
  const TextChar& c = layer->chars[0];
  EXPECT_GT(c.glyphWidth, 0);
  EXPECT_GT(c.glyphHeight, 0);
  bool inked = false;
  for (int y = 0; y < c.glyphHeight && !inked; ++y)
    for (int x = 0; x < c.glyphWidth && !inked; ++x) inked = Texel(*layer->glyphs, x, y) >> 24 != 0;
  EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace text_layer_test
