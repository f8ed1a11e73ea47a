// What a selected font gives the text functions: its metrics, the advance of a character and the
// grey bitmap of its glyph. A face of the system (FreeType) and the hand-made fonts of the tests
// both provide it. Only platform/ includes this header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win_gdi.h"

namespace platform::gdi {

// One glyph as the glyph functions return it, before its rows are padded.
struct GlyphImage {
  int width = 0;   // 0 (or a height of 0) for a blank glyph
  int height = 0;
  int originX = 0;  // the bitmap's top-left corner from the pen on the baseline, y up
  int originY = 0;
  int advance = 0;  // the pen's advance in pixels
  std::vector<uint8_t> levels;  // width × height grey levels 0 to 64, row by row
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The metrics of the font as selected; false when it has none.
  virtual bool Metrics(TEXTMETRICA& metrics) = 0;
  // `code` is a Shift-JIS code: one byte, or lead × 256 + trail. False when the glyph cannot be
  // given. The image stays valid until the next call of Glyph.
  virtual bool Glyph(UINT code, const GlyphImage*& image) = 0;
  // The advance of the character in text extents; false when it is not known.
  virtual bool Advance(UINT code, int& advance) = 0;
};

}  // namespace platform::gdi
