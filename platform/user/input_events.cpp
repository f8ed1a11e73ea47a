// The message pump's SDL side: every waiting SDL event is shown to the observers and then becomes
// window messages. Mouse moves that follow each other are merged into one WM_MOUSEMOVE.
//
// A button release reaches a window only after its press did: a release whose press went to
// another window (a message box among them) is no click of ours. For the double-click time
// after a message box closed, presses are dropped as well (and so their releases): the second
// click of a player who double-clicks a box's button lands where the box was.
#include <mutex>
#include <optional>
#include <vector>

#include "platform/user/state.h"

namespace platform::detail {
namespace {

// PumpSdlEvents empties SDL's queue into a local list, then hands each event first to the
// observers and then to a Pump, which updates the pointer, key, focus and window records and posts
// the messages that follow. The observer list and the pointer record each have a lock and are
// copied out under it, so observers run with neither held. A mouse move waits in the Pump, and
// Flush must run before a later button, wheel or key message is posted, or the program would see
// them out of order.
struct Observers {
  std::mutex lock;
  std::vector<std::pair<int, EventObserver>> list;
  int nextId = 1;
};

Observers& TheObservers() {
  // Never destroyed: static objects still use it while the program ends.
  static Observers* observers = new Observers;
  return *observers;
}

std::mutex pointerLock;
PointerState pointer;
// SDL ticks until which button presses are dropped (see above); 0: none are.
Uint32 quietUntil = 0;

// The copy lets an observer add or remove observers without deadlocking on the lock or upsetting
// the loop. One removed during the round still gets the current event.
void ShowToObservers(const SDL_Event& event) {
  std::vector<std::pair<int, EventObserver>> list;
  {
    auto& observers = TheObservers();
    std::lock_guard guard(observers.lock);
    list = observers.list;
  }
  for (auto& [id, observer] : list) observer(event);
}

// The result is null when there is no matching window, no focus and no main window, so callers
// check it.
HWND TargetOf(Uint32 windowId) {
  if (HWND hwnd = WindowFromSdlId(windowId)) return hwnd;
  if (HWND hwnd = FocusWindow()) return hwnd;
  return MainWindow();
}

void NotePointer(HWND hwnd, int x, int y) {
  std::lock_guard guard(pointerLock);
  pointer.window = hwnd;
  pointer.x = x;
  pointer.y = y;
}

void NoteButton(Uint8 button, bool down) {
  std::lock_guard guard(pointerLock);
  // SDL numbers buttons from 1, so the right button, 3, gives mask 4, the same bits that
  // MouseKeyFlags tests.
  Uint32 mask = SDL_BUTTON(button);
  pointer.sdlButtons = down ? (pointer.sdlButtons | mask) : (pointer.sdlButtons & ~mask);
}

WPARAM MouseKeyFlags() {
  Uint32 buttons = LastPointer().sdlButtons;
  WPARAM flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (AsyncKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (AsyncKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// Window pixels to client coordinates, through the window's mouse mapper.
POINT ClientPoint(HWND hwnd, int x, int y) {
  Window* window = FindWindowRecord(hwnd);
  if (window && window->mouseMapper) window->mouseMapper(x, y);
  return {x, y};
}

// Each coordinate keeps its low 16 bits: (-5, 10) becomes 0x000AFFFB, and the low word read as a
// signed short is -5 again.
LPARAM PointParam(POINT point) { return MAKELPARAM(point.x, point.y); }

// Flags and point are fixed when the move arrives, so a button pressed before the flush does not
// show in them.
struct PendingMove {
  HWND hwnd;
  WPARAM flags;
  LPARAM point;
};

class Pump {
 public:
  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_MOUSEMOTION:
        OnMotion(event.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Flush();
        OnButton(event.button);
        break;
      case SDL_MOUSEWHEEL:
        Flush();
        OnWheel(event.wheel);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Flush();
        OnKey(event.key);
        break;
      case SDL_WINDOWEVENT:
        Flush();
        OnWindowEvent(event.window);
        break;
      default:  // SDL_QUIT among them: a close request arrives as the window's own event
        break;
    }
  }

  void Flush() {
    if (!move) return;
    PostInputMessage(move->hwnd, WM_MOUSEMOVE, move->flags, move->point);
    move.reset();
  }

 private:
  void OnMotion(const SDL_MouseMotionEvent& motion) {
    HWND hwnd = TargetOf(motion.windowID);
    NotePointer(hwnd, motion.x, motion.y);
    if (!hwnd) return;
    // Moves over one window overwrite each other: x = 10, 12, 15 posts only 15. A move over
    // another window sends the waiting one first.
    if (move && move->hwnd != hwnd) Flush();
    move = PendingMove{hwnd, MouseKeyFlags(), PointParam(ClientPoint(hwnd, motion.x, motion.y))};
  }

  void OnButton(const SDL_MouseButtonEvent& button) {
    HWND hwnd = TargetOf(button.windowID);
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    NotePointer(hwnd, button.x, button.y);
    if (!TakesButton(button.button, down, button.timestamp)) return;
    NoteButton(button.button, down);
    UINT message;
    switch (button.button) {
      case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
      case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
      case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
      default: return;
    }
    if (hwnd)
      PostInputMessage(hwnd, message, MouseKeyFlags(),
                       PointParam(ClientPoint(hwnd, button.x, button.y)));
  }

  // False for a release whose press was not taken, and for a press in the quiet time after a
  // message box.
  static bool TakesButton(Uint8 button, bool down, Uint32 timestamp) {
    std::lock_guard guard(pointerLock);
    if (!down) return (pointer.sdlButtons & SDL_BUTTON(button)) != 0;
    if (quietUntil == 0) return true;
    if (SDL_TICKS_PASSED(timestamp, quietUntil)) {
      quietUntil = 0;
      return true;
    }
    return false;
  }

  // The wheel message carries the pointer in screen coordinates.
  void OnWheel(const SDL_MouseWheelEvent& wheel) {
    HWND hwnd = TargetOf(wheel.windowID);
    int clicks = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (!hwnd || clicks == 0) return;
    POINT point = ClientPoint(hwnd, wheel.mouseX, wheel.mouseY);
    ClientToScreen(hwnd, &point);
    // One click backwards is -120, stored as 0xFF88 in the high word; the cast through short keeps
    // the sign for the receiver.
    auto delta = static_cast<WORD>(static_cast<short>(clicks * WHEEL_DELTA));
    PostInputMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), delta), PointParam(point));
  }

  void OnKey(const SDL_KeyboardEvent& key) {
    bool down = key.type == SDL_KEYDOWN;
    auto [vk, sideVk] = VirtualKeyOf(key.keysym.scancode);
    KeyChange change = {vk, sideVk, down, key.keysym.mod};
    // The asynchronous state changes even when no message follows, for a key without a virtual key
    // or with no target window.
    ApplyAsyncKeyChange(change);
    HWND hwnd = TargetOf(key.windowID);
    if (!vk || !hwnd) return;
    // When Alt itself is released the modifier word may no longer show it, so the key is tested
    // too and the release stays WM_SYSKEYUP.
    bool alt = (key.keysym.mod & KMOD_ALT) || vk == VK_MENU;
    UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    DWORD bits = 1;                               // repeat count
    if (alt) bits |= 1u << 29;                    // context code
    // A first press without Alt gives 0x00000001, a repeat 0x40000001 and a release 0xC0000001.
    if (!down || key.repeat) bits |= 1u << 30;    // previous key state
    if (!down) bits |= 1u << 31;                  // transition state
    PostInputMessage(hwnd, message, vk, static_cast<LPARAM>(bits), &change);
  }

  void OnWindowEvent(const SDL_WindowEvent& event) {
    HWND hwnd = WindowFromSdlId(event.windowID);
    Window* window = FindWindowRecord(hwnd);
    // Unlike input, a window event has no fallback target; one for an unknown window is dropped.
    if (!window) return;
    RECT& rect = window->rect;
    switch (event.event) {
      case SDL_WINDOWEVENT_CLOSE:
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        ChangeFocus(hwnd);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // If another of our windows has already gained the focus, this late loss must not clear
        // it.
        if (FocusWindow() == hwnd) ChangeFocus(nullptr);
        break;
      case SDL_WINDOWEVENT_MOVED:
        // The size is kept: (100, 50, 740, 530) moved to (200, 80) becomes (200, 80, 840, 560).
        rect = {event.data1, event.data2, event.data1 + (rect.right - rect.left),
                event.data2 + (rect.bottom - rect.top)};
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        rect.right = rect.left + event.data1;
        rect.bottom = rect.top + event.data2;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        window->iconic = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        window->iconic = false;
        break;
      default:
        break;
    }
  }

  std::optional<PendingMove> move;
};

}  // namespace

int AddEventObserver(EventObserver observer) {
  auto& observers = TheObservers();
  std::lock_guard guard(observers.lock);
  int id = observers.nextId++;
  observers.list.emplace_back(id, std::move(observer));
  return id;
}

// Ids are not reused, so an unknown or already removed id changes nothing.
void RemoveEventObserver(int id) {
  auto& observers = TheObservers();
  std::lock_guard guard(observers.lock);
  std::erase_if(observers.list, [id](const auto& entry) { return entry.first == id; });
}

void SetMouseMapper(HWND hwnd, MouseMapper mapper) {
  if (Window* window = FindWindowRecord(hwnd)) window->mouseMapper = std::move(mapper);
}

void PumpSdlEvents() {
  static bool pumping = false;  // a procedure called from the pump does not pump again
  if (pumping || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  pumping = true;
  // Events that arrive during handling wait for the next call, so handlers that cause events
  // cannot keep this loop running.
  std::vector<SDL_Event> events;
  SDL_Event event;
  while (SDL_PollEvent(&event)) events.push_back(event);
  Pump pump;
  for (const SDL_Event& taken : events) {
    ShowToObservers(taken);
    pump.Handle(taken);
  }
  // The Pump is local, so a move still waiting here would be lost.
  pump.Flush();
  pumping = false;
}

// With no buffer SDL only counts its queue; nothing is removed, and no new events are gathered
// from the system.
bool SdlEventsWaiting() {
  return SDL_WasInit(SDL_INIT_VIDEO) &&
         SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void DropInputOfMessageBox() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  std::lock_guard guard(pointerLock);
  quietUntil = SDL_GetTicks() + kDoubleClickMs;
  if (quietUntil == 0) quietUntil = 1;
}

PointerState LastPointer() {
  std::lock_guard guard(pointerLock);
  return pointer;
}

void ResetInputEvents() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  {
    std::lock_guard guard(pointerLock);
    pointer = {};
    quietUntil = 0;
  }
  ResetKeyboardState();
}

}  // namespace platform::detail
