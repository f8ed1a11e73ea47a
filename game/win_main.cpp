// The program's entry function.
#include <cstring>
#include <string>

#include "framework/path_utils.h"
#include "game/game_application.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine, int showCommand) {
  char path[260] = {0};
  GetModuleFileNameA(instance, path, sizeof path);
  // The folder: the path cut at its last separator.
  const int cut = LastSeparator(path);
  if (cut >= 0) path[cut] = '\0';
  SetCurrentDirectoryA(path);
  theApp.programDirectory = path;
  theApp.pathMode = 1;
  theApp.SetMutexName("mutexname");
  return theApp.CreateAndRun(instance, prevInstance, commandLine, showCommand);
}
