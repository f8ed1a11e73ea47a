// Window-system input as SDL events becoming window messages.
#include "platform/user/sdl_bridge.h"
#include "user_test_window.h"

namespace {

using platform::testing::InjectKey;
using platform::testing::InjectMouseButton;
using platform::testing::InjectMouseMove;
using platform::testing::InjectMouseWheel;
using user_test::Log;
using user_test::LoggedNames;
using Names = std::vector<std::string>;

// Injects keyboard, mouse and close input, lets DispatchAll deliver the resulting window messages,
// and compares what the window procedure logged. Events become messages only when the queue is
// pumped, so several tests peek without removing anything to stop between the two stages. The log
// keeps growing within a test, so a test with several phases clears it before indexing from 0
// again. WithPoints reads lParam as two signed coordinates, which makes sense for mouse messages
// only.
class UserInputEvents : public user_test::WindowTest {
 protected:
  // The logged messages with their positions, "WM_MOUSEMOVE 1,2".
  static std::vector<std::string> WithPoints() {
    std::vector<std::string> out;
    for (auto& entry : Log())
      out.push_back(user_test::MessageName(entry.message) + " " +
                    std::to_string(GET_X_LPARAM(entry.lParam)) + "," +
                    std::to_string(GET_Y_LPARAM(entry.lParam)));
    return out;
  }
};

TEST_F(UserInputEvents, MovesBetweenOtherInputAreMergedIntoOne) {
  InjectMouseMove(10, 20);
  InjectMouseMove(30, 40);
  // The button press separates two runs of moves. Each run shrinks to its last position, but never
  // across the press, so the click keeps its place in the order.
  InjectMouseButton(1, true, 35, 45);
  InjectMouseMove(50, 60);
  InjectMouseMove(70, 80);
  DispatchAll();
  EXPECT_EQ(WithPoints(),
            (Names{"WM_MOUSEMOVE 30,40", "WM_LBUTTONDOWN 35,45", "WM_MOUSEMOVE 70,80"}));
  EXPECT_EQ(Log()[1].wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Log()[2].wParam, static_cast<WPARAM>(MK_LBUTTON));  // still held while moving

  Log().clear();
  InjectMouseMove(1, 1);  // a move still queued from an earlier pump is replaced too
  MSG msg;
  // The filter matches no message. The call is there to pump the first move into the message
  // queue, where the move to 2,2 must then replace it.
  ASSERT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  InjectMouseMove(2, 2);
  InjectMouseButton(1, false, 2, 2);
  DispatchAll();
  EXPECT_EQ(WithPoints(), (Names{"WM_MOUSEMOVE 2,2", "WM_LBUTTONUP 2,2"}));
  // The release reports the buttons held after it, and none is left.
  EXPECT_EQ(Log()[1].wParam, 0u);
}

// A release comes only after its own press: one whose press went elsewhere (to a message box) is
// no click of this window.
TEST_F(UserInputEvents, AReleaseWithoutItsPressIsDropped) {
  InjectMouseButton(3, false, 5, 5);
  InjectMouseButton(1, true, 6, 6);
  InjectMouseButton(3, false, 7, 7);
  InjectMouseButton(1, false, 8, 8);
  InjectMouseButton(1, false, 9, 9);
  DispatchAll();
  EXPECT_EQ(WithPoints(), (Names{"WM_LBUTTONDOWN 6,6", "WM_LBUTTONUP 8,8"}));
}

TEST_F(UserInputEvents, PositionsPassThroughTheMouseMapper) {
  // The mapper changes the coordinates in place, and it applies to moves and buttons alike: 100,60
  // becomes 50,30 and 40,20 becomes 20,10.
  platform::detail::SetMouseMapper(hwnd, [](int& x, int& y) {
    x /= 2;
    y /= 2;
  });
  InjectMouseMove(100, 60);
  InjectMouseButton(3, true, 40, 20);
  DispatchAll();
  EXPECT_EQ(WithPoints(), (Names{"WM_MOUSEMOVE 50,30", "WM_RBUTTONDOWN 20,10"}));
  platform::detail::SetMouseMapper(hwnd, nullptr);
}

TEST_F(UserInputEvents, WheelCarriesDeltaAndScreenPosition) {
  // SWP_NOSIZE makes the zero width and height ignored; only the position changes.
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  InjectMouseMove(10, 20);
  InjectMouseWheel(1);
  InjectMouseWheel(-2);
  DispatchAll();
  // A move carries client coordinates and the wheel carries screen ones: 10,20 plus the window
  // origin 100,50 gives 110,70. The wheel injection has no position of its own, so the last move
  // supplies it.
  EXPECT_EQ(WithPoints(),
            (Names{"WM_MOUSEMOVE 10,20", "WM_MOUSEWHEEL 110,70", "WM_MOUSEWHEEL 110,70"}));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Log()[1].wParam), 120);
  // One notch is 120, so two notches back arrive as one message with -240.
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Log()[2].wParam), -240);
}

// alt is the Alt state passed with the injected key, and vk is the wParam expected in both
// messages.
struct KeyCase {
  int scancode;
  bool alt;
  UINT downMessage;
  UINT upMessage;
  WPARAM vk;
};

TEST_F(UserInputEvents, KeysBecomeVirtualKeyMessages) {
  // Several keys share one virtual key: keypad Enter gives VK_RETURN and right Ctrl gives
  // VK_CONTROL. Alt itself sends the system messages even with alt false.
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, false, WM_KEYDOWN, WM_KEYUP, 'A'},
      {SDL_SCANCODE_0, false, WM_KEYDOWN, WM_KEYUP, '0'},
      {SDL_SCANCODE_RETURN, true, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_RETURN},
      {SDL_SCANCODE_KP_ENTER, false, WM_KEYDOWN, WM_KEYUP, VK_RETURN},
      {SDL_SCANCODE_F5, false, WM_KEYDOWN, WM_KEYUP, VK_F5},
      {SDL_SCANCODE_UP, false, WM_KEYDOWN, WM_KEYUP, VK_UP},
      {SDL_SCANCODE_RCTRL, false, WM_KEYDOWN, WM_KEYUP, VK_CONTROL},
      {SDL_SCANCODE_LALT, false, WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU},
      {SDL_SCANCODE_INTERNATIONAL4, false, WM_KEYDOWN, WM_KEYUP, VK_CONVERT},
  };
  for (const KeyCase& key : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(static_cast<SDL_Scancode>(key.scancode)));
    Log().clear();
    InjectKey(key.scancode, true, key.alt);
    InjectKey(key.scancode, false, key.alt);
    DispatchAll();
    // Stops here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].message, key.downMessage);
    EXPECT_EQ(Log()[1].message, key.upMessage);
    EXPECT_EQ(Log()[0].wParam, key.vk);
    EXPECT_EQ(Log()[1].wParam, key.vk);
    EXPECT_EQ((Log()[0].lParam >> 31) & 1, 0);  // transition bits: pressed, then released
    EXPECT_EQ((Log()[1].lParam >> 31) & 1, 1);
  }
}

TEST_F(UserInputEvents, KeyStateFollowsTheMessagesTaken) {
  InjectKey(SDL_SCANCODE_LSHIFT, true);
  MSG msg;
  // Pumping updates the asynchronous state at once, while GetKeyState changes only when the key
  // message is taken from the queue. A pressed key sets the top bit, which makes the SHORT
  // negative.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // pumped, not yet taken
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  DispatchAll();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
  EXPECT_GE(GetKeyState(VK_RSHIFT), 0);
  InjectKey(SDL_SCANCODE_LSHIFT, false);
  DispatchAll();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(UserInputEvents, CloseRequestArrivesAsWmClose) {
  platform::testing::InjectWindowClose();
  DispatchAll();
  // The close request runs through to destruction, with activation and focus lost before
  // WM_DESTROY.
  EXPECT_EQ(LoggedNames(),
            (Names{"WM_CLOSE", "WM_ACTIVATE", "WM_KILLFOCUS", "WM_DESTROY", "WM_NCDESTROY"}));
}

TEST_F(UserInputEvents, ObserversSeeEveryEventBeforeItsMessage) {
  std::vector<std::string> seen;
  int id = platform::detail::AddEventObserver([&](const SDL_Event& event) {
    seen.push_back(event.type == SDL_KEYDOWN ? "key down" : "other");
    EXPECT_TRUE(Log().empty());  // the message is not handled yet
  });
  // Only records the key message; the empty optional supplies no result for it.
  user_test::ProcedureOverride() = [&](HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_KEYDOWN) seen.push_back("WM_KEYDOWN");
    return std::optional<LRESULT>();
  };
  InjectKey(SDL_SCANCODE_S, true);
  InjectKey(SDL_SCANCODE_F24, true);  // no virtual key: observed, but no message
  DispatchAll();
  // The observer holds references to locals of this test, so it must go before they do. The key
  // release after it must add no "other" to the list.
  platform::detail::RemoveEventObserver(id);
  InjectKey(SDL_SCANCODE_S, false);
  DispatchAll();
  // Both key events come before WM_KEYDOWN, because pumping shows all waiting events to the
  // observer before the first message is dispatched.
  EXPECT_EQ(seen, (Names{"key down", "key down", "WM_KEYDOWN"}));
}

}  // namespace
