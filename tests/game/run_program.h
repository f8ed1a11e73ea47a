// Runs the program (or any shell command) as a child process and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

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

}  // namespace game_test
