// The program itself, started while another holder has its single-instance mutex.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"
#include "run_program.h"

namespace {

using game_test::RunProgram;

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
