/*
 * Turns a logical font into a source of glyphs and metrics. OpenFaceSource resolves the face name,
 * takes the cached FT_Face, adds an FT_Size and lets Setup convert the requested height and width
 * into pixel sizes and metrics. Glyphs and advances are then loaded on demand and remembered by
 * character code. Sources made from the same file share one FT_Face, so the size has to be
 * activated before the face is scaled or loaded from.
 */
#include "platform/gdi/freetype_glyph_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/gdi/font_catalog.h"
#include "platform/gdi/font_face_cache.h"
#include "platform/gdi/shift_jis_codes.h"

namespace platform::gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
constexpr int kMaxPixels = 1024;  // the largest cell or em accepted; larger requests are cut
// Embedded bitmaps are never used (they are not anti-aliased); light hinting keeps the shapes of
// kana and kanji and snaps them vertically to the pixel grid.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Rounds halves up for non-negative numerators and positive denominators: 5 / 2 becomes (10 + 2) /
// 4 = 3.
int RoundDiv(long long numerator, long long denominator) {
  return static_cast<int>((numerator * 2 + denominator) / (denominator * 2));
}

// Adds half a pixel (32 of 64) before dropping the fraction: 90 gives 1, 96 gives 2.
int FromPixels26_6(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// 0..255 coverage to the 65 levels of the glyph functions.
uint8_t ToLevel(unsigned coverage) { return static_cast<uint8_t>((coverage * 64 + 127) / 255); }

class FaceGlyphSource final : public GlyphSource {
 public:
  FaceGlyphSource(FT_Face face, FT_Size size) : face_(face), size_(size) {}
  ~FaceGlyphSource() override { FT_Done_Size(size_); }

  bool Setup(const LOGFONTA& logFont, const FontFile& file);
  bool Metrics(TEXTMETRICA& metrics) override {
    metrics = metrics_;
    return true;
  }
  bool Glyph(UINT code, const GlyphImage*& image) override;
  bool Advance(UINT code, int& advance) override;

 private:
  FT_UInt IndexOf(UINT code) const;
  bool Load(UINT code);

  // Borrowed from the face cache and never released here, unlike size_, which the destructor
  // frees.
  FT_Face face_;
  FT_Size size_;
  TEXTMETRICA metrics_{};
  std::unordered_map<UINT, int> advances_;
  // The glyph functions are called twice a character (size, then bitmap): the last glyph is kept.
  GlyphImage last_;
  // Means something only while haveLast_ is true, since 0 could itself be a requested code.
  UINT lastCode_ = 0;
  bool haveLast_ = false;
};

FT_UInt FaceGlyphSource::IndexOf(UINT code) const {
  // A code that code page 932 does not know is drawn as the face's missing-glyph box.
  const std::optional<char32_t> unicode = ShiftJisCodeToUnicode(code);
  return unicode ? FT_Get_Char_Index(face_, *unicode) : 0;
}

bool FaceGlyphSource::Load(UINT code) {
  // Another source on the same face may have activated its own size since the last call; without
  // this the glyph would come out at that size.
  if (FT_Activate_Size(size_) != 0) return false;
  return FT_Load_Glyph(face_, IndexOf(code), kLoadFlags) == 0;
}

bool FaceGlyphSource::Setup(const LOGFONTA& logFont, const FontFile& file) {
  const long long unitsPerEm = face_->units_per_EM;
  // The cell of the face: the Windows ascent and descent when the face has them.
  long long cellAscent = face_->ascender;
  // FreeType gives the descender as a negative number below the baseline; the cell needs a
  // positive distance.
  long long cellDescent = -face_->descender;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    cellAscent = os2->usWinAscent;
    cellDescent = os2->usWinDescent;
  }
  // Guards the divisions by cellUnits below. An em of 1000 units gives 800 up and 200 down.
  if (cellAscent + cellDescent <= 0) {
    cellAscent = unitsPerEm * 4 / 5;
    cellDescent = unitsPerEm - cellAscent;
  }
  const long long cellUnits = cellAscent + cellDescent;

  const long long height = std::clamp<long long>(logFont.lfHeight, -kMaxPixels, kMaxPixels);
  int cell = 0;
  int ppemY = 0;
  // With an em of 1000 and a cell of 1100 units, a height of -20 gives ppemY 20 and a cell of 22
  // pixels, while a height of 16 gives a cell of 16 and ppemY 15.
  if (height < 0) {
    ppemY = static_cast<int>(-height);
    cell = std::max(1, RoundDiv(ppemY * cellUnits, unitsPerEm));
  } else {
    cell = height > 0 ? static_cast<int>(height) : kDefaultCellHeight;
    ppemY = std::max(1, RoundDiv(cell * unitsPerEm, cellUnits));
  }
  // The descent is later taken as the rest of the cell, so the two add up to tmHeight whatever the
  // rounding; the clamp keeps that rest from going negative.
  const int ascent = std::clamp(RoundDiv(cell * cellAscent, cellUnits), 0, cell);

  // The average width of a half-width character is the advance of "x" (the face's own average
  // when it has no "x").
  FT_UInt x = FT_Get_Char_Index(face_, 'x');
  FT_Fixed xUnits = 0;
  // The advance is read in font units because no pixel size is set yet. The fallbacks keep xUnits
  // above zero, as it is a divisor below.
  if (x == 0 || FT_Get_Advance(face_, x, FT_LOAD_NO_SCALE, &xUnits) != 0 || xUnits <= 0)
    xUnits = (os2 != nullptr && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : unitsPerEm / 2;
  int ppemX = ppemY;
  const long long width = std::min<long long>(std::llabs(logFont.lfWidth), kMaxPixels);
  // A width of 8 with an "x" of 500 units in an em of 1000 gives ppemX 16. The sign of lfWidth is
  // ignored, and 0 keeps the natural proportions.
  if (width != 0) ppemX = std::clamp(RoundDiv(width * unitsPerEm, xUnits), 1, 4 * kMaxPixels);

  // FT_Set_Pixel_Sizes changes the face's active size, so the order matters: reversed, it would
  // resize another source's glyphs.
  if (FT_Activate_Size(size_) != 0 ||
      FT_Set_Pixel_Sizes(face_, static_cast<FT_UInt>(ppemX), static_cast<FT_UInt>(ppemY)) != 0)
    return false;

  int averageWidth = RoundDiv(xUnits * ppemX, unitsPerEm);
  // Replaces the scaled estimate with the advance of the hinted glyph; if the load fails, the
  // estimate stands. It must follow the sizing above, because Advance caches what it measures.
  if (x != 0) Advance('x', averageWidth);

  TEXTMETRICA& tm = metrics_;
  tm.tmHeight = cell;
  tm.tmAscent = ascent;
  tm.tmDescent = cell - ascent;
  tm.tmInternalLeading = std::max(0, cell - ppemY);
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = averageWidth;
  tm.tmMaxCharWidth = RoundDiv(static_cast<long long>(face_->max_advance_width) * ppemX, unitsPerEm);
  tm.tmWeight = FW_NORMAL;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = 0;
  tm.tmUnderlined = 0;
  tm.tmStruckOut = 0;
  // TMPF_FIXED_PITCH set means a variable pitch.
  const BYTE pitch = file.fixedPitch ? FF_MODERN : TMPF_FIXED_PITCH;
  tm.tmPitchAndFamily = static_cast<BYTE>(TMPF_VECTOR | TMPF_TRUETYPE | pitch);
  tm.tmCharSet = file.japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  return true;
}

bool FaceGlyphSource::Advance(UINT code, int& advance) {
  auto found = advances_.find(code);
  if (found != advances_.end()) {
    advance = found->second;
    return true;
  }
  if (!Load(code)) return false;
  advance = FromPixels26_6(face_->glyph->advance.x);
  advances_.emplace(code, advance);
  return true;
}

// The image points into last_, so its contents hold only until a call for a different code or the
// end of the source.
bool FaceGlyphSource::Glyph(UINT code, const GlyphImage*& image) {
  if (haveLast_ && lastCode_ == code) {
    image = &last_;
    return true;
  }
  // Cleared first, so that a failure partway cannot leave last_ passing for a finished glyph.
  haveLast_ = false;
  if (!Load(code)) return false;
  FT_GlyphSlot slot = face_->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  GlyphImage& out = last_;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.originX = slot->bitmap_left;
  out.originY = slot->bitmap_top;
  out.advance = FromPixels26_6(slot->advance.x);
  // A glyph without ink has no pixels: levels is then empty and the loops do nothing, but the
  // advance is still reported.
  out.levels.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int i = 0; i < out.height; ++i) {
    const int stride = std::abs(bitmap.pitch);
    // Output rows run from the top down. A negative pitch means the bottom row is stored first, so
    // for 10 rows the top one is read at 9 * stride.
    const unsigned char* row =
        bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch >= 0 ? i : out.height - 1 - i) * stride;
    uint8_t* to = out.levels.data() + static_cast<size_t>(i) * out.width;
    for (int j = 0; j < out.width; ++j) {
      // One-bit rows pack eight pixels a byte, leftmost in the high bit, and a set bit is full
      // coverage, 64. Grey bytes are scaled, so 255 gives 64 and 128 gives 32.
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        to[j] = (row[j >> 3] & (0x80 >> (j & 7))) ? 64 : 0;
      else
        to[j] = ToLevel(row[j]);
    }
  }
  advances_.emplace(code, out.advance);
  lastCode_ = code;
  haveLast_ = true;
  image = &last_;
  return true;
}

}  // namespace

std::shared_ptr<GlyphSource> OpenFaceSource(const LOGFONTA& logFont) {
  // One byte longer than lfFaceName, so a name that fills the whole field still ends in a zero.
  char faceName[LF_FACESIZE + 1] = {};
  std::copy(logFont.lfFaceName, logFont.lfFaceName + LF_FACESIZE, faceName);
  const std::optional<FontFile> file = ResolveFace(faceName);
  if (!file) return nullptr;
  FT_Face face = OpenFace(*file);
  if (face == nullptr) return nullptr;
  FT_Size size = nullptr;
  if (FT_New_Size(face, &size) != 0) return nullptr;
  // From here the source owns the size, so a failed Setup releases it through the destructor.
  auto source = std::make_shared<FaceGlyphSource>(face, size);
  if (!source->Setup(logFont, *file)) return nullptr;
  return source;
}

}  // namespace platform::gdi
