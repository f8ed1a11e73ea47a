// Keyboard accelerator tables. Entries name virtual keys (FVIRTKEY) and the modifiers that must
// be held: FALT, FCONTROL and FSHIFT each require their key held, and their absence requires it
// released. Entries without FVIRTKEY (character codes) never match, since no WM_CHAR is made.
#include <map>
#include <mutex>
#include <vector>

#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace {

struct AcceleratorTables {
  std::mutex lock;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  uintptr_t next = 0x30000;
};

AcceleratorTables& Tables() {
  // Never destroyed: static objects still use it while the program ends.
  static AcceleratorTables* tables = new AcceleratorTables;
  return *tables;
}

bool Held(int vk) { return GetKeyState(vk) < 0; }

bool ModifiersMatch(BYTE flags) {
  return Held(VK_MENU) == ((flags & FALT) != 0) && Held(VK_CONTROL) == ((flags & FCONTROL) != 0) &&
         Held(VK_SHIFT) == ((flags & FSHIFT) != 0);
}

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& tables = Tables();
  std::lock_guard guard(tables.lock);
  HACCEL handle = reinterpret_cast<HACCEL>(tables.next);
  tables.next += 0x10;
  tables.tables[handle].assign(entries, entries + count);
  return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  auto& tables = Tables();
  std::lock_guard guard(tables.lock);
  return tables.tables.erase(table) != 0;
}

// A key-down message that an entry matches becomes WM_COMMAND (command, 1) sent to hwnd.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!hwnd || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
  WORD command = 0;
  bool found = false;
  {
    auto& tables = Tables();
    std::lock_guard guard(tables.lock);
    auto it = tables.tables.find(table);
    if (it == tables.tables.end()) return 0;
    for (const ACCEL& entry : it->second) {
      if ((entry.fVirt & FVIRTKEY) && entry.key == msg->wParam && ModifiersMatch(entry.fVirt)) {
        command = entry.cmd;
        found = true;
        break;
      }
    }
  }
  if (!found || !IsWindow(hwnd)) return 0;
  SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}
