// Shift-JIS (code page 932) characters as the glyph functions take them: one byte, or a lead byte
// and a trail byte given as lead × 256 + trail. Only platform/ includes this header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/win_types.h"

namespace platform::gdi {

// 0x81–0x9F and 0xE0–0xFC.
bool IsShiftJisLeadByte(unsigned char byte);

// The character at text[position] (position < length): its code and its length in bytes (2 for a
// lead byte with a byte after it, else 1).
size_t NextShiftJisCode(const char* text, size_t length, size_t position, UINT& code);

// The Unicode character of a code; nothing when code page 932 has none.
std::optional<char32_t> ShiftJisCodeToUnicode(UINT code);

// UTF-8 text in Shift-JIS; nothing when a character has no Shift-JIS form.
std::optional<std::string> Utf8ToShiftJis(const std::string& text);

}  // namespace platform::gdi
