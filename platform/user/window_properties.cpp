// Window properties: named handles stored on a window. Names are compared without regard to
// ASCII case, as atom names are; an integer atom works as a name too.
#include "platform/user/state.h"
#include "platform/win_kernel.h"

using namespace platform::detail;

namespace {

std::pair<std::string, HANDLE>* FindProperty(Window* window, const std::string& key) {
  for (auto& property : window->properties)
    if (property.first == key) return &property;
  return nullptr;
}

}  // namespace

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !name) {
    SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::string key = NameKey(name);
  if (auto* property = FindProperty(window, key))
    property->second = data;
  else
    window->properties.emplace_back(key, data);
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !name) return nullptr;
  auto* property = FindProperty(window, NameKey(name));
  return property ? property->second : nullptr;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !name) return nullptr;
  std::string key = NameKey(name);
  auto& properties = window->properties;
  for (auto it = properties.begin(); it != properties.end(); ++it) {
    if (it->first != key) continue;
    HANDLE data = it->second;
    properties.erase(it);
    return data;
  }
  return nullptr;
}
