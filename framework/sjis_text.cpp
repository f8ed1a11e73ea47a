#include "framework/sjis_text.h"

#include <cstring>
#include <string>

#include "platform/text/shift_jis.h"

bool IsLeadByte(unsigned char c) { return platform::text::IsLeadByteUpToFE(c); }

bool IsMbcsLeadByte(unsigned char c) { return platform::text::IsCodePage932LeadByte(c); }

// Length in bytes of the character at text[i]: a lead byte takes the next byte with it unless
// the terminator follows.
static size_t CharLength(const char* text, size_t i) {
  if (IsMbcsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') return 2;
  return 1;
}

int ReplaceMbcsChar(char* text, const char* find, const char* repl) {
  if (text[0] == '\0') return 1;
  const size_t findLength = std::strlen(find);
  const size_t originalLength = std::strlen(text);
  std::string result;
  result.reserve(originalLength);
  for (size_t i = 0; text[i] != '\0';) {
    const size_t n = CharLength(text, i);
    if (findLength == n && std::memcmp(text + i, find, n) == 0) {
      // Keep whole characters only, and never more than the original text holds.
      const size_t replLength = std::strlen(repl);
      if (result.size() + replLength <= originalLength) result.append(repl, replLength);
    } else if (result.size() + n <= originalLength) {
      result.append(text + i, n);
    }
    i += n;
  }
  std::memcpy(text, result.c_str(), result.size() + 1);
  return 0;
}

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool CharEquals(char a, char b) { return a == b; }

bool IsTrailBytePosition(const char* text, size_t pos) {
  size_t i = 0;
  while (i < pos && text[i] != '\0') {
    const size_t n = CharLength(text, i);
    if (i + n > pos) return true;  // pos is the second byte of the character at i
    i += n;
  }
  return false;
}

int ReverseFindMbcs(const char* text, char c) {
  int found = -1;
  for (size_t i = 0; text[i] != '\0';) {
    if (text[i] == c) found = static_cast<int>(i);
    i += CharLength(text, i);
  }
  return found;
}
