// Key states for GetKeyState and GetAsyncKeyState. The asynchronous state follows the SDL events
// as the pump sees them; the other one follows the key messages as the program takes them from
// the queue, so it tells which modifiers were held when the message being handled was made.
#include <cstring>
#include <mutex>

#include "platform/user/state.h"

namespace platform::detail {
namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

struct KeyStates {
  std::mutex lock;
  BYTE sync[256] = {};
  BYTE async[256] = {};
};

KeyStates& States() {
  // Never destroyed: static objects still use it while the program ends.
  static KeyStates* states = new KeyStates;
  return *states;
}

void Set(BYTE* state, int vk, bool down) {
  if (down && !(state[vk] & kDown)) state[vk] ^= kToggled;
  state[vk] = static_cast<BYTE>((state[vk] & kToggled) | (down ? kDown : 0));
}

// The modifiers come from the event's modifier word; the key itself comes last, so that the
// press of a modifier key counts even when the word does not show it yet.
void Apply(BYTE* state, const KeyChange& change) {
  Uint16 mod = change.modifiers;
  Set(state, VK_SHIFT, mod & KMOD_SHIFT);
  Set(state, VK_LSHIFT, mod & KMOD_LSHIFT);
  Set(state, VK_RSHIFT, mod & KMOD_RSHIFT);
  Set(state, VK_CONTROL, mod & KMOD_CTRL);
  Set(state, VK_LCONTROL, mod & KMOD_LCTRL);
  Set(state, VK_RCONTROL, mod & KMOD_RCTRL);
  Set(state, VK_MENU, mod & KMOD_ALT);
  Set(state, VK_LMENU, mod & KMOD_LALT);
  Set(state, VK_RMENU, mod & KMOD_RALT);
  if (change.vk) Set(state, change.vk, change.down);
  if (change.sideVk) Set(state, change.sideVk, change.down);
}

}  // namespace

void ApplyAsyncKeyChange(const KeyChange& change) {
  auto& states = States();
  std::lock_guard guard(states.lock);
  Apply(states.async, change);
}

void ApplyKeyChange(const KeyChange& change) {
  auto& states = States();
  std::lock_guard guard(states.lock);
  Apply(states.sync, change);
}

bool AsyncKeyDown(int vk) {
  if (vk < 0 || vk > 255) return false;
  auto& states = States();
  std::lock_guard guard(states.lock);
  return states.async[vk] & kDown;
}

void ResetKeyboardState() {
  auto& states = States();
  std::lock_guard guard(states.lock);
  std::memset(states.sync, 0, sizeof states.sync);
  std::memset(states.async, 0, sizeof states.async);
}

}  // namespace platform::detail

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  auto& states = platform::detail::States();
  std::lock_guard guard(states.lock);
  BYTE state = states.sync[virtualKey];
  return static_cast<SHORT>(((state & platform::detail::kDown) ? 0x8000 : 0) |
                            (state & platform::detail::kToggled));
}

SHORT GetAsyncKeyState(int virtualKey) {
  return platform::detail::AsyncKeyDown(virtualKey) ? static_cast<SHORT>(0x8000) : 0;
}
