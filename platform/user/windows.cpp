// Windows on SDL: the window table, creation and destruction with their messages, showing and
// hiding, the caption and the style words. Each window is a top-level SDL window whose client
// area is the whole window: the frame is the window system's and measures 0 here.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/text/shift_jis.h"
#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

// The map owns every Window, and the lock covers the map, the counter and main. It doesn't cover
// the fields of a Window, which callers use through a raw pointer after the lock is released.
struct WindowTable {
  std::mutex lock;
  std::map<HWND, std::unique_ptr<Window>> windows;
  // The first window gets 0x10010 and the second 0x10020. The counter never goes back, not even in
  // ResetWindows, so an old handle doesn't come to mean a newer window.
  uintptr_t nextHandle = 0x10010;
  HWND main = nullptr;
};

WindowTable& Table() {
  // Never destroyed: static objects still use it while the program ends.
  static WindowTable* table = new WindowTable;
  return *table;
}

// Takes ownership and writes the new handle into the record. A window becomes main only when the
// slot is empty, so after the main window is removed the next one created takes its place, even if
// older ones are still open.
HWND AddWindow(std::unique_ptr<Window> window) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  HWND handle = reinterpret_cast<HWND>(table.nextHandle);
  table.nextHandle += 0x10;
  window->handle = handle;
  if (!table.main) table.main = handle;
  table.windows[handle] = std::move(window);
  return handle;
}

// Takes a window out of the table and frees its SDL window; no messages.
void RemoveWindow(HWND hwnd) {
  // Declared outside the locked block so that the record outlives the lock. The mutex is not
  // recursive: if the focus, message or SDL calls below led back to a lookup here while it was
  // held, the thread would deadlock.
  std::unique_ptr<Window> window;
  {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.windows.find(hwnd);
    // An unknown handle is normal here: a handler may already have destroyed the window before
    // CreateWindowExA cleans up after a refused creation.
    if (found == table.windows.end()) return;
    window = std::move(found->second);
    table.windows.erase(found);
    if (table.main == hwnd) table.main = nullptr;
  }
  if (FocusWindow() == hwnd) ChangeFocus(nullptr);
  DropMessagesOf(hwnd);
  if (window->sdl) SDL_DestroyWindow(window->sdl);
}

// The message goes out before anything changes, so its handler still sees the window as hidden. An
// already visible window gets no message.
void ShowIfHidden(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || window->visible) return;
  SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
  // The handler may have destroyed the window and freed the record, so the old pointer can't be
  // reused and the handle is looked up again.
  if ((window = FindWindowRecord(hwnd))) {
    SDL_ShowWindow(window->sdl);
    window->visible = true;
  }
}

void Hide(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !window->visible) return;
  SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
  if ((window = FindWindowRecord(hwnd))) {
    SDL_HideWindow(window->sdl);
    window->visible = false;
  }
  // Compares handles only, so it also works when the WM_SHOWWINDOW handler has destroyed the
  // window.
  if (FocusWindow() == hwnd) ChangeFocus(nullptr);
}

// The stored style never holds the two state bits; they are added from the flags on each read. A
// stored 0x00C00000 on a visible, minimised window reads as 0x30C00000.
LONG ComposedStyle(const Window& window) {
  DWORD style = window.style & ~(WS_VISIBLE | WS_MINIMIZE);
  if (window.visible) style |= WS_VISIBLE;
  if (window.iconic) style |= WS_MINIMIZE;
  return static_cast<LONG>(style);
}

}  // namespace

// The pointer is borrowed and dies with the window, so look it up again after any SendMessageA.
// Null for unknown handles and for the desktop, which has no record.
Window* FindWindowRecord(HWND hwnd) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  auto found = table.windows.find(hwnd);
  return found == table.windows.end() ? nullptr : found->second.get();
}

bool WindowExists(HWND hwnd) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  return table.windows.count(hwnd) != 0;
}

bool WindowOfClassExists(const std::string& classKey) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  return std::any_of(table.windows.begin(), table.windows.end(),
                     [&](const auto& entry) { return entry.second->className == classKey; });
}

// A fixed value one step below the first table handle, so it can't collide with a real window.
HWND DesktopWindowHandle() { return reinterpret_cast<HWND>(uintptr_t{0x10000}); }

SDL_Window* SdlWindowOf(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window ? window->sdl : nullptr;
}

bool WindowHasOpenGl(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window && window->openGl;
}

// Walks the whole table, since windows are keyed by handle and not by SDL id. Null when the id
// belongs to no window in the table, such as one destroyed since.
HWND WindowFromSdlId(Uint32 windowId) {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  for (auto& [handle, window] : table.windows)
    if (window->sdl && SDL_GetWindowID(window->sdl) == windowId) return handle;
  return nullptr;
}

HWND MainWindow() {
  auto& table = Table();
  std::lock_guard guard(table.lock);
  return table.main;
}

void ResetWindows() {
  std::map<HWND, std::unique_ptr<Window>> windows;
  {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    // The swap empties the table in one step, so lookups fail from here on while the SDL windows
    // are destroyed without the lock. No WM_DESTROY is sent, and the records live until the
    // function returns.
    windows.swap(table.windows);
    table.main = nullptr;
  }
  for (auto& [handle, window] : windows)
    if (window->sdl) SDL_DestroyWindow(window->sdl);
  ResetFocus();
  ResetWindowClasses();
}

}  // namespace platform::detail

using namespace platform::detail;

// The record enters the table before the first message, because handlers receive the handle and
// may call the functions here with it. The parent is only passed on in the CREATESTRUCTA, not
// stored.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  WindowClassInfo windowClass;
  if (!FindWindowClass(className, &windowClass)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (!EnsureSdlVideo()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  ClaimMainThread();

  auto window = std::make_unique<Window>();
  window->procedure = windowClass.procedure;
  window->className = windowClass.name;
  window->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
  window->exStyle = exStyle;
  window->menu = menu;
  window->openGl = !HeadlessVideo();
  // Negative sizes, CW_USEDEFAULT among them, become 0. The record keeps that 0, while SDL is
  // asked for at least 1 pixel.
  int w = std::max(width, 0);
  int h = std::max(height, 0);
  // Only x decides: when it is CW_USEDEFAULT, y is ignored and SDL places the window on both axes.
  bool defaultPlace = x == CW_USEDEFAULT;
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (window->openGl) flags |= SDL_WINDOW_OPENGL;
  // WS_CAPTION is two bits, so either WS_BORDER or WS_DLGFRAME alone is enough to keep the border.
  if (!(style & WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  window->sdl = SDL_CreateWindow(platform::text::ShiftJisToUtf8(windowName).c_str(),
                                 defaultPlace ? SDL_WINDOWPOS_UNDEFINED : x,
                                 defaultPlace ? SDL_WINDOWPOS_UNDEFINED : y, std::max(w, 1),
                                 std::max(h, 1), flags);
  if (!window->sdl) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  int left = x, top = y;
  // Asks SDL where it put the window, so that rect holds real coordinates instead of
  // CW_USEDEFAULT.
  if (defaultPlace) SDL_GetWindowPosition(window->sdl, &left, &top);
  window->rect = {left, top, left + w, top + h};
  HWND hwnd = AddWindow(std::move(window));

  // Height comes before width and y before x, as the struct declares them. These are the caller's
  // raw arguments, not the clamped ones, and the struct lives on this stack frame, so handlers
  // must not keep its address.
  CREATESTRUCTA create = {param, instance, menu, parent, height, width, y, x,
                          static_cast<LONG>(style), windowName, className, exStyle};
  LPARAM createParam = reinterpret_cast<LPARAM>(&create);
  // Zero refuses the window. WM_CREATE was never sent, so only WM_NCDESTROY follows, without
  // WM_DESTROY.
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam)) {
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    RemoveWindow(hwnd);
    return nullptr;
  }
  // The existence test comes first because the WM_NCCREATE handler may have destroyed the window.
  // Only -1 refuses here; 0 is success.
  if (WindowExists(hwnd) && SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    RemoveWindow(hwnd);
    return nullptr;
  }
  if (!WindowExists(hwnd)) return nullptr;  // destroyed by its own creation messages
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || window->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Makes a second DestroyWindow from inside the handlers below fail instead of recursing. The
  // record stays in the table until both messages are done, so handlers can still use the handle.
  window->destroying = true;
  if (FocusWindow() == hwnd) ChangeFocus(nullptr);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  RemoveWindow(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd == DesktopWindowHandle() || WindowExists(hwnd); }

HWND GetDesktopWindow() { return DesktopWindowHandle(); }

// Returns whether the window was visible before the call, not whether the call worked. An unknown
// command changes nothing but still returns that.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) return FALSE;
  BOOL wasVisible = window->visible;
  switch (cmdShow) {
    case SW_HIDE:
      Hide(hwnd);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      // Shown first, so a minimised window also counts as visible in IsWindowVisible and in its
      // style word.
      ShowIfHidden(hwnd);
      if ((window = FindWindowRecord(hwnd))) {
        SDL_MinimizeWindow(window->sdl);
        window->iconic = true;
      }
      if (FocusWindow() == hwnd) ChangeFocus(nullptr);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_RESTORE:
      ShowIfHidden(hwnd);
      if (!(window = FindWindowRecord(hwnd))) break;
      // SW_SHOW and SW_SHOWNOACTIVATE leave the iconic flag as it is; only these two commands
      // clear it.
      if (window->iconic && (cmdShow == SW_RESTORE || cmdShow == SW_SHOWNORMAL)) {
        SDL_RestoreWindow(window->sdl);
        window->iconic = false;
      }
      if (cmdShow == SW_SHOWMAXIMIZED) SDL_MaximizeWindow(window->sdl);
      if (cmdShow != SW_SHOWNOACTIVATE) ChangeFocus(hwnd);
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      break;
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) { return WindowExists(hwnd); }

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) { return TRUE; }

BOOL IsWindowVisible(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window && window->visible;
}

BOOL IsIconic(HWND hwnd) {
  Window* window = FindWindowRecord(hwnd);
  return window && window->iconic;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SDL_SetWindowTitle(window->sdl, platform::text::ShiftJisToUtf8(text).c_str());
  return TRUE;
}

// A result of 0 may be a real style word or a failure, and success doesn't clear the last error.
LONG GetWindowLongA(HWND hwnd, int index) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (index == GWL_STYLE) return ComposedStyle(*window);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(window->exStyle);
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// A new style changes the SDL border at once (a caption means a bordered window); visibility and
// the minimised state stay as they are.
LONG SetWindowLongA(HWND hwnd, int index, LONG newLong) {
  Window* window = FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  DWORD value = static_cast<DWORD>(newLong);
  if (index == GWL_STYLE) {
    LONG old = ComposedStyle(*window);
    // WS_VISIBLE and WS_MINIMIZE in the new value are dropped: passing them neither shows nor
    // minimises the window.
    window->style = value & ~(WS_VISIBLE | WS_MINIMIZE);
    SDL_SetWindowBordered(window->sdl, (value & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    return old;
  }
  if (index == GWL_EXSTYLE) {
    LONG old = static_cast<LONG>(window->exStyle);
    window->exStyle = value;
    return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}
