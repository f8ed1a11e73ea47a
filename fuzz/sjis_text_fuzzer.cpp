// Shift-JIS text walked character by character: replacing characters, finding the last of a
// byte that is not a trail byte, and splitting paths at their last separator. The input is a
// one- or two-byte character to find, one to put in its place, and the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/pack_archive.h"
#include "framework/path_utils.h"
#include "framework/sjis_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// A terminated copy in a heap block of exactly its size, so that a read past the terminator is
// caught.
std::vector<char> Terminated(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t findLength = 1 + (data[0] & 1);
  const size_t replLength = (data[0] >> 1) & 3;  // 0 to 3 bytes
  if (size < 1 + findLength + replLength) return 0;
  const std::vector<char> find = Terminated(data + 1, findLength);
  const std::vector<char> repl = Terminated(data + 1 + findLength, replLength);
  const uint8_t* body = data + 1 + findLength + replLength;
  const size_t bodySize = size - 1 - findLength - replLength;

  std::vector<char> text = Terminated(body, bodySize);
  const size_t length = std::strlen(text.data());

  for (const char c : {'\\', '/', '.', text[0]}) {
    const int at = ReverseFindMbcs(text.data(), c);
    Check(at >= -1 && at < static_cast<int>(length));
    if (at >= 0) Check(text[static_cast<size_t>(at)] == c && !IsTrailBytePosition(text.data(), static_cast<size_t>(at)));
  }
  for (size_t pos = 0; pos <= length && pos < 64; ++pos) IsTrailBytePosition(text.data(), pos);

  const std::string path(text.data());
  const int separator = LastSeparator(path);
  Check(separator >= -1 && separator < static_cast<int>(path.size()));
  if (separator >= 0) Check(path[static_cast<size_t>(separator)] == '\\' || path[static_cast<size_t>(separator)] == '/');
  Check(GetDirectoryPart(path) + GetFileNamePart(path) == path);
  Check(PackNameKey(path).size() == path.size());

  const int replaced = ReplaceMbcsChar(text.data(), find.data(), repl.data());
  Check(replaced == (length == 0 ? 1 : 0));
  Check(std::strlen(text.data()) <= length);
  return 0;
}
