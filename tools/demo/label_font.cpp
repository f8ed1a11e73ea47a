/*
 * Turns a font family name into an open FreeType face and draws text with it, glyph by glyph. Open
 * is the one way to obtain a LabelFont and yields null on failure, so the other methods use the
 * face without checking it. Measure and Draw share that face: setting a size or loading a glyph
 * changes it, so one object must not be used from two threads at once.
 */
#include "label_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace demo {

struct LabelFont::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    // The face goes first, because closing the library also frees its faces. The null checks cover
    // an Open that stopped halfway.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// The file of the font that fontconfig picks for the family, and the family it actually is.
bool MatchFont(const std::string& family, std::string& file, std::string& matchedFamily) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) {
    FcFini();
    return false;
  }
  // Both substitutions have to come before the match; they fill in the configured aliases and the
  // defaults it relies on.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    FcFini();
    return false;
  }
  FcChar8* path = nullptr;
  FcChar8* name = nullptr;
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  // Copied at once, because the pointer belongs to the match and dies with it below.
  if (found) file = reinterpret_cast<const char*>(path);
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch)
    matchedFamily = reinterpret_cast<const char*>(name);
  FcPatternDestroy(match);
  FcFini();  // the path is all that is needed: the configuration goes again
  return found;
}

}  // namespace

LabelFont::LabelFont(std::unique_ptr<Library> library, std::string file)
    : library_(std::move(library)), file_(std::move(file)) {}

// Defined here, where Library is complete; unique_ptr cannot delete an incomplete type.
LabelFont::~LabelFont() = default;

std::unique_ptr<LabelFont> LabelFont::Open(const std::string& family, std::string& problem) {
  std::string file, matched;
  if (!MatchFont(family, file, matched)) {
    problem = "fontconfig finds no font for \"" + family + "\"";
    return nullptr;
  }
  // Owned from the start, so the error returns below release whatever was opened.
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) {
    problem = "FreeType does not start";
    return nullptr;
  }
  if (FT_New_Face(library->library, file.c_str(), 0, &library->face) != 0) {
    problem = "FreeType cannot open " + file;
    return nullptr;
  }
  // The constructor is private, so make_unique cannot call it.
  return std::unique_ptr<LabelFont>(new LabelFont(std::move(library), file));
}

// Glyph index 0 means that the font lacks the character. Spaces are exempt, and an empty text
// counts as covered.
bool LabelFont::Covers(const std::u32string& text) const {
  for (char32_t c : text)
    if (c != U' ' && FT_Get_Char_Index(library_->face, c) == 0) return false;
  return true;
}

int LabelFont::Measure(const std::u32string& text, int pixels) {
  FT_Face face = library_->face;
  // The size stays set on the face; Draw depends on that.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  long advance = 0;
  for (char32_t c : text)
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP) == 0) advance += face->glyph->advance.x;
  // Advances are in 1/64 pixel and are rounded up: 641 becomes 11 pixels.
  return static_cast<int>((advance + 63) / 64);
}

void LabelFont::Draw(Picture& picture, const std::u32string& text, int pixels, double x,
                     int baseline, Colour colour, TextAlign align) {
  // Needed for left-aligned text too, since this call sets the size for the glyphs below.
  const int width = Measure(text, pixels);
  double pen = x;
  if (align == TextAlign::Centre) pen -= width / 2.0;
  if (align == TextAlign::Right) pen -= width;
  // The pen keeps 1/64 pixels, so fractions add up along the line instead of being lost at each
  // glyph.
  long pen26 = std::lround(pen * 64);
  FT_Face face = library_->face;
  for (char32_t c : text) {
    // A character that fails to load is skipped without moving the pen, just as Measure leaves it
    // out of the width.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = static_cast<int>(pen26 / 64) + glyph->bitmap_left;
    const int top = baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned column = 0; column < bitmap.width; ++column) {
        // Rows are pitch bytes apart, which may be more than the width. Each byte is a coverage
        // from 0 to 255: 128 blends at about half strength.
        const unsigned char level = bitmap.buffer[row * bitmap.pitch + column];
        if (level) picture.Blend(left + int(column), top + int(row), colour, level / 255.0);
      }
    pen26 += glyph->advance.x;
  }
}

}  // namespace demo
