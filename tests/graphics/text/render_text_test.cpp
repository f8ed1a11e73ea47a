// Shift-JIS text rendered into a tiled texture, against a font of hand-made glyph bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/testing/gdi.h"
#include "text_texture_fixture.h"

namespace {

using platform::testing::FakeFont;
using platform::testing::FakeGlyph;

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr uint32_t kBackground = 0xFF123456;
constexpr int kAscent = 10;
constexpr int kCell = 13;  // ascent 10 + descent 3

// The hand-made font: 65 grey levels map to the alphas 64 → 251, 32 → 125, 16 → 62, 8 → 31.
FakeFont MakeFakeFont() {
  FakeFont font;
  font.ascent = kAscent;
  font.descent = kCell - kAscent;
  font.averageWidth = 5;
  font.maxWidth = 10;
  font.defaultAdvance = 0;
  font.glyphs = {
      // Three columns: each row is padded to four bytes.
      {'A', 3, 2, 1, 8, 5, {64, 32, 0, 16, 0, 64}},
      // Reaches four pixels left of its pen.
      {'B', 2, 2, -4, 8, 5, {8, 0, 0, 8}},
      // Twelve rows from one above the ascent: taller than the cell's top.
      {'T', 1, 12, 0, 11, 2, std::vector<BYTE>(12, 64)},
      // Characters that are never drawn carry ink all the same.
      {0x20, 1, 1, 0, 8, 4, {64}},
      {0x8140, 1, 1, 0, 8, 8, {64}},
      {'\n', 1, 1, 0, 8, 7, {64}},
      // A blank glyph: no bitmap at all.
      {'b', 0, 0, 0, 0, 6, {}},
      // A glyph the font cannot give; its advance still counts in the extent.
      {'F', 1, 1, 0, 8, 9, {64}, true},
      // A lead byte alone, and the code it would make with the terminator.
      {0x82, 1, 1, 0, 8, 3, {64}},
      {0x8200, 1, 1, 0, 5, 3, {64}},
      // A half-width katakana byte, and a two-byte code with the lead byte 0xFD.
      {0xB1, 1, 1, 0, 7, 5, {64}},
      {0xFD41, 1, 1, 0, 6, 10, {64}},
  };
  return font;
}

class RenderTextTest : public TextTextureTest {
 protected:
  void SetUp() override {
    TextTextureTest::SetUp();
    font = platform::testing::CreateFakeFont(MakeFakeFont());
    ASSERT_NE(nullptr, font);
    texture = NewTexture(kScreenWidth, kScreenHeight, kBackground);
  }
  void TearDown() override {
    platform::testing::FailDeviceContexts(false);
    DeleteObject(font);
    TextTextureTest::TearDown();
  }

  int Render(const char* text, int x = 0, int y = 0, D3DCOLOR colour = kWhite, int boxWidth = 0,
             int boxHeight = 0, Alignment alignX = Alignment::Start,
             Alignment alignY = Alignment::Start) {
    return texture->RenderText(text, x, y, colour, font, alignX, alignY, &extent, boxWidth,
                               boxHeight);
  }
  // The alpha at a texel whose colour must be `rgb` wherever it is not transparent.
  uint32_t AlphaAt(int x, int y, uint32_t rgb = 0xFFFFFF) {
    const uint32_t texel = Texel(texture, x, y);
    if ((texel >> 24) != 0) {
      EXPECT_EQ(rgb, texel & 0xFFFFFF) << "at (" << x << ", " << y << ")";
    }
    return texel >> 24;
  }
  // Only the listed pixels of the rectangle have ink, with those alphas.
  struct Ink {
    int x, y;
    uint32_t alpha;
  };
  void ExpectInk(int left, int top, int width, int height, const std::vector<Ink>& ink) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) {
        uint32_t want = 0;
        for (const Ink& i : ink)
          if (i.x == x && i.y == y) want = i.alpha;
        EXPECT_EQ(want, AlphaAt(x, y)) << "at (" << x << ", " << y << ")";
      }
    }
  }

  HFONT font = nullptr;
  TiledTexture* texture = nullptr;
  SIZE extent{};
};

TEST_F(RenderTextTest, AGlyphLandsUnderTheAscentWithItsLevelsAsAlphaAndReplacesTheBox) {
  EXPECT_NE(0, Render("A"));
  EXPECT_EQ(5, extent.cx);
  EXPECT_EQ(kCell, extent.cy);
  // Row i of the bitmap lies at ascent − origin y + i = 2 + i, column j at origin x + j = 1 + j.
  ExpectInk(0, 0, 5, kCell, {{1, 2, 251}, {2, 2, 125}, {1, 3, 62}, {3, 3, 251}});
  // The box is the extent: outside it the texture keeps what it had.
  EXPECT_EQ(kBackground, Texel(texture, 5, 2));
  EXPECT_EQ(kBackground, Texel(texture, 0, kCell));
}

TEST_F(RenderTextTest, TheColoursAlphaScalesEveryLevel) {
  Render("A", 0, 0, 0x80FF8040);
  for (const auto& [x, y, alpha] : {std::tuple{1, 2, 125u}, {2, 2, 62u}, {1, 3, 31u}, {3, 3, 125u}})
    EXPECT_EQ(alpha, AlphaAt(x, y, 0xFF8040)) << x << ", " << y;
}

TEST_F(RenderTextTest, LaterGlyphsReplaceEarlierPixelsExceptWhereTheyHaveNoInk) {
  // B's pen is at 5 and its bitmap starts four pixels to the left, over A's first columns.
  Render("AB");
  ExpectInk(0, 0, 10, kCell, {{1, 2, 31}, {2, 2, 125}, {1, 3, 62}, {2, 3, 31}, {3, 3, 251}});
}

TEST_F(RenderTextTest, SpacesAdvanceWithoutDrawing) {
  Render("A A\x81\x40" "A");
  EXPECT_EQ(5 + 4 + 5 + 8 + 5, extent.cx);
  // The pens: A at 0, space at 5, A at 9, ideographic space at 14, A at 22.
  ExpectInk(0, 2, extent.cx, 1, {{1, 2, 251}, {2, 2, 125}, {10, 2, 251}, {11, 2, 125},
                                 {23, 2, 251}, {24, 2, 125}});
}

TEST_F(RenderTextTest, ANewlineStartsTheNextLineOneCellLowerAndGrowsTheBox) {
  Render("A\nTA");
  // The extent measures every byte as one line; the box grows by a cell for the newline.
  EXPECT_EQ(5 + 7 + 2 + 5, extent.cx);
  EXPECT_EQ(kCell, extent.cy);
  std::vector<Ink> ink = {{1, 2, 251}, {2, 2, 125}, {1, 3, 62}, {3, 3, 251}};
  for (int y = kCell - 1; y < kCell + 11; ++y) ink.push_back({0, y, 251});  // T from row 12
  for (const Ink& a : std::vector<Ink>{{3, 2, 251}, {4, 2, 125}, {3, 3, 62}, {5, 3, 251}})
    ink.push_back({a.x, a.y + kCell, a.alpha});
  ExpectInk(0, 0, extent.cx, 2 * kCell, ink);
  EXPECT_EQ(kBackground, Texel(texture, 0, 2 * kCell));
  EXPECT_EQ(kBackground, Texel(texture, extent.cx, kCell));
}

TEST_F(RenderTextTest, BlankAndMissingGlyphsDrawNothingAndAdvanceByTheirExtent) {
  Render("AbFA");
  EXPECT_EQ(5 + 6 + 9 + 5, extent.cx);
  ExpectInk(0, 0, extent.cx, kCell, {{1, 2, 251}, {2, 2, 125}, {1, 3, 62}, {3, 3, 251},
                                     {21, 2, 251}, {22, 2, 125}, {21, 3, 62}, {23, 3, 251}});
}

TEST_F(RenderTextTest, ALeadByteBeforeTheTerminatorIsDrawnAsOneByte) {
  Render("A\x82");
  EXPECT_EQ(5 + 3, extent.cx);
  // 0x82 at pen 5 (row 2); 0x8200 (row 5) would mean the terminator was taken as its trail byte.
  ExpectInk(0, 0, extent.cx, kCell, {{1, 2, 251}, {2, 2, 125}, {1, 3, 62}, {3, 3, 251},
                                     {5, 2, 251}});
}

TEST_F(RenderTextTest, HalfWidthKatakanaAreOneByteAndLeadBytesRunTo0xFE) {
  Render("\xB1\xFD\x41");
  // 0xB1 at pen 0 (row 3), 0xFD41 at pen 5 (row 4).
  ExpectInk(0, 0, 10, kCell, {{0, 3, 251}, {5, 4, 251}});
}

TEST_F(RenderTextTest, AlignmentMovesTheBoxAndOnlyTheBoxIsReplaced) {
  // Centred on x 400 a box 256 wide starts at 272; ending at y 100 a box 32 high starts at 68.
  Render("A", 400, 100, kWhite, 256, 32, Alignment::Centre, Alignment::End);
  EXPECT_EQ(5, extent.cx);
  EXPECT_EQ(251u, AlphaAt(273, 70));
  EXPECT_EQ(251u, AlphaAt(275, 71));
  EXPECT_EQ(0u, AlphaAt(272, 68));
  EXPECT_EQ(0u, AlphaAt(527, 99));  // the box crosses from tile 1 into tile 2
  EXPECT_EQ(0u, AlphaAt(511, 80));
  EXPECT_EQ(kBackground, Texel(texture, 271, 68));
  EXPECT_EQ(kBackground, Texel(texture, 528, 99));
  EXPECT_EQ(kBackground, Texel(texture, 272, 67));
  EXPECT_EQ(kBackground, Texel(texture, 300, 100));
}

TEST_F(RenderTextTest, ABoxLargerThanTheScratchSurfaceIsTransparentBeyondIt) {
  // The scratch surface is the screen rounded up to tiles: 1024 × 768.
  TiledTexture* large = NewTexture(1280, 1024, kBackground);
  std::string text = "T";
  for (int line = 0; line < 70; ++line) text += "\nT";
  large->RenderText(text.c_str(), 0, 0, kWhite, font, Alignment::Start, Alignment::Start,
                    &extent, 1200, 20);
  const int grown = 20 + 70 * kCell;  // 930
  // Each line's T runs from one row above the line to ten rows into it; the first row of the
  // first T is above the surface, and the lines below 768 are off it.
  EXPECT_EQ(251u, Texel(large, 0, 0) >> 24);
  EXPECT_EQ(251u, Texel(large, 0, 50 * kCell + 5) >> 24);
  EXPECT_EQ(251u, Texel(large, 0, 767) >> 24);
  EXPECT_EQ(0u, Texel(large, 0, 768));
  EXPECT_EQ(0u, Texel(large, 0, 60 * kCell + 5));
  for (const auto& [x, y] : {std::pair{1023, 0}, {1024, 0}, {1199, 10}, {1100, 767}, {5, 800},
                             {1199, grown - 1}})
    EXPECT_EQ(0u, Texel(large, x, y)) << x << ", " << y;
  EXPECT_EQ(kBackground, Texel(large, 1200, 10));
  EXPECT_EQ(kBackground, Texel(large, 10, grown));
}

TEST_F(RenderTextTest, PartsOfTheBoxOutsideTheTextureAreDropped) {
  Render("A", -3, -2);
  // A's pixel at (3, 3) of the box is (0, 1) of the texture; the rest lies off it.
  ExpectInk(0, 0, 2, kCell - 2, {{0, 1, 251}});
  EXPECT_EQ(kBackground, Texel(texture, 2, 0));
  // The 800 × 600 texture's tiles end at 1024 × 768.
  Render("A", 1022, 762);
  ExpectInk(1022, 762, 2, 6, {{1023, 764, 251}, {1023, 765, 62}});
}

TEST_F(RenderTextTest, WithoutADeviceContextNothingIsRenderedAndTheResultIs0) {
  platform::testing::FailDeviceContexts(true);
  EXPECT_EQ(0, Render("A"));
  EXPECT_EQ(kBackground, Texel(texture, 1, 2));
  EXPECT_EQ(kBackground, Texel(texture, 0, 0));
}

}  // namespace
