// Font metrics and text extents of the IPA faces, and their agreement with the glyphs drawn.
#include "gdi_test_support.h"

namespace {

using gdi_test::CodeOf;
using gdi_test::FetchGlyph;
using gdi_test::FontContext;

TEST(TextMetricsTest, AtHeight21TheGothicCellIs21HighWithAscent17) {
  FontContext context(21, "ＭＳ ゴシック");
  const TEXTMETRICA tm = context.Metrics();
  EXPECT_EQ(21, tm.tmHeight);
  // The face's Windows ascent and descent (1802 and 401 units) share the cell: 21 × 1802 / 2203.
  EXPECT_EQ(17, tm.tmAscent);
  EXPECT_EQ(4, tm.tmDescent);
  EXPECT_EQ(SHIFTJIS_CHARSET, tm.tmCharSet);
  EXPECT_EQ(FW_NORMAL, tm.tmWeight);
}

TEST(TextMetricsTest, TheExtentOfThreeKanaIsTheSumOfTheirAdvances) {
  FontContext context(21, "ＭＳ ゴシック");
  const SIZE extent = context.Extent("あいう");
  EXPECT_EQ(60, extent.cx);  // three full-width advances of the 20-pixel em
  EXPECT_EQ(21, extent.cy);
  int sum = 0;
  for (const char* kana : {"あ", "い", "う"}) sum += FetchGlyph(context.dc(), CodeOf(kana)).metrics.gmCellIncX;
  EXPECT_EQ(sum, extent.cx);
}

TEST(TextMetricsTest, ExtentsCountEveryByteAndTakeALoneLeadByteAsOneCharacter) {
  FontContext context(21, "ＭＳ ゴシック");
  const int a = context.Extent("A").cx;
  const int kana = context.Extent("あ").cx;
  const int halfWidthKatakana = context.Extent("ｱ").cx;  // the single byte 0xB1
  EXPECT_EQ(10, a);
  EXPECT_EQ(a, halfWidthKatakana);
  EXPECT_EQ(2 * a + kana + context.Extent("\n").cx, context.Extent("AあA\n").cx);
  // "あ" cut after its lead byte: the lead byte at the end is a character of its own.
  const std::string cut("\x82", 1);
  EXPECT_GT(context.Extent(cut).cx, 0);
  EXPECT_EQ(a + context.Extent(cut).cx, context.Extent("A" + cut).cx);
  SIZE empty{-1, -1};
  EXPECT_TRUE(GetTextExtentPoint32A(context.dc(), "", 0, &empty));
  EXPECT_EQ(0, empty.cx);
  EXPECT_EQ(21, empty.cy);
}

struct FontCase {
  int height;
  const char* face;
};

class TextMetricsAgreementTest : public ::testing::TestWithParam<FontCase> {};

// What GetTextMetricsA reports matches what GetGlyphOutlineA draws: the cell holds the glyphs, the
// average width is the half-width advance, no advance exceeds the maximum.
TEST_P(TextMetricsAgreementTest, TheMetricsDescribeTheGlyphs) {
  const FontCase& font = GetParam();
  FontContext context(font.height, font.face);
  const TEXTMETRICA tm = context.Metrics();
  EXPECT_EQ(font.height, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(tm.tmAveCharWidth, FetchGlyph(context.dc(), 'x').metrics.gmCellIncX);
  for (const char* character : {"あ", "永", "ア", "g", "Q", "j", "x", "｡"}) {
    const gdi_test::Glyph glyph = FetchGlyph(context.dc(), CodeOf(character));
    ASSERT_NE(GDI_ERROR, glyph.size) << character;
    ASSERT_GT(glyph.size, 0u) << character;
    const int top = tm.tmAscent - glyph.metrics.gmptGlyphOrigin.y;
    const int bottom = top + static_cast<int>(glyph.metrics.gmBlackBoxY);
    EXPECT_GE(top, -1) << character;
    EXPECT_LE(bottom, tm.tmHeight + 1) << character;
    EXPECT_LE(glyph.metrics.gmCellIncX, tm.tmMaxCharWidth) << character;
    EXPECT_EQ(context.Extent(character).cx, glyph.metrics.gmCellIncX) << character;
  }
}

INSTANTIATE_TEST_SUITE_P(SystemAndMessageSizes, TextMetricsAgreementTest,
                         ::testing::Values(FontCase{18, "ＭＳ ゴシック"}, FontCase{21, "ＭＳ ゴシック"},
                                           FontCase{29, "ＭＳ ゴシック"}, FontCase{29, "ＭＳ 明朝"}));

TEST(TextMetricsTest, AWidthSetsTheHalfWidthAdvanceAndFullWidthIsTwice) {
  // The message font: height 29, width 14.
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝"}) {
    FontContext context(29, face, 14);
    const TEXTMETRICA tm = context.Metrics();
    EXPECT_EQ(29, tm.tmHeight) << face;
    EXPECT_EQ(14, tm.tmAveCharWidth) << face;
    EXPECT_EQ(14, context.Extent("A").cx) << face;
    EXPECT_EQ(28, context.Extent("あ").cx) << face;
  }
}

TEST(TextMetricsTest, ANegativeHeightIsTheCharacterHeight) {
  FontContext context(-20, "ＭＳ ゴシック");
  EXPECT_EQ(20, context.Extent("あ").cx);  // full-width glyphs are one em wide
  EXPECT_EQ(22, context.Metrics().tmHeight);  // 20 × 2203 / 2048, rounded
}

}  // namespace
