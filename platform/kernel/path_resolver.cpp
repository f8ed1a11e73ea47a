// The path resolver: game paths (Shift-JIS, "\" or "/") to Linux paths (UTF-8, "/"), with the
// case-insensitive component match of the original platform's file system.
#include "platform/kernel/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/text/shift_jis.h"

namespace platform::detail {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool EqualIgnoringAsciiCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return !a[i] && i == b.size();
}

// The entry of `folder` that equals `name` without regard to ASCII case, the first in byte order
// when several do; empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (dirent* entry = readdir(dir)) {
    if (EqualIgnoringAsciiCase(entry->d_name, name) && (best.empty() || entry->d_name < best))
      best = entry->d_name;
  }
  closedir(dir);
  return best;
}

struct SplitPath {
  bool absolute = false;
  bool trailingSeparator = false;
  std::vector<std::string> components;  // converted to UTF-8
};

// Splits at "\" and "/", but not at the second byte of a Shift-JIS character (which may be 0x5C).
SplitPath Split(const char* path) {
  SplitPath split;
  split.absolute = path[0] == '/' || path[0] == '\\';
  std::string component;
  auto flush = [&] {
    // A component that does not convert is kept as it is.
    if (!component.empty())
      split.components.push_back(text::ShiftJisToUtf8Exact(component).value_or(component));
    component.clear();
  };
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') {
      flush();
      split.trailingSeparator = true;
      continue;
    }
    split.trailingSeparator = false;
    component += *p;
    if (text::IsCodePage932LeadByte(static_cast<unsigned char>(*p)) && p[1]) component += *++p;
  }
  flush();
  return split;
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path || !*path) return {};
  const SplitPath split = Split(path);
  std::string exact = split.absolute ? "/" : "";
  for (const std::string& component : split.components) exact = Join(exact, component);
  if (split.trailingSeparator && exact.back() != '/') exact += '/';
  if (Exists(exact)) return exact;

  std::string resolved = split.absolute ? "/" : "";
  bool matching = true;  // false from the first component that matches nothing
  for (const std::string& component : split.components) {
    std::string name = component;
    if (matching && name != "." && name != ".." && !Exists(Join(resolved, name))) {
      name = FindIgnoringCase(resolved, component);
      if (name.empty()) {
        name = component;
        matching = false;
      }
    }
    resolved = Join(resolved, name);
  }
  if (split.trailingSeparator && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string ToGamePath(const std::string& nativePath) {
  // A name that does not convert is kept as it is.
  return text::Utf8ToShiftJis(nativePath).value_or(nativePath);
}

}  // namespace platform::detail
