// GetGlyphOutlineA: the grey bitmap of one glyph, rows padded to 4 bytes.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_objects.h"
#include "platform/win_gdi.h"

using namespace platform::gdi;

namespace {

// A FIXED number keeps its whole part in value and its fraction in fract, so 1.0 is exactly {1,
// 0}; a scale of 1.5 already fails on fract.
bool IsIdentity(const MAT2& m) {
  return m.eM11.value == 1 && m.eM11.fract == 0 && m.eM12.value == 0 && m.eM12.fract == 0 &&
         m.eM21.value == 0 && m.eM21.fract == 0 && m.eM22.value == 1 && m.eM22.fract == 0;
}

}  // namespace

DWORD GetGlyphOutlineA(HDC hdc, UINT character, UINT format, LPGLYPHMETRICS metrics,
                       DWORD bufferSize, LPVOID buffer, CONST MAT2* matrix) {
  // Held until return, because the image fetched below stays valid only until the next call of
  // Glyph.
  auto lock = GdiLock();
  GlyphSource* source = SourceOf(hdc);
  // Only the grey bitmap in the face's own orientation is provided.
  if (source == nullptr || metrics == nullptr || matrix == nullptr || !IsIdentity(*matrix) ||
      format != GGO_GRAY8_BITMAP || character > 0xFFFF)
    return GDI_ERROR;
  const GlyphImage* image = nullptr;
  if (!source->Glyph(character, image) || image == nullptr) return GDI_ERROR;

  const bool blank = image->width <= 0 || image->height <= 0;
  GLYPHMETRICS gm{};
  // A blank glyph reports a black box of one pixel and no bitmap.
  gm.gmBlackBoxX = blank ? 1 : static_cast<UINT>(image->width);
  gm.gmBlackBoxY = blank ? 1 : static_cast<UINT>(image->height);
  gm.gmptGlyphOrigin.x = image->originX;
  gm.gmptGlyphOrigin.y = image->originY;
  // The field is 16 bits wide: an advance of 40000 is held at 32767 instead of wrapping to a
  // negative step.
  gm.gmCellIncX = static_cast<short>(std::clamp(image->advance, -32768, 32767));
  gm.gmCellIncY = 0;
  *metrics = gm;
  if (blank) return 0;

  // Adding 3 and clearing the two low bits rounds up to a multiple of 4: a width of 5 gives a
  // pitch of 8, and 8 stays 8.
  const size_t pitch = (static_cast<size_t>(image->width) + 3) & ~size_t{3};
  const size_t size = pitch * static_cast<size_t>(image->height);
  if (size >= GDI_ERROR) return GDI_ERROR;
  // A call without a buffer asks for the size; the metrics are already filled in by then.
  if (buffer == nullptr || bufferSize == 0) return static_cast<DWORD>(size);
  if (bufferSize < size) return GDI_ERROR;
  auto* out = static_cast<BYTE*>(buffer);
  for (int i = 0; i < image->height; ++i) {
    BYTE* row = out + static_cast<size_t>(i) * pitch;
    // Source rows lie width bytes apart, output rows pitch bytes apart, so each row is copied on
    // its own.
    std::memcpy(row, image->levels.data() + static_cast<size_t>(i) * image->width,
                static_cast<size_t>(image->width));
    std::memset(row + image->width, 0, pitch - static_cast<size_t>(image->width));
  }
  return static_cast<DWORD>(size);
}
