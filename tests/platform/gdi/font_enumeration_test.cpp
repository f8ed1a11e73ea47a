// Enumerating the Shift-JIS font families, and the two faces every Japanese system has.
#include <algorithm>
#include <set>

#include "gdi_test_support.h"
#include "platform/text/shift_jis.h"

namespace {

using gdi_test::CodeOf;
using gdi_test::FetchGlyph;
using gdi_test::FontContext;
using gdi_test::FontFolder;

// Checks which font families EnumFontFamiliesExA reports for the Shift-JIS character set, and that
// the two system faces draw with the installed Japanese fonts. Enumerate runs the API with Collect
// as its callback, and Faces, Contains and Shown reduce the records to names for comparing and
// printing. SameGlyph identifies fonts by their output, comparing fetched bitmaps instead of
// names. Some tests replace the installed fonts through a FontFolder, which has to be in place
// before anything is enumerated or drawn.
struct Enumerated {
  std::string face;
  std::string fullName;
  BYTE charSet;
  DWORD fontType;
};

// LOGFONTA is the first member of ENUMLOGFONTEXA, so the same pointer also leads to the full name.
// The result vector travels in lParam, and returning 1 asks for the next family.
int CALLBACK Collect(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType,
                     LPARAM lParam) {
  const auto* extended = reinterpret_cast<const ENUMLOGFONTEXA*>(logFont);
  reinterpret_cast<std::vector<Enumerated>*>(lParam)->push_back(
      {logFont->lfFaceName, reinterpret_cast<const char*>(extended->elfFullName),
       logFont->lfCharSet, fontType});
  return 1;
}

std::vector<Enumerated> Enumerate(BYTE charSet = SHIFTJIS_CHARSET, const char* face = "") {
  std::vector<Enumerated> found;
  HDC screen = GetDC(nullptr);
  EXPECT_NE(nullptr, screen);
  LOGFONTA wanted{};
  wanted.lfCharSet = charSet;
  // Copies at most LF_FACESIZE - 1 bytes into the zeroed struct, so the name stays terminated
  // whatever its length. An empty face asks for all families of the character set.
  std::strncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
  // The expected 1 is what Collect returns last. It is also expected when no family matches, as
  // the tests with an empty result come through here too.
  EXPECT_EQ(1, EnumFontFamiliesExA(screen, &wanted, Collect, reinterpret_cast<LPARAM>(&found), 0));
  EXPECT_EQ(1, ReleaseDC(nullptr, screen));
  return found;
}

std::vector<std::string> Faces(const std::vector<Enumerated>& found) {
  std::vector<std::string> faces;
  for (const Enumerated& entry : found) faces.push_back(entry.face);
  return faces;
}

bool Contains(const std::vector<std::string>& faces, const char* face) {
  return std::find(faces.begin(), faces.end(), face) != faces.end();
}

// The names are Shift-JIS bytes, so they are converted to UTF-8 to be readable in failure
// messages.
std::string Shown(const std::vector<std::string>& faces) {
  std::string shown;
  for (const std::string& face : faces)
    shown += "[" + platform::text::ShiftJisToUtf8(face.c_str()) + "]";
  return shown;
}

TEST(FontEnumerationTest, ListsEachJapaneseFamilyOnceByItsJapaneseNameAndTheTwoSystemFaces) {
  const std::vector<Enumerated> found = Enumerate();
  const std::vector<std::string> faces = Faces(found);
  for (const char* face : {"IPAゴシック", "IPA Pゴシック", "IPA明朝", "IPA P明朝", "ＭＳ ゴシック",
                           "ＭＳ 明朝"}) {
    EXPECT_TRUE(Contains(faces, face)) << platform::text::ShiftJisToUtf8(face) << " in "
                                       << Shown(faces);
  }
  // Latin-only families (DejaVu) do not cover Japanese; English names are not listed beside the
  // Japanese ones; nothing is listed twice; no vertical-writing faces.
  EXPECT_FALSE(Contains(faces, "DejaVu Sans")) << Shown(faces);
  EXPECT_FALSE(Contains(faces, "IPAGothic")) << Shown(faces);
  // A set drops duplicates, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(faces.size(), std::set<std::string>(faces.begin(), faces.end()).size()) << Shown(faces);
  for (const Enumerated& entry : found) {
    EXPECT_NE('@', entry.face[0]) << Shown(faces);
    EXPECT_EQ(SHIFTJIS_CHARSET, entry.charSet);
    EXPECT_EQ(static_cast<DWORD>(TRUETYPE_FONTTYPE), entry.fontType);
    EXPECT_EQ(entry.face, entry.fullName);
  }
  EXPECT_EQ(faces, Faces(Enumerate())) << "the order changes between enumerations";
}

TEST(FontEnumerationTest, AFaceNameListsOnlyThatFamilyAndOtherCharacterSetsListNone) {
  const std::vector<std::string> faces = Faces(Enumerate(SHIFTJIS_CHARSET, "ＭＳ 明朝"));
  EXPECT_EQ(std::vector<std::string>{"ＭＳ 明朝"}, faces) << Shown(faces);
  EXPECT_TRUE(Enumerate(ANSI_CHARSET).empty());
}

// Counts its calls through lParam and returns 0, which ends the enumeration. EnumFontFamiliesExA
// hands that 0 back as its own result.
int CALLBACK StopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  ++*reinterpret_cast<int*>(lParam);
  return 0;
}

TEST(FontEnumerationTest, TheCallbackStopsTheEnumeration) {
  HDC screen = GetDC(nullptr);
  LOGFONTA wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  int calls = 0;
  EXPECT_EQ(0, EnumFontFamiliesExA(screen, &wanted, StopAtFirst, reinterpret_cast<LPARAM>(&calls), 0));
  EXPECT_EQ(1, calls);
  ReleaseDC(nullptr, screen);
}

// The same bitmap from two faces means the same face drew it.
bool SameGlyph(const char* faceA, const char* faceB, UINT code) {
  FontContext a(29, faceA);
  FontContext b(29, faceB);
  const gdi_test::Glyph glyphA = FetchGlyph(a.dc(), code);
  const gdi_test::Glyph glyphB = FetchGlyph(b.dc(), code);
  EXPECT_GT(glyphA.size, 0u);
  // GDI_ERROR is the largest DWORD and would pass the check for a size above zero, so it is
  // excluded separately. Without this, two failed fetches would compare as equal glyphs.
  EXPECT_NE(GDI_ERROR, glyphA.size);
  return glyphA.size == glyphB.size && glyphA.bits == glyphB.bits &&
         std::memcmp(&glyphA.metrics, &glyphB.metrics, sizeof(GLYPHMETRICS)) == 0;
}

TEST(FontEnumerationTest, TheSystemFacesAreTheInstalledGothicAndMinchoWithJapaneseGlyphs) {
  // 永 (a kanji) and あ (a kana): fontconfig's first answer for "MS Gothic" has neither.
  for (const char* character : {"永", "あ"}) {
    const UINT code = CodeOf(character);
    EXPECT_TRUE(SameGlyph("ＭＳ ゴシック", "IPAゴシック", code)) << character;
    EXPECT_TRUE(SameGlyph("ＭＳ 明朝", "IPA明朝", code)) << character;
    // The two faces must also differ from each other; otherwise one font answering to all four
    // names would satisfy the checks above.
    EXPECT_FALSE(SameGlyph("ＭＳ ゴシック", "ＭＳ 明朝", code)) << character;
  }
}

TEST(FontEnumerationTest, WithoutJapaneseFontsNothingIsListedAndFontsStillDraw) {
  // Declared before the FontContext below, so it is destroyed after it: the context and its font
  // are gone before the installed fonts come back.
  FontFolder latinOnly({gdi_test::kDejaVuFile});
  EXPECT_TRUE(Enumerate().empty());
  // The face the game asks for falls back on the default face, which still draws Latin text.
  FontContext context(21, "ＭＳ ゴシック");
  const gdi_test::Glyph a = FetchGlyph(context.dc(), 'A');
  EXPECT_NE(GDI_ERROR, a.size);
  EXPECT_GT(a.size, 0u);
  EXPECT_EQ(21, context.Metrics().tmHeight);
}

TEST(FontEnumerationTest, WithNoFontsAtAllFontsAreMadeAndTheirTextFunctionsFail) {
  FontFolder none({});
  EXPECT_TRUE(Enumerate().empty());
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = gdi_test::MakeFont(21, "");
  // Creating a font succeeds even with nothing to draw it; the absence of fonts only shows in the
  // metric, extent and outline calls below.
  ASSERT_NE(nullptr, font);
  SelectObject(dc, font);
  TEXTMETRICA tm{};
  EXPECT_FALSE(GetTextMetricsA(dc, &tm));
  SIZE size{};
  EXPECT_FALSE(GetTextExtentPoint32A(dc, "A", 1, &size));
  GLYPHMETRICS gm{};
  EXPECT_EQ(GDI_ERROR, GetGlyphOutlineA(dc, 'A', GGO_GRAY8_BITMAP, &gm, 0, nullptr,
                                        &gdi_test::kIdentity));
  DeleteDC(dc);
  DeleteObject(font);
}

TEST(FontEnumerationTest, WithOnlyAGothicBothSystemFacesResolveToIt) {
  FontFolder gothicOnly({gdi_test::kIpaGothicFile});
  const std::vector<std::string> faces = Faces(Enumerate());
  // The comparison fixes the order as well: the installed family first, then the two system faces.
  // The Mincho face is still listed although only a Gothic is there to draw it.
  EXPECT_EQ((std::vector<std::string>{"IPAゴシック", "ＭＳ ゴシック", "ＭＳ 明朝"}), faces)
      << Shown(faces);
  EXPECT_TRUE(SameGlyph("ＭＳ 明朝", "IPAゴシック", CodeOf("永")));
}

}  // namespace
