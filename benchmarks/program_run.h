// What the whole-program benchmarks share: the build folder the program's data lies in, the
// wall clock their figures are taken with, and the peak resident memory of the process.
#pragma once

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace program_run {

// The build folder: the benchmark lives in its benchmarks/ folder.
inline std::string BuildFolder() {
  char exe[4096] = {0};
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  return std::filesystem::path(std::string(exe, n > 0 ? static_cast<size_t>(n) : 0))
      .parent_path()
      .parent_path();
}

// Seconds of the monotonic clock.
inline double NowSeconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The peak resident memory of this process in kB (VmHWM); -1 when it cannot be read.
inline long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace program_run
