// The Shift-JIS conversions: one iconv converter for each direction, opened on first use and kept.
#include "platform/text/shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace platform::text {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  constexpr Converter(const char* to, const char* from) : to_(to), from_(from) {}

  // Converts all of `input`; false when a byte does not convert or there is no converter.
  bool Exact(std::string_view input, std::string& output) { return Convert(input, output, false); }
  // Converts all of `input`, with U+FFFD for every byte that does not convert (the converter
  // must produce UTF-8); false only when there is no converter.
  bool Replacing(std::string_view input, std::string& output) {
    return Convert(input, output, true);
  }

 private:
  // Both conversions: a byte that does not convert ends it (false) or, when `replace`, becomes
  // U+FFFD.
  bool Convert(std::string_view input, std::string& output, bool replace);
  // Opens the converter on first use and sets it back to its initial state; null when iconv has
  // no such conversion. Called with mutex_ held.
  iconv_t Ready();

  const char* to_;
  const char* from_;
  std::mutex mutex_;
  iconv_t converter_ = nullptr;
  bool opened_ = false;
  bool usable_ = false;
};

constinit Converter shiftJisToUtf8("UTF-8", "CP932");
constinit Converter utf8ToShiftJis("CP932", "UTF-8");
constinit Converter shiftJisToUtf32("UTF-32LE", "CP932");

iconv_t Converter::Ready() {
  if (!opened_) {
    converter_ = iconv_open(to_, from_);
    usable_ = converter_ != reinterpret_cast<iconv_t>(-1);
    opened_ = true;
  }
  if (!usable_) return nullptr;
  iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  return converter_;
}

bool Converter::Convert(std::string_view input, std::string& output, bool replace) {
  std::lock_guard<std::mutex> lock(mutex_);
  iconv_t converter = Ready();
  if (!converter) return false;
  std::string in(input);
  char* inPtr = in.data();
  size_t inLeft = in.size();
  output.clear();
  while (inLeft > 0) {
    char buffer[256];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    output.append(buffer, outPtr);
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (!replace) return false;
    output += kReplacement;
    if (errno == EILSEQ) {
      ++inPtr;  // skip the byte that cannot start a character; the next one is read afresh
      --inLeft;
    } else {
      break;  // EINVAL: a lead byte at the very end
    }
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string ShiftJisToUtf8(const char* text) {
  if (!text || !*text) return {};
  const std::string_view input(text);
  std::string out;
  if (shiftJisToUtf8.Replacing(input, out)) return out;
  // Without a code page 932 converter only ASCII survives.
  out.clear();
  for (unsigned char c : input) {
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += kReplacement;
  }
  return out;
}

std::optional<std::string> ShiftJisToUtf8Exact(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  if (!shiftJisToUtf8.Exact(text, out)) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToShiftJis(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  if (!utf8ToShiftJis.Exact(text, out)) return std::nullopt;
  return out;
}

std::optional<std::u32string> ShiftJisToUtf32(std::string_view text) {
  std::string bytes;
  if (!shiftJisToUtf32.Exact(text, bytes) || bytes.size() % 4 != 0) return std::nullopt;
  std::u32string out(bytes.size() / 4, U'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    char32_t c = 0;
    for (int b = 3; b >= 0; --b) c = (c << 8) | static_cast<unsigned char>(bytes[i * 4 + b]);
    out[i] = c;
  }
  return out;
}

}  // namespace platform::text
