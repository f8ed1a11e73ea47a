/*
 * Tracks which keys are down in one shared table, fed by an event observer that is registered only
 * while the table has users. Each retain needs one matching release.
 */
#include "platform/dinput/keyboard_table.h"

#include <cstring>

#include "platform/dinput/scancode_to_dik.h"
#include "platform/user/sdl_bridge.h"

namespace platform::dinput {
namespace {

struct Table {
  int users = 0;
  int observer = 0;
  BYTE keys[256] = {};
};

Table& TheTable() {
  static Table table;
  return table;
}

void OnEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  BYTE dik = DikOfScancode(event.key.keysym.scancode);
  if (dik == 0) return;
  TheTable().keys[dik] = event.type == SDL_KEYDOWN ? 0x80 : 0;
}

}  // namespace

void RetainKeyboardTable() {
  Table& table = TheTable();
  if (table.users++ > 0) return;
  // Cleared before following events again, since a key released while nobody was observing would
  // otherwise still read as down.
  std::memset(table.keys, 0, sizeof table.keys);
  table.observer = detail::AddEventObserver(OnEvent);
}

void ReleaseKeyboardTable() {
  Table& table = TheTable();
  // A release without users is ignored, so the count cannot go negative.
  if (table.users == 0 || --table.users > 0) return;
  detail::RemoveEventObserver(table.observer);
  table.observer = 0;
}

void CopyKeyboardTable(BYTE (&keys)[256]) { std::memcpy(keys, TheTable().keys, sizeof keys); }

}  // namespace platform::dinput
