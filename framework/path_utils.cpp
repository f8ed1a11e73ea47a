/*
 * Splits paths at their last separator, tests names for absolute forms and ".." parts, and probes
 * the disk for image files. Both splitters cut at LastSeparator, so folder part plus file-name
 * part gives back the path. The image search combines them with the program's folder as its
 * fallback.
 */
#include "framework/path_utils.h"

#include <algorithm>
#include <cctype>

#include "framework/sjis_text.h"
#include "platform/windows.h"

const char* const ImageExtensions[6] = {"", ".png", ".jpg", ".jpeg", ".bmp", ".gif"};

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int LastSeparator(const std::string& path) {
  return std::max(ReverseFindMbcs(path.c_str(), '\\'), ReverseFindMbcs(path.c_str(), '/'));
}

std::string GetDirectoryPart(const std::string& path) {
  const int at = LastSeparator(path);
  return at < 0 ? std::string() : path.substr(0, static_cast<size_t>(at) + 1);
}

std::string GetFileNamePart(const std::string& path) {
  const int at = LastSeparator(path);
  return at < 0 ? path : path.substr(static_cast<size_t>(at) + 1);
}

bool StaysInFolder(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '\\' || name[0] == '/') return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (name.size() >= 2 && name[1] == ':' && first < 0x80 && std::isalpha(first)) return false;
  size_t partStart = 0;
  // Runs one step past the last character so that the final part, which no separator ends, is
  // compared too: "a\.." fails at i == 4.
  for (size_t i = 0; i <= name.size();) {
    const bool end = i == name.size();
    if (end || name[i] == '\\' || name[i] == '/') {
      if (name.compare(partStart, i - partStart, "..") == 0) return false;
      partStart = i + 1;
      ++i;
      continue;
    }
    // Stepping over both bytes keeps a trail byte equal to "\" from splitting a part; a lead byte
    // at the very end counts as one, so i still lands on size().
    i += IsMbcsLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1;
  }
  return true;
}

std::string GetProgramDirectory() {
  char buffer[MAX_PATH] = {0};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  // A result of MAX_PATH means the path was cut short.
  if (n == 0 || n >= MAX_PATH) return std::string();
  return GetDirectoryPart(buffer);
}

std::string ResolveImagePath(const std::string& name) {
  for (const char* extension : ImageExtensions) {
    const std::string candidate = name + extension;
    if (FileExists(candidate)) return candidate;
  }
  // Any folder in name is dropped here: "img\a" is retried as "a" beside the program.
  const std::string local = GetProgramDirectory() + GetFileNamePart(name);
  for (const char* extension : ImageExtensions) {
    const std::string candidate = local + extension;
    if (FileExists(candidate)) return candidate;
  }
  return std::string();
}
