// The program started where there is no display and no video driver was chosen.
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"

namespace {

TEST(NoDisplayTest, SaysSoAndEndsWithAFailure) {
  int exitCode = 0;
  // The time limit only keeps a program that runs on unseen from holding up the tests.
  const std::string output = game_test::RunProgram(
      "cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
      "timeout -s KILL 30 " TOOLS_BINARY_DIR "/sorvane 2>&1",
      &exitCode);
  EXPECT_EQ(exitCode, 1) << output;
  EXPECT_NE(output.find("No display to show the game on"), std::string::npos) << output;
}

}  // namespace
