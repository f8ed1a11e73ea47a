// A window that has the input focus, for tests of keyboard and controller input, with key input
// that goes through the real message pump.
#pragma once

#include "platform/windows.h"

namespace input_test {

class FocusedWindow {
 public:
  FocusedWindow();
  ~FocusedWindow();
  FocusedWindow(const FocusedWindow&) = delete;
  FocusedWindow& operator=(const FocusedWindow&) = delete;

  HWND hwnd = nullptr;
};

// Takes and dispatches every waiting message.
void Pump();
// A key (SDL scancode) going down or up, then the pump.
void Key(int sdlScancode, bool down);

}  // namespace input_test
