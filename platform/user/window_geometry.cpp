// Window positions and sizes. The frame is the window system's own and is not counted: the
// window rectangle and the client rectangle are the same area, in screen and client coordinates.
#include <algorithm>

#include "platform/user/state.h"
#include "platform/win_kernel.h"

using namespace platform::detail;

namespace {

// Keeps a window's rectangle in its record in step with the SDL window, and answers geometry
// queries from that record rather than from SDL. SetWindowPos writes both sides; the queries and
// the coordinate conversions read through ScreenRectOf, which builds the desktop's rectangle from
// the screen metrics.
RECT DesktopRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// The window's rectangle in screen coordinates, the desktop's included.
bool ScreenRectOf(HWND hwnd, RECT* rect) {
  // The desktop is answered before the window table is searched, and its origin is 0, 0, so
  // converting a point for it changes nothing.
  if (hwnd == DesktopWindowHandle()) {
    *rect = DesktopRect();
    return true;
  }
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *rect = window->rect;
  return true;
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A reference into the record, so the changes below are stored at once.
  RECT& rect = window->rect;
  if (!(flags & SWP_NOMOVE)) {
    SDL_SetWindowPosition(window->sdl, x, y);
    // The size is worked out from the old edges before the assignment: {10, 20, 110, 70} moved to
    // 200, 300 becomes {200, 300, 300, 350}.
    rect = {x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
  }
  // Must follow the move, since the right and bottom edges are measured from the new left and top.
  if (!(flags & SWP_NOSIZE)) {
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    // SDL accepts only positive sizes, so an empty window is 1 pixel there while the record keeps
    // 0.
    SDL_SetWindowSize(window->sdl, std::max(cx, 1), std::max(cy, 1));
    rect.right = rect.left + cx;
    rect.bottom = rect.top + cy;
  }
  // Other insertAfter values leave the stacking order as it is.
  if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    bool topmost = insertAfter == HWND_TOPMOST;
    SDL_SetWindowAlwaysOnTop(window->sdl, topmost ? SDL_TRUE : SDL_FALSE);
    window->exStyle =
        topmost ? (window->exStyle | WS_EX_TOPMOST) : (window->exStyle & ~WS_EX_TOPMOST);
  }
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  // Runs after the hide, so with both flags set the show comes last.
  if (flags & SWP_SHOWWINDOW)
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  RECT screen;
  if (!rect || !ScreenRectOf(hwnd, &screen)) return FALSE;
  *rect = screen;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  RECT screen;
  // A null pointer fails here before the lookup, so the last error is set only for an unknown
  // window.
  if (!rect || !ScreenRectOf(hwnd, &screen)) return FALSE;
  *rect = {0, 0, screen.right - screen.left, screen.bottom - screen.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  RECT screen;
  if (!point || !ScreenRectOf(hwnd, &screen)) return FALSE;
  // With the window's left edge at 200, client x 15 becomes screen x 215; ScreenToClient subtracts
  // the same offset.
  point->x += screen.left;
  point->y += screen.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  RECT screen;
  if (!point || !ScreenRectOf(hwnd, &screen)) return FALSE;
  point->x -= screen.left;
  point->y -= screen.top;
  return TRUE;
}

// The rectangle stays unchanged because the frame adds nothing to the client area.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return rect != nullptr; }
