// The process entry: hands control to the game's WinMain, as the runtime's start-up code does on
// the original platform. The command line is not passed on; the game reads none. SIGINT and
// SIGTERM end the program through its message loop instead of where it stands.
#include "platform/user/state.h"
#include "platform/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine, int showCommand);

int main() {
  platform::detail::CatchEndSignals();
  char commandLine[1] = {0};
  return WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr, commandLine,
                 SW_SHOWNORMAL);
}
