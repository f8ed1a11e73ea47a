// Calling window procedures: sent messages, dispatched messages and the default handling.
#include "platform/user/state.h"
#include "platform/win_kernel.h"

using namespace platform::detail;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return window->procedure(hwnd, msg, wParam, lParam);
}

// Messages without a window (thread messages, WM_QUIT) and those of destroyed windows go nowhere.
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  Window* window = FindWindowRecord(msg->hwnd);
  if (!window) return 0;
  return window->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}

// Characters are not made from key messages: the program reads text nowhere.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return TRUE;
    default:
      return FALSE;
  }
}

// There are no dialog windows on this platform, so no message is a dialog's.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) { return FALSE; }
