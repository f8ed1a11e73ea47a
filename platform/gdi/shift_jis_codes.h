// Shift-JIS (code page 932) characters as the glyph functions take them: one byte, or a lead byte
// and a trail byte given as lead × 256 + trail. Only platform/ includes this header.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/win_types.h"

namespace platform::gdi {

// The character at text[position] (position < length): its code and its length in bytes (2 for a
// lead byte of code page 932 with a byte after it, else 1).
size_t NextShiftJisCode(const char* text, size_t length, size_t position, UINT& code);

// The Unicode character of a code; nothing when code page 932 has none.
std::optional<char32_t> ShiftJisCodeToUnicode(UINT code);

}  // namespace platform::gdi
