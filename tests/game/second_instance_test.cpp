// The program itself, started while another holder has its single-instance mutex.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/windows.h"

namespace {

std::string RunProgram(const std::string& command, int* exitCode) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
  return output;
}

// The single-instance lock lives in a runtime folder of this test's own, which the program
// started below inherits: a game running on the same machine does not count.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    const std::filesystem::path folder =
        std::filesystem::path(TEST_BINARY_DIR) / "second_instance_runtime";
    std::filesystem::create_directories(folder);
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previous_ = previous;
    hadPrevious_ = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (hadPrevious_) {
      setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }

 private:
  std::string previous_;
  bool hadPrevious_ = false;
};

TEST(SecondInstanceTest, RefusesToStartWhileAnotherInstanceRuns) {
  PrivateRuntimeFolder runtime;
  SetLastError(ERROR_SUCCESS);
  HANDLE held = CreateMutexA(nullptr, TRUE, "mutexname");
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

  int exitCode = 0;
  const std::string output = RunProgram(
      "cd / && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " TOOLS_BINARY_DIR "/sorvane 2>&1",
      &exitCode);
  EXPECT_EQ(exitCode, 255);  // -1
  EXPECT_NE(output.find(reinterpret_cast<const char*>(u8"二重起動できません")), std::string::npos)
      << output;

  ReleaseMutex(held);
  CloseHandle(held);
}

}  // namespace
