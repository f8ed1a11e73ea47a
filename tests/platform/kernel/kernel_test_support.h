// Helpers shared by the kernel tests (tests/platform/kernel/*_test.cpp).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/state.h"

namespace kernel_test {

// Puts the kernel back to its start state around every test.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::detail::ResetKernelTestState(); }
  void TearDown() override { platform::detail::ResetKernelTestState(); }
};

// A fresh folder for one test, removed with its contents at the end.
class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/kernel-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A UTF-8 literal (u8"...") as bytes; plain literals are Shift-JIS in this project.
template <size_t N>
std::string Utf8(const char8_t (&text)[N]) {
  return std::string(reinterpret_cast<const char*>(text), N - 1);
}

}  // namespace kernel_test
