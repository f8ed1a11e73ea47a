// Icons and cursors. The window system draws its own arrow and the program's icon is not shown,
// so the handles are tokens; ShowCursor keeps the display counter and shows or hides SDL's cursor.
#include <atomic>

#include "platform/user/state.h"

namespace {

// One token for every icon and cursor asked for.
struct IconToken {
  char unused;
} token;

std::atomic<HCURSOR> current{nullptr};
std::atomic<int> showCount{0};

}  // namespace

HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return reinterpret_cast<HICON>(&token); }

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return reinterpret_cast<HCURSOR>(&token); }

HCURSOR SetCursor(HCURSOR cursor) { return current.exchange(cursor); }

int ShowCursor(BOOL show) {
  int count = show ? ++showCount : --showCount;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return count;
}

// The last pointer position that input events reported, in screen coordinates.
BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  platform::detail::PointerState pointer = platform::detail::LastPointer();
  POINT screen = {pointer.x, pointer.y};
  if (pointer.window) ClientToScreen(pointer.window, &screen);
  *point = screen;
  return TRUE;
}
