#include "platform/gdi/shift_jis_codes.h"

#include <iconv.h>

#include <mutex>

namespace platform::gdi {
namespace {

// One converter for each direction, opened on first use and kept.
class Converter {
 public:
  constexpr Converter(const char* to, const char* from) : to_(to), from_(from) {}
  bool Run(const std::string& input, std::string& output);

 private:
  const char* to_;
  const char* from_;
  std::mutex mutex_;
  iconv_t converter_ = nullptr;
  bool opened_ = false;
  bool usable_ = false;
};

constinit Converter toUnicode("UTF-32LE", "CP932");
constinit Converter toShiftJis("CP932", "UTF-8");

// Converts all of `input`; false when iconv cannot (or the converter does not exist).
bool Converter::Run(const std::string& input, std::string& output) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!opened_) {
    converter_ = iconv_open(to_, from_);
    usable_ = converter_ != reinterpret_cast<iconv_t>(-1);
    opened_ = true;
  }
  if (!usable_) return false;
  iconv_t converter = converter_;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  std::string in = input;
  char* inPtr = in.data();
  size_t inLeft = in.size();
  output.clear();
  bool ok = true;
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    output.append(buffer, outPtr);
    if (result == static_cast<size_t>(-1) && outPtr == buffer) {
      ok = false;  // an invalid or incomplete sequence, not just a full buffer
      break;
    }
  }
  return ok;
}

}  // namespace

bool IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t NextShiftJisCode(const char* text, size_t length, size_t position, UINT& code) {
  const auto lead = static_cast<unsigned char>(text[position]);
  if (IsShiftJisLeadByte(lead) && position + 1 < length) {
    code = lead * 256u + static_cast<unsigned char>(text[position + 1]);
    return 2;
  }
  code = lead;
  return 1;
}

std::optional<char32_t> ShiftJisCodeToUnicode(UINT code) {
  if (code > 0xFFFF) return std::nullopt;
  std::string bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  std::string utf32;
  if (!toUnicode.Run(bytes, utf32) || utf32.size() != 4) return std::nullopt;
  char32_t c = 0;
  for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>(utf32[i]);
  return c;
}

std::optional<std::string> Utf8ToShiftJis(const std::string& text) {
  std::string out;
  if (!toShiftJis.Run(text, out)) return std::nullopt;
  return out;
}

}  // namespace platform::gdi
