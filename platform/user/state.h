// What the user-interface parts of the platform layer share among themselves: the window table,
// the main thread's queue, the keyboard and mouse state and the resets of the test hooks.
// Only platform/ includes this header.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/user/sdl_bridge.h"
#include "platform/win_user.h"

namespace platform::detail {

// ---- windows (windows.cpp) --------------------------------------------------------------------
struct Window {
  HWND handle = nullptr;
  WNDPROC procedure = nullptr;
  std::string className;
  SDL_Window* sdl = nullptr;
  bool openGl = false;
  DWORD style = 0;  // WS_VISIBLE and WS_MINIMIZE follow the state below
  DWORD exStyle = 0;
  RECT rect = {};   // in screen coordinates; window and client area are the same rectangle
  bool visible = false;
  bool iconic = false;
  bool destroying = false;
  HMENU menu = nullptr;
  MouseMapper mouseMapper;
  std::vector<std::pair<std::string, HANDLE>> properties;
};

// The window behind a handle, or null. Main thread only; the pointer lasts until the window is
// destroyed.
Window* FindWindowRecord(HWND hwnd);
// Safe from any thread.
bool WindowExists(HWND hwnd);
bool WindowOfClassExists(const std::string& classKey);
HWND DesktopWindowHandle();
// The window that has the input focus (it is also the active and the foreground window).
HWND FocusWindow();
// Moves the focus, sending WM_ACTIVATE and WM_KILLFOCUS to the window that loses it and
// WM_ACTIVATE and WM_SETFOCUS to the one that gains it. Null takes the focus away.
void ChangeFocus(HWND hwnd);
void ResetFocus();  // no messages
// Destroys every window without sending messages and forgets the classes and the focus.
void ResetWindows();

// ---- window classes (window_classes.cpp) ------------------------------------------------------
struct WindowClassInfo {
  std::string name;
  WNDPROC procedure = nullptr;
};
bool FindWindowClass(LPCSTR name, WindowClassInfo* info);
void ResetWindowClasses();
// Lower-cased copy of a class or property name; an integer atom becomes "#<number>".
std::string NameKey(LPCSTR name);

// ---- message queue (message_queue.cpp) --------------------------------------------------------
// The main thread is the first one that reads the queue or creates a window.
void ClaimMainThread();
bool OnMainThread();

// A key message carries the key change that GetKeyState shows once the message is taken.
struct KeyChange {
  BYTE vk = 0;
  BYTE sideVk = 0;  // VK_LSHIFT and the like, or 0
  bool down = false;
  Uint16 modifiers = 0;  // SDL_Keymod at the time of the event
};
// Queues a message made from window-system input. A mouse move directly after another one of
// the same window replaces it.
void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                      const KeyChange* key = nullptr);
// Drops the queued messages of a window that is being destroyed.
void DropMessagesOf(HWND hwnd);
void ResetMessageQueue();

// ---- input (input_events.cpp, keyboard_state.cpp) ---------------------------------------------
// Takes every waiting SDL event, shows it to the observers and turns it into window messages.
void PumpSdlEvents();
// True when SDL holds events that the pump has not taken yet.
bool SdlEventsWaiting();
// The last pointer position seen, in the pixels of the window it was over.
struct PointerState {
  HWND window = nullptr;
  int x = 0;
  int y = 0;
  Uint32 sdlButtons = 0;  // SDL_BUTTON() mask
};
PointerState LastPointer();
void ResetInputEvents();
// The system's double-click time (the default of GetDoubleClickTime), in milliseconds.
constexpr Uint32 kDoubleClickMs = 500;
// After a message box that the user answered: drops the button presses and releases that SDL
// holds, which were the box's, and the presses of the double-click time that follows.
void DropInputOfMessageBox();

// Virtual key of an SDL scancode (0 = none) and the left/right variant (0 = none).
std::pair<BYTE, BYTE> VirtualKeyOf(SDL_Scancode scancode);
// The state GetAsyncKeyState reads changes as the pump sees events; the one GetKeyState reads
// changes as key messages are taken from the queue.
void ApplyAsyncKeyChange(const KeyChange& change);
void ApplyKeyChange(const KeyChange& change);
bool AsyncKeyDown(int vk);
void ResetKeyboardState();

// ---- end signals (end_signals.cpp) ----------------------------------------------------------
// Turns SIGINT and SIGTERM into a request to end, taken once by TakeEndSignal.
void CatchEndSignals();
bool TakeEndSignal();

// ---- the rest ---------------------------------------------------------------------------------
void ResetMessageBoxes();
void ResetInputMethod();
void ResetInjectedInput();

}  // namespace platform::detail
