// The program itself, started while another holder has its single-instance mutex; and the
// tests, which a game running outside them must not disturb.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/windows.h"
#include "run_program.h"
#include "support/private_folders.h"

namespace {

using game_test::RunProgram;

// Holds the single-instance lock file where a game the user started keeps it, as that game
// does while it runs (or finds it held by such a game).
class OutsideGame {
 public:
  OutsideGame() {
    const std::string& runtime = test_support::UserRuntimeFolder();
    struct stat info;
    const bool useRuntime = runtime.starts_with("/") && stat(runtime.c_str(), &info) == 0 &&
                            S_ISDIR(info.st_mode);
    path_ = (useRuntime ? runtime : std::string("/tmp")) + "/sorvane-mutex-" +
            std::to_string(getuid()) + "-mutexname";
    created_ = access(path_.c_str(), F_OK) != 0;
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && (fcntl(fd_, F_OFD_SETLK, &lock) == 0 || errno == EAGAIN || errno == EACCES);
  }
  ~OutsideGame() {
    if (fd_ >= 0) close(fd_);
    if (created_) unlink(path_.c_str());
  }
  bool Held() const { return held_; }

 private:
  std::string path_;
  bool created_ = false;
  int fd_ = -1;
  bool held_ = false;
};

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

// A game running on the machine holds its lock in the user's folders; the tests have their own.
TEST(SecondInstanceTest, AGameRunningOutsideTheTestsDoesNotReachThem) {
  OutsideGame game;
  ASSERT_TRUE(game.Held());
  SetLastError(ERROR_SUCCESS);
  HANDLE mine = CreateMutexA(nullptr, TRUE, "mutexname");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ReleaseMutex(mine);
  CloseHandle(mine);
}

}  // namespace
