// The program asked to end from outside, by an interrupt from the terminal or at the end of the
// session: it ends as after the close button answered Yes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "run_program.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kSettingsSize = 101656;

struct EndCase {
  const char* name;
  int signal;
  bool atTitle;  // with the title's music playing from its temporary copy; else at start-up
};

class EndSignalTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndSignalTest, EndsAsTheCloseButtonDoes) {
  ScratchFolder scratch("end_signal");
  const fs::path runtime = scratch.Root() / "runtime", temporary = scratch.Root() / "tmp",
                 folder = scratch.Root() / "game", settings = folder / "config" / "conf.dat";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  fs::create_directories(temporary);
  ASSERT_TRUE(game_test::InstallProgram(folder, TOOLS_BINARY_DIR));
  const std::string command = "cd / && XDG_RUNTIME_DIR='" + runtime.string() + "' TMPDIR='" +
                              temporary.string() +
                              "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
                              (folder / "sorvane").string() + "' 2>/dev/null";
  auto exists = [](const fs::path& path) { return [path] { return fs::exists(path); }; };
  {
    // A first run writes the default settings.
    game_test::ChildProcess first(command);
    ASSERT_TRUE(game_test::WaitUntil(exists(settings), 60));
    first.Signal(SIGKILL);
    first.Wait(10);
  }
  // Settings cut short are written whole at the next exit; the save folder that start-up makes
  // tells that the next run is under way.
  fs::resize_file(settings, 4096);
  fs::remove_all(folder / "save");

  const EndCase& c = GetParam();
  game_test::ChildProcess game(command);
  ASSERT_TRUE(game.Started());
  if (c.atTitle) {
    ASSERT_TRUE(game_test::WaitUntil([&] { return !fs::is_empty(temporary); }, 60));
  } else {
    ASSERT_TRUE(game_test::WaitUntil(exists(folder / "save"), 60));
  }
  ASSERT_TRUE(game.Signal(c.signal));
  EXPECT_EQ(game.Wait(30), 0);
  // At the title the title screen has written the settings already; before it, only the exit
  // writes them.
  if (!c.atTitle) {
    EXPECT_EQ(fs::file_size(settings), kSettingsSize) << "the settings are written at the exit";
  }
  for (const auto& entry : fs::directory_iterator(temporary))
    ADD_FAILURE() << "left behind: " << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest,
                         ::testing::Values(EndCase{"TermAtTheTitle", SIGTERM, true},
                                           EndCase{"InterruptAtStartUp", SIGINT, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
