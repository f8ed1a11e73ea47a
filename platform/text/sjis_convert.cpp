// Shift-JIS (code page 932) to UTF-8 for everything that SDL shows: captions and message boxes.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/user/sdl_bridge.h"

namespace platform::detail {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Without a CP932 converter only ASCII survives.
std::string AsciiOnly(const std::string& input) {
  std::string out;
  for (unsigned char c : input) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += kReplacement;
  }
  return out;
}

}  // namespace

std::string ShiftJisToUtf8(const char* text) {
  if (!text || !*text) return {};
  std::string input(text);
  iconv_t converter = iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<iconv_t>(-1)) return AsciiOnly(input);

  std::string out;
  char* in = input.data();
  size_t inLeft = input.size();
  char buffer[256];
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, outPtr);
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    out += kReplacement;
    if (errno == EILSEQ) {
      ++in;  // skip the byte that cannot start a character; the next one is read afresh
      --inLeft;
    } else {
      break;  // EINVAL: a lead byte at the very end
    }
  }
  iconv_close(converter);
  return out;
}

}  // namespace platform::detail
