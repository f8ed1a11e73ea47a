/*
 * Points XDG_RUNTIME_DIR and TMPDIR at two folders inside one fresh folder, and deletes that
 * folder at the end. The chosen path and the original runtime folder are kept in function-local
 * strings, which exist from their first use on.
 */
#include "support/private_folders.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace test_support {
namespace {

std::string& Root() {
  static std::string root;
  return root;
}

std::string& UserRuntime() {
  static std::string folder;
  return folder;
}

}  // namespace

bool MakePrivateFolders() {
  namespace fs = std::filesystem;
  // Copied before setenv below replaces the variable.
  if (const char* runtime = getenv("XDG_RUNTIME_DIR")) UserRuntime() = runtime;
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/sorvane-tests-XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {  // made with mode 0700, as a runtime folder must be
    std::perror("sorvane tests: cannot make a private folder");
    return false;
  }
  // Recorded before the subfolders are made, so that RemovePrivateFolders can clean up after a
  // failure there.
  Root() = pattern;
  const fs::path runtime = fs::path(pattern) / "runtime";
  const fs::path temporary = fs::path(pattern) / "tmp";
  std::error_code error;
  if (!fs::create_directory(runtime, error) || !fs::create_directory(temporary, error)) {
    std::fprintf(stderr, "sorvane tests: cannot make %s: %s\n", pattern.c_str(),
                 error.message().c_str());
    return false;
  }
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("TMPDIR", temporary.c_str(), 1);
  return true;
}

void RemovePrivateFolders() {
  if (Root().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(Root(), ignored);
  Root().clear();
}

const std::string& UserRuntimeFolder() { return UserRuntime(); }

}  // namespace test_support
