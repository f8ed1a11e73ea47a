// An X server of the test's own (Xvfb on a free display number), for the tests that need a real
// window system, and the child process of the test binary that runs under it: SDL chooses its
// video driver once per process, so such a test runs its body in a child with the X11 driver.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace test_support {

class XvfbServer {
 public:
  // Starts the server; Display() stays empty when it cannot start.
  explicit XvfbServer(const std::vector<std::string>& extraArguments = {});
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs the tests of this binary that `filter` names, disabled ones included, in a child process
// with the X11 video driver on `display`, `childVariable` set to 1 and the `environment` given
// (name, value); returns its exit status (-1 when it did not exit by itself) and its output.
int RunTestChild(const std::string& display, const std::string& filter,
                 const std::string& childVariable, std::string* output,
                 const std::vector<std::pair<std::string, std::string>>& environment = {});

}  // namespace test_support
