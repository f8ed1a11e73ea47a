// The process entry: hands control to the game's WinMain, as the runtime's start-up code does on
// the original platform. The command line is not passed on; the game reads none.
#include "platform/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine, int showCommand);

int main() {
  char commandLine[1] = {0};
  return WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr, commandLine,
                 SW_SHOWNORMAL);
}
