// A window for the user-interface tests whose procedure records every message it receives.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/platform.h"
#include "platform/windows.h"

namespace user_test {

// One call of the window procedure, with its arguments as they came in. Pointers in lParam may be
// dead by the time the entry is read, so use only plain values from it.
struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// The static local of an inline function is one object for the whole program, so the procedure and
// every test file share this log. Nothing here trims it; tests clear it before the part they want
// to check.
inline std::vector<Received>& Log() {
  static std::vector<Received> log;
  return log;
}

// Runs before the default handling; a value replaces it.
using Override = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
// Shared in the same way as the log and empty by default. Tests store lambdas that capture their
// locals by reference, so it must be reset before the window is destroyed in TearDown(), when
// those locals are gone.
inline Override& ProcedureOverride() {
  static Override override;
  return override;
}

// Logs first, so a message answered by the override is recorded too. An override that returns
// nullopt only observes and leaves the default handling in place.
inline LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, message, wParam, lParam});
  if (auto& override = ProcedureOverride())
    if (auto result = override(hwnd, message, wParam, lParam)) return *result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

inline std::string MessageName(UINT message) {
  switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL";
    default: {
      // Room for 0x, up to eight hexadecimal digits and the terminator. Shorter values are padded
      // to four digits, so WM_SYSCOMMAND becomes 0x0112.
      char text[16];
      std::snprintf(text, sizeof text, "0x%04X", message);
      return text;
    }
  }
}

// The names of the logged messages, oldest first.
inline std::vector<std::string> LoggedNames() {
  std::vector<std::string> names;
  for (auto& entry : Log()) names.push_back(MessageName(entry.message));
  return names;
}

inline const char kClassName[] = "UserTestClass";

// Returns 0 on failure, for instance when a previous test left the class registered.
inline ATOM RegisterTestClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = RecordingProcedure;
  windowClass.lpszClassName = kClassName;
  return RegisterClassExA(&windowClass);
}

inline HWND CreateTestWindow(DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU, int x = 0,
                             int y = 0, int width = 800, int height = 600) {
  return CreateWindowExA(0, kClassName, "test", style, x, y, width, height, GetDesktopWindow(),
                         nullptr, nullptr, nullptr);
}

// A visible 800 x 600 window at (0, 0) with an empty log.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log and the override are reset before the window is created, because creation already
    // calls the procedure.
    Log().clear();
    ProcedureOverride() = nullptr;
    ASSERT_NE(RegisterTestClass(), 0);
    hwnd = CreateTestWindow();
    ASSERT_NE(hwnd, nullptr);
    DispatchAll();  // whatever the window system said about the new window
    Log().clear();
  }
  void TearDown() override {
    ProcedureOverride() = nullptr;
    // A test may have destroyed the window itself.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    // Unregistering works only once the last window of the class is gone, so it follows
    // DestroyWindow. A class left behind would make SetUp() of the next test fail.
    UnregisterClassA(kClassName, nullptr);
    Log().clear();
  }

  // Takes and dispatches every waiting message.
  void DispatchAll() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A quit message has been taken from the queue at this point and ends the loop without being
      // dispatched.
      if (msg.message == WM_QUIT) break;
      DispatchMessageA(&msg);
    }
  }

  HWND hwnd = nullptr;
};

}  // namespace user_test
