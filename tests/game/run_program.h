// Runs the program (or any shell command) as a child process and collects what it prints, or
// keeps it running to signal it and wait for it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

extern char** environ;

namespace game_test {

// The command's standard output (add 2>&1 for its errors too); its exit code, or -1000 when it
// did not exit by itself.
inline std::string RunProgram(const std::string& command, int* exitCode) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
  return output;
}

// Puts a copy of the program into `folder`, with the demo data beside it (linked), as a player
// installs it; false when that cannot be done.
inline bool InstallProgram(const std::filesystem::path& folder, const std::string& buildFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder, error);
  fs::copy_file(fs::path(buildFolder) / "sorvane", folder / "sorvane",
                fs::copy_options::overwrite_existing, error);
  if (error) return false;
  fs::create_directory_symlink(fs::path(buildFolder) / "data", folder / "data", error);
  return !error;
}

// Polls `done` every 50 ms for up to `seconds`; true once it holds.
// (<chrono> does not compile with the program's code page, hence the count of naps.)
inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
  for (int naps = static_cast<int>(seconds * 20); !done(); --naps) {
    if (naps <= 0) return false;
    usleep(50 * 1000);
  }
  return true;
}

// A shell command running as a child; start it with "exec ..." so that the child is the
// program itself and the signals reach it. A child still running at the end is killed.
class ChildProcess {
 public:
  explicit ChildProcess(const std::string& command) {
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      pid_ = -1;
  }
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      int status;
      waitpid(pid_, &status, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Signal(int signal) { return pid_ > 0 && !ended_ && kill(pid_, signal) == 0; }
  // Waits up to `seconds` for the child to end: its exit code, 128 + the signal that ended it,
  // or -1000 while it still runs.
  int Wait(double seconds) {
    if (pid_ <= 0) return -1000;
    if (!ended_) {
      WaitUntil([this] { return Reaped(); }, seconds);
    }
    if (!ended_) return -1000;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

 private:
  bool Reaped() {
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }

  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

}  // namespace game_test
