// Window classes: registered by name (compared without regard to ASCII case) and found again by
// that name or by the atom RegisterClassExA returned.
#include <map>
#include <mutex>

#include "platform/user/state.h"
#include "platform/win_kernel.h"

namespace platform::detail {
namespace {

struct ClassRecord {
  WindowClassInfo info;
  ATOM atom = 0;
};

struct ClassTable {
  std::mutex lock;
  std::map<std::string, ClassRecord> byName;  // keyed by NameKey
  ATOM nextAtom = 0xC000;
};

ClassTable& Classes() {
  // Never destroyed: static objects still use it while the program ends.
  static ClassTable* table = new ClassTable;
  return *table;
}

bool IsIntegerAtom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// The table entry that a name or an atom stands for; the lock must be held.
ClassRecord* Lookup(ClassTable& table, LPCSTR name) {
  if (!name) return nullptr;
  if (IsIntegerAtom(name)) {
    ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    for (auto& [key, record] : table.byName)
      if (record.atom == atom) return &record;
    return nullptr;
  }
  auto found = table.byName.find(NameKey(name));
  return found == table.byName.end() ? nullptr : &found->second;
}

}  // namespace

std::string NameKey(LPCSTR name) {
  if (IsIntegerAtom(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool FindWindowClass(LPCSTR name, WindowClassInfo* info) {
  auto& table = Classes();
  std::lock_guard guard(table.lock);
  ClassRecord* record = Lookup(table, name);
  if (!record) return false;
  *info = record->info;
  return true;
}

void ResetWindowClasses() {
  auto& table = Classes();
  std::lock_guard guard(table.lock);
  table.byName.clear();
}

}  // namespace platform::detail

using namespace platform::detail;

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  // cbSize is not checked: the game's code passes the size of the structure on its own platform.
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
      (!IsIntegerAtom(windowClass->lpszClassName) && !*windowClass->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& table = Classes();
  std::lock_guard guard(table.lock);
  std::string key = NameKey(windowClass->lpszClassName);
  if (table.byName.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  ClassRecord& record = table.byName[key];
  record.info.name = key;
  record.info.procedure = windowClass->lpfnWndProc;
  record.atom = table.nextAtom++;
  return record.atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  auto& table = Classes();
  std::string key;
  {
    std::lock_guard guard(table.lock);
    ClassRecord* record = Lookup(table, className);
    if (!record) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return FALSE;
    }
    key = record->info.name;
  }
  if (WindowOfClassExists(key)) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  std::lock_guard guard(table.lock);
  table.byName.erase(key);
  return TRUE;
}
