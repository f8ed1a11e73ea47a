/*
 * Turns SDL key events into one shared table of key states and passes each change to the
 * listeners. The event observer is registered while the count of users is above zero. The listener
 * list is separate from that count, so adding a listener does not by itself start the events.
 */
#include "platform/dinput/keyboard_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dinput/scancode_to_dik.h"
#include "platform/user/sdl_bridge.h"

namespace platform::dinput {
namespace {

struct Table {
  int users = 0;
  int observer = 0;
  BYTE keys[256] = {};
  DWORD sequence = 0;
  std::vector<KeyListener*> listeners;
};

Table& TheTable() {
  static Table table;
  return table;
}

void OnEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  BYTE dik = DikOfScancode(event.key.keysym.scancode);
  if (dik == 0) return;
  Table& table = TheTable();
  const bool down = event.type == SDL_KEYDOWN;
  const BYTE state = down ? 0x80 : 0;
  // Auto-repeat ends here: a second SDL_KEYDOWN finds 0x80 already stored, so neither the sequence
  // nor the listeners see it.
  if (table.keys[dik] == state) return;
  table.keys[dik] = state;
  const DWORD sequence = ++table.sequence;
  // A copy: a listener may go away while it is told.
  std::vector<KeyListener*> listeners = table.listeners;
  for (KeyListener* listener : listeners)
    listener->OnKeyChange(dik, down, event.key.timestamp, sequence);
}

}  // namespace

void RetainKeyboardTable() {
  Table& table = TheTable();
  // A second user (count 1 to 2) returns here, so keys already held stay down in the table.
  if (table.users++ > 0) return;
  std::memset(table.keys, 0, sizeof table.keys);
  table.observer = detail::AddEventObserver(OnEvent);
}

void ReleaseKeyboardTable() {
  Table& table = TheTable();
  // The zero test keeps an unmatched release from driving the count negative.
  if (table.users == 0 || --table.users > 0) return;
  detail::RemoveEventObserver(table.observer);
  table.observer = 0;
}

void AddKeyListener(KeyListener* listener) { TheTable().listeners.push_back(listener); }

void RemoveKeyListener(KeyListener* listener) { std::erase(TheTable().listeners, listener); }

void CopyKeyboardTable(BYTE (&keys)[256]) { std::memcpy(keys, TheTable().keys, sizeof keys); }

}  // namespace platform::dinput
