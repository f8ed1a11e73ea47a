// The input focus. One of our windows at a time has it, and that window is also the active and
// the foreground window; other programs' windows are outside this model (the focus is then null).
#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

HWND focus = nullptr;  // main thread only

}  // namespace

HWND FocusWindow() { return focus; }

void ChangeFocus(HWND hwnd) {
  HWND old = focus;
  if (old == hwnd) return;
  focus = hwnd;
  if (old && WindowExists(old)) {
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  if (hwnd && focus == hwnd) {
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    if (focus == hwnd) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
}

void ResetFocus() { focus = nullptr; }

}  // namespace platform::detail

using namespace platform::detail;

HWND GetForegroundWindow() { return FocusWindow(); }
HWND GetActiveWindow() { return FocusWindow(); }
HWND GetFocus() { return FocusWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) return FALSE;
  SDL_RaiseWindow(window->sdl);
  ChangeFocus(hwnd);
  return TRUE;
}

HWND SetFocus(HWND hwnd) {
  HWND old = FocusWindow();
  if (hwnd && !WindowExists(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  ChangeFocus(hwnd);
  return old;
}
