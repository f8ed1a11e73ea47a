// The metrics of the selected font and the extent of a text.
#include <algorithm>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/shift_jis_codes.h"
#include "platform/win_gdi.h"

using namespace platform::gdi;

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  auto lock = GdiLock();
  GlyphSource* source = SourceOf(hdc);
  if (source == nullptr || metrics == nullptr) return FALSE;
  // Filled locally first, so the caller's structure stays untouched when the font has no metrics.
  TEXTMETRICA tm{};
  if (!source->Metrics(tm)) return FALSE;
  *metrics = tm;
  return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  auto lock = GdiLock();
  GlyphSource* source = SourceOf(hdc);
  if (source == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
    return FALSE;
  TEXTMETRICA tm{};
  if (!source->Metrics(tm)) return FALSE;
  // Summed in 64 bits so that a long text cannot overflow before the clamp to the largest LONG.
  long long width = 0;
  const size_t length = static_cast<size_t>(count);
  for (size_t position = 0; position < length;) {
    UINT code = 0;
    // Steps over 1 or 2 bytes, so a trail byte is not measured as a character of its own.
    position += NextShiftJisCode(text, length, position, code);
    int advance = 0;
    // A character of unknown advance adds no width and does not fail the call.
    if (source->Advance(code, advance)) width += advance;
  }
  size->cx = static_cast<LONG>(std::min<long long>(width, 0x7FFFFFFF));
  size->cy = tm.tmHeight;
  return TRUE;
}
