// The input-method switch. Each window has one input context; closing the input method (or
// taking the context from the window) stops SDL's text input, opening it starts it again.
#include <map>
#include <mutex>

#include "platform/user/state.h"

namespace platform::detail {
namespace {

struct InputMethod {
  std::mutex lock;
  std::map<HWND, HIMC> associated;  // windows whose context was changed
  std::map<HIMC, HWND> owners;      // every context made so far
  uintptr_t next = 0x40000;
  bool open = true;
};

InputMethod& Ime() {
  // Never destroyed: static objects still use it while the program ends.
  static InputMethod* ime = new InputMethod;
  return *ime;
}

void ApplyTextInput(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// The window's own context, made on first use; the lock must be held.
HIMC DefaultContext(InputMethod& ime, HWND hwnd) {
  for (auto& [context, owner] : ime.owners)
    if (owner == hwnd) return context;
  HIMC context = reinterpret_cast<HIMC>(ime.next);
  ime.next += 0x10;
  ime.owners[context] = hwnd;
  return context;
}

HIMC ContextOf(InputMethod& ime, HWND hwnd) {
  auto found = ime.associated.find(hwnd);
  return found != ime.associated.end() ? found->second : DefaultContext(ime, hwnd);
}

}  // namespace

void ResetInputMethod() {
  auto& ime = Ime();
  std::lock_guard guard(ime.lock);
  ime.associated.clear();
  ime.owners.clear();
  ime.open = true;
}

}  // namespace platform::detail

using namespace platform::detail;

HIMC ImmGetContext(HWND hwnd) {
  if (!IsWindow(hwnd) || hwnd == DesktopWindowHandle()) return nullptr;
  auto& ime = Ime();
  std::lock_guard guard(ime.lock);
  return ContextOf(ime, hwnd);
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context) { return context != nullptr; }

BOOL ImmSetOpenStatus(HIMC context, BOOL open) {
  auto& ime = Ime();
  {
    std::lock_guard guard(ime.lock);
    if (!context || !ime.owners.count(context)) return FALSE;
    ime.open = open != FALSE;
  }
  ApplyTextInput(open != FALSE);
  return TRUE;
}

BOOL ImmGetOpenStatus(HIMC context) {
  auto& ime = Ime();
  std::lock_guard guard(ime.lock);
  return context && ime.owners.count(context) && ime.open;
}

// Returns the context the window had. A window without a context takes no text input.
HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
  if (!IsWindow(hwnd) || hwnd == DesktopWindowHandle()) return nullptr;
  auto& ime = Ime();
  bool textInput;
  HIMC old;
  {
    std::lock_guard guard(ime.lock);
    old = ContextOf(ime, hwnd);
    ime.associated[hwnd] = context;
    textInput = context && ime.open;
  }
  ApplyTextInput(textInput);
  return old;
}
