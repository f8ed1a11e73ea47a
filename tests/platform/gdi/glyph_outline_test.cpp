// Grey glyph bitmaps: 65 levels, rows padded to 4 bytes, the size query, blank glyphs, and the
// calls that fail.
#include "gdi_test_support.h"

namespace {

using gdi_test::CodeOf;
using gdi_test::FetchGlyph;
using gdi_test::FontContext;
using gdi_test::kIdentity;

// Exercises GetGlyphOutlineA for grey bitmaps, from pixel levels and row layout to size queries
// and refused arguments, then the lifetime rules of the device contexts and fonts it draws with.
// Pitch rounds a glyph's width up to the next multiple of 4, so a box 9 pixels wide has 12-byte
// rows, and a bitmap's size is that pitch times the box height. Most glyph tests draw through a
// FontContext, while the lifetime tests manage raw handles because the results of selecting,
// deleting and releasing are what they check.
size_t Pitch(const GLYPHMETRICS& gm) { return (gm.gmBlackBoxX + 3) & ~3u; }

TEST(GlyphOutlineTest, BitmapsHoldLevels0To64InRowsPaddedWithZeros) {
  FontContext context(21, "ＭＳ ゴシック");
  int oddWidths = 0;
  for (const char* character : {"あ", "永", "ア", "A", "g", "i", "l", "1", "｡", "ｱ"}) {
    const gdi_test::Glyph glyph = FetchGlyph(context.dc(), CodeOf(character));
    ASSERT_NE(GDI_ERROR, glyph.size) << character;
    const GLYPHMETRICS& gm = glyph.metrics;
    ASSERT_EQ(Pitch(gm) * gm.gmBlackBoxY, glyph.size) << character;
    // Counts the glyphs whose rows really have padding. The check after the loop needs at least
    // one, or the zero-padding test would have passed without looking at a single padding byte.
    if (gm.gmBlackBoxX % 4 != 0) ++oddWidths;
    bool full = false, partial = false;
    for (size_t y = 0; y < gm.gmBlackBoxY; ++y) {
      for (size_t x = 0; x < Pitch(gm); ++x) {
        const BYTE level = glyph.bits[y * Pitch(gm) + x];
        if (x >= gm.gmBlackBoxX) {
          EXPECT_EQ(0, level) << character << " padding at (" << x << ", " << y << ")";
          continue;
        }
        EXPECT_LE(level, 64) << character;
        full = full || level == 64;
        partial = partial || (level > 0 && level < 64);
      }
    }
    EXPECT_TRUE(partial) << character << " is not anti-aliased";
    // A second byte marks a two-byte Shift-JIS character. Only those must reach level 64; the
    // single-byte glyphs are merely required to have some partly covered pixel.
    if (character[1] != '\0') {
      EXPECT_TRUE(full) << character << " has no solid pixel";
    }
  }
  EXPECT_GT(oddWidths, 0) << "no glyph needed row padding";
}

TEST(GlyphOutlineTest, ShiftJisCodesPickTheirCharacters) {
  FontContext context(21, "ＭＳ ゴシック");
  const gdi_test::Glyph fullWidthA = FetchGlyph(context.dc(), 0x8260);  // Ａ
  const gdi_test::Glyph a = FetchGlyph(context.dc(), 'A');
  EXPECT_EQ(2 * a.metrics.gmCellIncX, fullWidthA.metrics.gmCellIncX);
  // These two codes, 0x82A0 and 0x82A2, share their lead byte, so different bitmaps show that the
  // trail byte takes part in choosing the glyph.
  EXPECT_NE(FetchGlyph(context.dc(), CodeOf("あ")).bits, FetchGlyph(context.dc(), CodeOf("い")).bits);
  // Half-width katakana are single bytes of half the width of their full-width forms.
  EXPECT_EQ(a.metrics.gmCellIncX, FetchGlyph(context.dc(), 0xB1).metrics.gmCellIncX);
  EXPECT_EQ(fullWidthA.metrics.gmCellIncX, FetchGlyph(context.dc(), CodeOf("ア")).metrics.gmCellIncX);
}

TEST(GlyphOutlineTest, BlankGlyphsHaveSizeZeroAndAOnePixelBox) {
  FontContext context(21, "ＭＳ ゴシック");
  // The half-width space and the full-width space 0x8140. At height 21 the em is 20 pixels, hence
  // the advances of 10 and 20 below.
  for (UINT code : {0x20u, 0x8140u}) {
    GLYPHMETRICS gm{};
    BYTE buffer[16] = {};
    EXPECT_EQ(0u, GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity));
    // A blank glyph answers 0 even with a real buffer, so callers must tell 0, nothing to draw,
    // from GDI_ERROR, a failure.
    EXPECT_EQ(0u, GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, sizeof buffer, buffer,
                                   &kIdentity));
    EXPECT_EQ(1u, gm.gmBlackBoxX);
    EXPECT_EQ(1u, gm.gmBlackBoxY);
    EXPECT_EQ(code == 0x20 ? 10 : 20, gm.gmCellIncX) << std::hex << code;
  }
}

TEST(GlyphOutlineTest, TheSizeQueryAnswersForANullBufferOrASizeOfZero) {
  FontContext context(29, "ＭＳ 明朝");
  const UINT code = CodeOf("永");
  GLYPHMETRICS gm{};
  const DWORD size = GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &kIdentity);
  ASSERT_NE(GDI_ERROR, size);
  std::vector<BYTE> buffer(size + 8);
  EXPECT_EQ(size, GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, 0, buffer.data(), &kIdentity));
  // Either a null buffer or a size of zero is enough to make the call a query, so the large size
  // given here is ignored.
  EXPECT_EQ(size, GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, 1000000, nullptr, &kIdentity));
  // A buffer one byte short is refused outright rather than filled in part, while the larger one
  // below is accepted and the answer is still the glyph's own size.
  EXPECT_EQ(GDI_ERROR,
            GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, size - 1, buffer.data(), &kIdentity));
  EXPECT_EQ(size, GetGlyphOutlineA(context.dc(), code, GGO_GRAY8_BITMAP, &gm, size + 8, buffer.data(), &kIdentity));
}

TEST(GlyphOutlineTest, BadContextsAndRequestsFailWithGdiError) {
  FontContext context(21, "ＭＳ ゴシック");
  GLYPHMETRICS gm{};
  const UINT code = CodeOf("あ");
  HDC deleted = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(deleted));
  EXPECT_FALSE(DeleteDC(deleted));
  // Each matrix entry is a fixed-point number written as fraction, then whole part, so {0, 2} is
  // 2.0 and this matrix doubles both axes.
  const MAT2 doubled = {{0, 2}, {0, 0}, {0, 0}, {0, 2}};
  struct Call {
    const char* what;
    HDC dc;
    UINT format;
    LPGLYPHMETRICS metrics;
    const MAT2* matrix;
  } calls[] = {
      {"no context", nullptr, GGO_GRAY8_BITMAP, &gm, &kIdentity},
      {"made-up context", reinterpret_cast<HDC>(0x1234), GGO_GRAY8_BITMAP, &gm, &kIdentity},
      {"deleted context", deleted, GGO_GRAY8_BITMAP, &gm, &kIdentity},
      {"no metrics", context.dc(), GGO_GRAY8_BITMAP, nullptr, &kIdentity},
      {"no matrix", context.dc(), GGO_GRAY8_BITMAP, &gm, nullptr},
      {"a matrix that scales", context.dc(), GGO_GRAY8_BITMAP, &gm, &doubled},
      {"a one-bit bitmap", context.dc(), GGO_BITMAP, &gm, &kIdentity},
  };
  // Each entry has one thing wrong and is otherwise a valid size query, so an error can be traced
  // to that one argument.
  for (const Call& call : calls) {
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineA(call.dc, code, call.format, call.metrics, 0, nullptr, call.matrix))
        << call.what;
  }
  TEXTMETRICA tm;
  SIZE size;
  EXPECT_FALSE(GetTextMetricsA(reinterpret_cast<HDC>(0x1234), &tm));
  EXPECT_FALSE(GetTextExtentPoint32A(deleted, "A", 1, &size));
}

TEST(DeviceContextTest, SelectingAFontReturnsThePreviousOneAndADeletedFontStaysUsable) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(nullptr, dc);
  HFONT small = gdi_test::MakeFont(18, "ＭＳ ゴシック");
  HFONT large = gdi_test::MakeFont(29, "ＭＳ ゴシック");
  HGDIOBJ original = SelectObject(dc, small);
  ASSERT_NE(nullptr, original);
  EXPECT_EQ(static_cast<HGDIOBJ>(small), SelectObject(dc, large));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(29, tm.tmHeight);
  // Deleting the selected font leaves the context drawing with it.
  EXPECT_TRUE(DeleteObject(large));
  // The handle is dead after the first delete even though the context still draws with the font,
  // so a second delete fails.
  EXPECT_FALSE(DeleteObject(large));
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(29, tm.tmHeight);
  EXPECT_EQ(nullptr, SelectObject(dc, large));  // no longer a font
  EXPECT_EQ(nullptr, SelectObject(dc, GetStockObject(WHITE_BRUSH)));
  EXPECT_NE(nullptr, SelectObject(dc, original));
  EXPECT_TRUE(DeleteObject(small));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(DeviceContextTest, ScreenContextsAreReleasedNotDeleted) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(nullptr, screen);
  // The refused delete leaves the screen context valid: it serves as the model for the memory
  // context next and is released successfully later.
  EXPECT_FALSE(DeleteDC(screen));
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_NE(nullptr, memory);
  // The mirror case: releasing a memory context returns 0 and leaves it alive, so the DeleteDC
  // that follows still succeeds.
  EXPECT_EQ(0, ReleaseDC(nullptr, memory));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_EQ(1, ReleaseDC(nullptr, screen));
  EXPECT_EQ(0, ReleaseDC(nullptr, screen));
  EXPECT_EQ(nullptr, CreateCompatibleDC(screen));  // released: not a context any more
}

}  // namespace
