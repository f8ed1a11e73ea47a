// Glyphs of an installed face through FreeType, anti-aliased in grey, at the size a logical font
// asks for. Only platform/ includes this header.
#pragma once

#include <memory>

#include "platform/gdi/glyph_source.h"
#include "platform/win_gdi.h"

namespace platform::gdi {

// The face that the font's face name resolves to (font_catalog.h) at the font's height and width:
// a positive lfHeight is the cell height (ascent + descent), a negative one the character (em)
// height, 0 the default cell height of 16 pixels; a non-zero lfWidth makes the average width of a
// half-width character that many pixels. Null when no face can be opened.
std::shared_ptr<GlyphSource> OpenFaceSource(const LOGFONTA& logFont);

}  // namespace platform::gdi
