// The program installed in a folder whose path is longer than the classic 260-byte path buffer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(LongProgramFolderTest, TheProgramRunsInItsOwnFolder) {
  ScratchFolder scratch("long_program_folder");
  const fs::path runtime = scratch.Root() / "runtime";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  fs::create_directories(scratch.Root() / "tmp");
  // Three levels, so that a cut path still ends in an existing folder above the program's.
  const fs::path folder =
      scratch.Root() / std::string(120, 'a') / std::string(120, 'b') / std::string(60, 'c');
  ASSERT_GT(folder.string().size(), 300u);
  ASSERT_TRUE(game_test::InstallProgram(folder, TOOLS_BINARY_DIR));

  game_test::ChildProcess game("cd / && XDG_RUNTIME_DIR='" + runtime.string() + "' TMPDIR='" +
                               (scratch.Root() / "tmp").string() +
                               "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" +
                               (folder / "sorvane").string() + "' 2>/dev/null");
  ASSERT_TRUE(game.Started());
  // The settings folder appears in the second frame, wherever the program runs.
  auto settingsFolders = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Root()))
      if (entry.is_directory() && entry.path().filename() == "config")
        found.push_back(entry.path());
    return found;
  };
  EXPECT_TRUE(game_test::WaitUntil([&] { return !settingsFolders().empty(); }, 60));
  game.Signal(SIGKILL);
  game.Wait(10);

  EXPECT_EQ(settingsFolders(), std::vector<fs::path>{folder / "config"});
  EXPECT_TRUE(fs::is_directory(folder / "save"));
  for (fs::path above = folder.parent_path(); above != scratch.Root(); above = above.parent_path())
    EXPECT_FALSE(fs::exists(above / "save")) << above;
}

}  // namespace
