/*
 * Forks children and learns from them through pipes: the server's constructor blocks until Xvfb
 * reports its display number, and RunTestChild gathers a test run's output until the pipe closes.
 * The display string from the first goes to the second while the server object lives, since its
 * destructor stops the server.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace test_support {
namespace {

const char kXvfb[] = "/usr/bin/Xvfb";

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments) {
  if (access(kXvfb, X_OK) != 0) return;
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  std::vector<std::string> arguments = {kXvfb, "-displayfd",  fd,          "-screen",
                                        "0",   "1024x768x24", "-nolisten", "tcp"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, so that vector must stay unchanged until
  // execv.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDOUT_FILENO);
    dup2(devnull, STDERR_FILENO);
    execv(kXvfb, argv.data());
    _exit(127);
  }
  // With the parent's write end closed, a server that dies without reporting ends the read loop
  // below instead of blocking it.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // A reported 99 becomes ":99".
  if (!number.empty()) display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

int RunTestChild(const std::string& display, const std::string& filter,
                 const std::string& childVariable, std::string* output,
                 const std::vector<std::pair<std::string, std::string>>& environment) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const std::string filterArgument = "--gtest_filter=" + filter;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv(childVariable.c_str(), "1", 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    // The child runs the named tests whichever shard the parent is.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    execl("/proc/self/exe", "tests", "--gtest_also_run_disabled_tests", filterArgument.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) output->append(buffer, n);
  close(fds[0]);
  int status = 0;
  // Waits only once the output is drained: a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  // A child that exits with 1 gives 1, a failed execl 127, death by a signal -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support
