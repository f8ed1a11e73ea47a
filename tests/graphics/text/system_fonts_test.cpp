// The font faces found at start-up and the three system fonts made from them.
#include "graphics/system_fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/testing/gdi.h"
#include "platform/user/sdl_bridge.h"

namespace {

const char kGothic[] = "ＭＳ ゴシック";
const char kMincho[] = "ＭＳ 明朝";

// A lone "@" counts as vertical too. The callback must return 1 each time, because 0 would end a
// GDI enumeration early.
TEST(EnumFontFaceProcTest, KeepsEveryFaceButTheVerticalOnesInOrder) {
  std::vector<std::string> faces;
  for (const char* name : {"@ＭＳ ゴシック", "ＭＳ ゴシック", "@IPA明朝", "IPA明朝", "@", "ＭＳ 明朝"}) {
    ENUMLOGFONTEXA logFont{};
    // Copies at most LF_FACESIZE - 1 bytes; the zeroed structure supplies the terminator.
    std::strncpy(logFont.elfLogFont.lfFaceName, name, LF_FACESIZE - 1);
    NEWTEXTMETRICEXA metrics{};
    EXPECT_EQ(1, EnumFontFaceProc(&logFont.elfLogFont, reinterpret_cast<TEXTMETRICA*>(&metrics),
                                  TRUETYPE_FONTTYPE, reinterpret_cast<LPARAM>(&faces)));
  }
  EXPECT_EQ((std::vector<std::string>{kGothic, "IPA明朝", kMincho}), faces);
}

TEST(SystemFontsTest, TheLastEqualFaceGivesTheIndexAndAMissingFaceLeavesIt) {
  struct Case {
    std::vector<std::string> faces;
    int gothic;
    // In the second case gothic is at 0 and 2 and mincho at 1 and 3, so the later positions 2 and
    // 3 win. An index of 0 can mean either the first face or no match.
    int mincho;
  } cases[] = {
      {{"IPA明朝", kMincho, kGothic}, 2, 1},
      {{kGothic, kMincho, kGothic, kMincho}, 2, 3},
      {{"ＭＳ ゴシック2", "ＭＳ 明", "IPAゴシック"}, 0, 0},  // whole names only
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    SystemFonts fonts;
    fonts.fontFaces = c.faces;
    FindFaceIndices(fonts);
    EXPECT_EQ(c.gothic, fonts.gothicFaceIndex) << ::testing::PrintToString(c.faces);
    EXPECT_EQ(c.mincho, fonts.minchoFaceIndex) << ::testing::PrintToString(c.faces);
  }
}

// Measures through a memory context of its own and returns -1 on failure, which no real cell
// height equals.
int CellHeight(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  const bool ok = old != nullptr && GetTextMetricsA(dc, &tm);
  // The old font goes back in first, since a font still selected into a context cannot be deleted
  // by the caller.
  SelectObject(dc, old);
  DeleteDC(dc);
  return ok ? tm.tmHeight : -1;
}

// The bitmap of 永 in a font, to tell faces apart.
std::vector<BYTE> KanjiBitmap(HFONT font) {
  // Each FIXED is written fraction first, so {0, 1} is 1.0 and the glyph is neither scaled nor
  // turned.
  static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  GLYPHMETRICS gm{};
  std::vector<BYTE> bits;
  // The call without a buffer only asks for the size; the second call fills the bitmap.
  const DWORD size = GetGlyphOutlineA(dc, 0x8969, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
  // GDI_ERROR is the largest DWORD, so it has to be ruled out before the resize. A failure or a
  // blank glyph yields an empty vector.
  if (size != GDI_ERROR && size > 0) {
    bits.resize(size);
    GetGlyphOutlineA(dc, 0x8969, GGO_GRAY8_BITMAP, &gm, size, bits.data(), &identity);
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bits;
}

HFONT FontOfFace(int height, const char* face) {
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

TEST(SystemFontsTest, OnTheInstalledFontsTheSystemFontsAreGothicsOfHeights18To29) {
  SystemFonts fonts;
  EnumerateFontFaces(fonts.fontFaces);
  FindFaceIndices(fonts);
  // The cast turns a negative index into a huge one, so this one check guards both ends before the
  // list is indexed below.
  ASSERT_LT(static_cast<size_t>(fonts.minchoFaceIndex), fonts.fontFaces.size());
  ASSERT_LT(static_cast<size_t>(fonts.gothicFaceIndex), fonts.fontFaces.size());
  EXPECT_EQ(kGothic, fonts.fontFaces[fonts.gothicFaceIndex]);
  EXPECT_EQ(kMincho, fonts.fontFaces[fonts.minchoFaceIndex]);
  for (const std::string& face : fonts.fontFaces) EXPECT_NE('@', face[0]);

  CreateSystemFonts(fonts);
  // Made at height 29 to match the last system font, so that a difference between bitmaps comes
  // from the face and not from the size.
  HFONT gothic = FontOfFace(29, kGothic);
  HFONT mincho = FontOfFace(29, kMincho);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(nullptr, fonts.systemFonts[i]);
    EXPECT_EQ(kSystemFontHeights[i], CellHeight(fonts.systemFonts[i]));
  }
  EXPECT_EQ(KanjiBitmap(gothic), KanjiBitmap(fonts.systemFonts[2]));
  // Equality with gothic alone would prove little if both faces drew the same glyph; this also
  // fails when both bitmaps are empty.
  EXPECT_NE(KanjiBitmap(mincho), KanjiBitmap(fonts.systemFonts[2]));
  DeleteObject(gothic);
  DeleteObject(mincho);
  for (HFONT font : fonts.systemFonts) DeleteObject(font);
}

TEST(SystemFontsTest, WithoutJapaneseFacesTheSystemFontsUseTheDefaultFace) {
  const std::filesystem::path empty = std::filesystem::path(TEST_BINARY_DIR) / "no_fonts";
  std::filesystem::create_directories(empty);
  platform::testing::UseFontFolder(empty.c_str());
  SystemFonts fonts;
  EnumerateFontFaces(fonts.fontFaces);
  FindFaceIndices(fonts);
  EXPECT_TRUE(fonts.fontFaces.empty());
  // With no faces the index is still 0, which is already past the end of an empty list.
  EXPECT_STREQ("", FontFaceOrDefault(fonts.fontFaces, fonts.gothicFaceIndex));
  CreateSystemFonts(fonts);
  for (HFONT font : fonts.systemFonts) EXPECT_NE(nullptr, font);
  // The checks above are all EXPECT, so a failed one does not skip this reset of the font folder.
  platform::testing::UseFontFolder(nullptr);
  for (HFONT font : fonts.systemFonts) DeleteObject(font);
}

TEST(SystemFontsTest, AFaceIndexOutsideTheListGivesTheDefaultFace) {
  const std::vector<std::string> faces = {kGothic, kMincho};
  EXPECT_STREQ(kMincho, FontFaceOrDefault(faces, 1));
  // For two faces, 2 is the first index past the end; -1 covers the negative side.
  for (int index : {2, -1, 1000}) EXPECT_STREQ("", FontFaceOrDefault(faces, index)) << index;
}

}  // namespace
