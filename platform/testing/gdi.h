// Controls that tests use to drive the graphics device interface: hand-made fonts whose glyphs
// are given bitmaps, the set of installed fonts, the count of live fonts, and failing device
// contexts.
// The game's own code never includes this header.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_gdi.h"

namespace platform::testing {

struct FakeGlyph {
  UINT code = 0;        // one byte, or lead × 256 + trail
  int width = 0;        // 0 × 0: a blank glyph
  int height = 0;
  int originX = 0;      // the bitmap's top-left corner from the pen on the baseline, y up
  int originY = 0;
  int advance = 0;
  std::vector<BYTE> levels;  // width × height levels 0 to 64, row by row, rows not padded
  bool fails = false;   // GetGlyphOutlineA fails for it; its advance still counts in extents
};

struct FakeFont {
  int ascent = 0;
  int descent = 0;
  int averageWidth = 0;
  int maxWidth = 0;
  int defaultAdvance = 0;  // every character without a FakeGlyph: a blank glyph of this advance
  std::vector<FakeGlyph> glyphs;
};

// A font that draws the given glyphs. It is selected, used and deleted like any other font.
HFONT CreateFakeFont(const FakeFont& font);

// From now on fonts come only from this folder (an empty folder is a system with no fonts); null
// goes back to the system's fonts. Fonts made before keep their face. fontconfig keeps the
// folder's cache in its subfolder ".fontconfig-cache".
void UseFontFolder(const char* folder);

// How many font handles are live: made and not yet deleted, the default font among them.
size_t LiveFontCount();

// While on, CreateCompatibleDC and GetDC return null.
void FailDeviceContexts(bool fail);

}  // namespace platform::testing
