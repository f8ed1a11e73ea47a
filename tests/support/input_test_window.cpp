/*
 * Opens a visible window and gives it the input focus for tests, and removes it with the object.
 * Key injects a key event and then runs Pump, which dispatches the waiting messages on the calling
 * thread.
 */
#include "input_test_window.h"

#include "platform/testing/platform.h"

namespace input_test {
namespace {

constexpr char kClassName[] = "InputTestWindow";

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

FocusedWindow::FocusedWindow() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.lpszClassName = kClassName;
  RegisterClassExA(&windowClass);
  hwnd = CreateWindowExA(0, kClassName, "input", WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 0, 0, 800,
                         600, nullptr, nullptr, nullptr, nullptr);
  if (hwnd) platform::testing::SetWindowFocus(hwnd, true);
  Pump();
}

FocusedWindow::~FocusedWindow() {
  // A test may have destroyed the window already.
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  Pump();
  UnregisterClassA(kClassName, nullptr);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken off the queue and ends the pump; messages behind it wait for the next call.
    if (msg.message == WM_QUIT) break;
    DispatchMessageA(&msg);
  }
}

void Key(int sdlScancode, bool down) {
  platform::testing::InjectKey(sdlScancode, down);
  Pump();
}

}  // namespace input_test
