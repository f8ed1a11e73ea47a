// The FreeType library and the faces opened from font files, each file opened once and kept for
// the life of the process (fonts are small in number and never unloaded). Callers hold GdiLock.
// Only platform/ includes this header.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gdi/font_catalog.h"

namespace platform::gdi {

// The face of the file with its Unicode character map selected; null when it cannot be opened.
FT_Face OpenFace(const FontFile& file);

}  // namespace platform::gdi
