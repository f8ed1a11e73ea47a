// Shift-JIS (code page 932) text: the lead-byte tests and the conversions to and from UTF-8 and
// UTF-32 (through iconv).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The lead bytes of code page 932: 0x81–0x9F and 0xE0–0xFC. A lead byte and the byte after it
// are one character.
constexpr bool IsCodePage932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The lead bytes of code page 932 and also 0xFD and 0xFE, which the code page leaves unused:
// 0x81–0x9F and 0xE0–0xFE. The text drawing of tiled textures walks text by this range.
constexpr bool IsLeadByteUpToFE(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE);
}

// Shift-JIS to UTF-8 for text that is only shown (captions, message boxes, messages): bytes that
// do not convert become U+FFFD, and without a code page 932 converter only ASCII survives. Null
// gives an empty text.
std::string ShiftJisToUtf8(const char* text);

// The exact conversions: nothing when any byte of the text does not convert (or iconv has no
// code page 932). ASCII text comes back as it is.
std::optional<std::string> ShiftJisToUtf8Exact(std::string_view text);
std::optional<std::string> Utf8ToShiftJis(std::string_view text);
// Shift-JIS to UTF-32, one code point per character.
std::optional<std::u32string> ShiftJisToUtf32(std::string_view text);

}  // namespace platform::text
