// Menus are bookkeeping only: the window system shows none, and a menu takes no room from the
// client area.
#include <mutex>
#include <set>

#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace {

struct MenuTable {
  std::mutex lock;
  std::set<HMENU> menus;
  uintptr_t next = 0x20000;
};

MenuTable& Menus() {
  // Never destroyed: static objects still use it while the program ends.
  static MenuTable* table = new MenuTable;
  return *table;
}

bool MenuExists(HMENU menu) {
  auto& table = Menus();
  std::lock_guard guard(table.lock);
  return table.menus.count(menu) != 0;
}

}  // namespace

HMENU CreateMenu() {
  auto& table = Menus();
  std::lock_guard guard(table.lock);
  HMENU menu = reinterpret_cast<HMENU>(table.next);
  table.next += 0x10;
  table.menus.insert(menu);
  return menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  platform::detail::Window* window = platform::detail::FindWindowRecord(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (menu && !MenuExists(menu)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  window->menu = menu;
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  auto& table = Menus();
  std::lock_guard guard(table.lock);
  return table.menus.erase(menu) != 0;
}
