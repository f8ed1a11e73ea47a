/*
 * Walks Shift-JIS text one code at a time, and converts a single code to Unicode by unpacking it
 * into bytes for the shared text decoder.
 */
#include "platform/gdi/shift_jis_codes.h"

#include <string>

#include "platform/text/shift_jis.h"

namespace platform::gdi {

size_t NextShiftJisCode(const char* text, size_t length, size_t position, UINT& code) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (platform::text::IsCodePage932LeadByte(lead) && position + 1 < length) {
    code = lead * 256u + static_cast<unsigned char>(text[position + 1]);
    return 2;
  }
  code = lead;
  return 1;
}

std::optional<char32_t> ShiftJisCodeToUnicode(UINT code) {
  if (code > 0xFFFF) return std::nullopt;
  std::string bytes;
  // 0x82A0 becomes the bytes 82 A0, while 0x41 stays a single byte with no zero before it.
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  const std::optional<std::u32string> unicode = platform::text::ShiftJisToUtf32(bytes);
  if (!unicode || unicode->size() != 1) return std::nullopt;
  return (*unicode)[0];
}

}  // namespace platform::gdi
