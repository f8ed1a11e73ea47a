// The program itself, started while another holder has its single-instance mutex.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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

TEST(SecondInstanceTest, RefusesToStartWhileAnotherInstanceRuns) {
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
