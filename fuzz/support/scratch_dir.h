// A private folder for the files a fuzz target writes its input into (the current directory is
// left alone: libFuzzer resolves the corpus folders against it), and the whole-file write the
// targets use.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz_support {

// Makes a fresh folder under the system's temporary folder, removed at exit; returns its path
// with a trailing separator.
inline std::string MakeScratchFolder(const char* name) {
  static std::filesystem::path root;
  if (!root.empty()) return root.string() + "/";
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  root = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  });
  return root.string() + "/";
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace fuzz_support
