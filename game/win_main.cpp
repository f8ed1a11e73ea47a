// The program's entry function.
#include <string>
#include <vector>

#include "framework/path_utils.h"
#include "game/game_application.h"

namespace {

// The longest path the system's file functions take.
constexpr DWORD kLongestPath = 32768;

// The program file's whole path, or empty. A path that does not fit is cut by
// GetModuleFileNameA, which then returns the buffer's full size: the buffer grows until the
// result is shorter than it.
std::string ProgramFilePath(HINSTANCE instance) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(instance, buffer.data(), buffer.size());
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    if (buffer.size() >= kLongestPath) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine, int showCommand) {
  std::string path = ProgramFilePath(instance);
  // The folder: the path cut at its last separator. The game runs in that folder or not at
  // all: its data, settings and saves are relative to the current directory.
  const int cut = LastSeparator(path);
  if (cut >= 0) path.resize(static_cast<size_t>(cut));
  if (cut < 0 || !SetCurrentDirectoryA(path.c_str())) {
    MessageBoxA(nullptr, "プログラムのフォルダを開けません", "エラー", MB_ICONERROR);
    return 1;
  }
  theApp.programDirectory = path;
  theApp.pathMode = 1;
  theApp.SetMutexName("mutexname");
  return theApp.CreateAndRun(instance, prevInstance, commandLine, showCommand);
}
