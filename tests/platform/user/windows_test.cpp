// Window classes and windows: creation and destruction messages, geometry, focus, properties.
#include "platform/user/sdl_bridge.h"
#include "user_test_window.h"

namespace {

using user_test::Log;
using user_test::LoggedNames;
using Names = std::vector<std::string>;

// Starts with a visible, active window and an empty log, unlike the creation tests below.
class UserWindows : public user_test::WindowTest {};

// Registers the class but creates no window, so that a test can see the creation messages from the
// first one on. A test stores its window in hwnd to have it destroyed in TearDown().
class UserWindowCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    ASSERT_NE(user_test::RegisterTestClass(), 0);
  }
  void TearDown() override {
    // The override captures locals of the finished test body, and DestroyWindow would call it
    // again.
    user_test::ProcedureOverride() = nullptr;
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    UnregisterClassA(user_test::kClassName, nullptr);
  }
  HWND hwnd = nullptr;
};

TEST_F(UserWindowCreation, VisibleWindowGetsItsCreationMessagesBeforeCreateReturns) {
  CREATESTRUCTA seen = {};
  bool existedDuringCreate = false;
  int param = 0;
  user_test::ProcedureOverride() = [&](HWND h, UINT message, WPARAM, LPARAM lParam)
      -> std::optional<LRESULT> {
    if (message == WM_CREATE) {
      // The structure is copied because the pointer in lParam is good only while the message is
      // being handled.
      seen = *reinterpret_cast<CREATESTRUCTA*>(lParam);
      // The SDL window must already exist during WM_CREATE, so that a handler can start using it
      // there.
      existedDuringCreate = IsWindow(h) && platform::detail::SdlWindowOf(h) != nullptr;
    }
    return std::nullopt;
  };
  // The class name differs in case from the registered UserTestClass and must still be found.
  hwnd = CreateWindowExA(0, "usertestCLASS", "caption", WS_VISIBLE | WS_CAPTION, 10, 20, 800, 600,
                         GetDesktopWindow(), nullptr, nullptr, &param);
  ASSERT_NE(hwnd, nullptr);
  // Nothing has been pumped yet, so all five messages were delivered inside CreateWindowExA,
  // activation and focus included.
  EXPECT_EQ(LoggedNames(),
            (Names{"WM_NCCREATE", "WM_CREATE", "WM_SHOWWINDOW", "WM_ACTIVATE", "WM_SETFOCUS"}));
  EXPECT_TRUE(existedDuringCreate);
  EXPECT_EQ(seen.lpCreateParams, &param);
  EXPECT_EQ(seen.cx, 800);
  EXPECT_EQ(seen.cy, 600);
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.y, 20);
  EXPECT_STREQ(seen.lpszName, "caption");
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(platform::detail::MainWindow(), hwnd);
  EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(UserWindowCreation, HiddenWindowIsShownAndActivatedByShowWindow) {
  // Without WS_VISIBLE creation stops after WM_CREATE: the window is neither shown nor activated.
  hwnd = user_test::CreateTestWindow(WS_CAPTION);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(LoggedNames(), (Names{"WM_NCCREATE", "WM_CREATE"}));
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  Log().clear();
  // ShowWindow returns whether the window was visible before, not whether the call worked.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));  // it was hidden
  EXPECT_EQ(LoggedNames(), (Names{"WM_SHOWWINDOW", "WM_ACTIVATE", "WM_SETFOCUS"}));
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_EQ(GetForegroundWindow(), hwnd);
}

// A creation message, the result with which the procedure refuses it, and the messages that must
// be seen in all.
struct FailureCase {
  const char* name;
  UINT failingMessage;
  LRESULT result;
  Names expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class UserWindowCreationFailure : public UserWindowCreation,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UserWindowCreationFailure, CleansUpAndReturnsNull) {
  const FailureCase& failure = GetParam();
  user_test::ProcedureOverride() = [&](HWND, UINT message, WPARAM, LPARAM)
      -> std::optional<LRESULT> {
    if (message == failure.failingMessage) return failure.result;
    return std::nullopt;
  };
  // The result is not kept in hwnd, so that stays null and TearDown() has no window to destroy.
  EXPECT_EQ(user_test::CreateTestWindow(), nullptr);
  EXPECT_EQ(LoggedNames(), failure.expected);
  // The caller never gets the handle of a failed window, so it is taken from the first logged
  // message to check that it is dead.
  EXPECT_FALSE(IsWindow(Log().front().hwnd));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  // The class can be unregistered only when none of its windows exist, so success proves the
  // clean-up.
  EXPECT_TRUE(UnregisterClassA(user_test::kClassName, nullptr));  // no window is left
}

// A refused WM_NCCREATE is followed by WM_NCDESTROY alone, while a WM_CREATE that returns -1 gets
// both WM_DESTROY and WM_NCDESTROY. Neither window is shown or activated, although its style has
// WS_VISIBLE.
INSTANTIATE_TEST_SUITE_P(
    User, UserWindowCreationFailure,
    ::testing::Values(FailureCase{"NcCreateFalse", WM_NCCREATE, FALSE,
                                  {"WM_NCCREATE", "WM_NCDESTROY"}},
                      FailureCase{"CreateMinusOne", WM_CREATE, -1,
                                  {"WM_NCCREATE", "WM_CREATE", "WM_DESTROY", "WM_NCDESTROY"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserWindowCreation, ClassesAreRegisteredOnceByName) {
  WNDCLASSEXA again = {};
  again.lpfnWndProc = user_test::RecordingProcedure;
  // Differs from the registered name only in case, so it counts as the same class.
  again.lpszClassName = "USERTESTCLASS";
  EXPECT_EQ(RegisterClassExA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_VISIBLE, 0, 0, 8, 8, nullptr, nullptr,
                            nullptr, nullptr),
            nullptr);

  hwnd = user_test::CreateTestWindow();
  // The refusal must leave the class registered: it can be removed after the window is destroyed,
  // and a further attempt then fails.
  EXPECT_FALSE(UnregisterClassA(user_test::kClassName, nullptr));  // its window still exists
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassA(user_test::kClassName, nullptr));
  EXPECT_FALSE(UnregisterClassA(user_test::kClassName, nullptr));
}

TEST_F(UserWindows, ClientAreaIsTheRequestedSizeWithoutFrame) {
  // With every frame metric at 0, code that adds border and caption sizes to a client size ends up
  // with the client size itself.
  for (int metric : {SM_CXEDGE, SM_CYEDGE, SM_CXDLGFRAME, SM_CYDLGFRAME, SM_CXBORDER, SM_CYBORDER,
                     SM_CYCAPTION, SM_CXFRAME, SM_CYFRAME})
    EXPECT_EQ(GetSystemMetrics(metric), 0) << "metric " << metric;
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);

  RECT window, client;
  ASSERT_TRUE(GetWindowRect(hwnd, &window));
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(window.right - window.left, client.right);
  EXPECT_EQ(window.bottom - window.top, client.bottom);

  ASSERT_TRUE(SetWindowPos(hwnd, HWND_NOTOPMOST, 30, 40, 640, 480, SWP_SHOWWINDOW));
  ASSERT_TRUE(GetWindowRect(hwnd, &window));
  EXPECT_EQ(window.left, 30);
  EXPECT_EQ(window.top, 40);
  // A rectangle's right and bottom are position plus size: 30 + 640 = 670 and 40 + 480 = 520.
  EXPECT_EQ(window.right, 670);
  EXPECT_EQ(window.bottom, 520);
  POINT point = {5, 6};
  ASSERT_TRUE(ClientToScreen(hwnd, &point));
  // The client origin is the window's own corner, as there is no frame: 30 + 5 = 35 and 40 + 6 =
  // 46.
  EXPECT_EQ(point.x, 35);
  EXPECT_EQ(point.y, 46);
  ASSERT_TRUE(ScreenToClient(hwnd, &point));
  EXPECT_EQ(point.x, 5);
  EXPECT_EQ(point.y, 6);

  RECT desktop;
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
  EXPECT_NE(GetDesktopWindow(), hwnd);
  EXPECT_EQ(desktop.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(desktop.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(UserWindows, StyleChangesKeepTheVisibility) {
  LONG windowed = GetWindowLongA(hwnd, GWL_STYLE);
  EXPECT_EQ(static_cast<DWORD>(windowed), WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  // SetWindowLongA returns the style it replaces, so the earlier value comes back here.
  EXPECT_EQ(SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE)), windowed);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(UserWindows, PropertiesAreNamedWithoutRegardToCase) {
  // A second window shows that properties belong to one window. It is hidden, so it does not take
  // the activation.
  HWND other = user_test::CreateTestWindow(WS_CAPTION);
  int value = 0;
  EXPECT_TRUE(SetPropA(hwnd, "winprop", &value));
  EXPECT_EQ(GetPropA(hwnd, "WinProp"), &value);
  EXPECT_EQ(GetPropA(other, "winprop"), nullptr);
  // The whole name has to match, not just its beginning.
  EXPECT_EQ(GetPropA(hwnd, "winpro"), nullptr);
  // Removing a property hands back its value; a second removal finds nothing and gives null.
  EXPECT_EQ(RemovePropA(hwnd, "WINPROP"), &value);
  EXPECT_EQ(GetPropA(hwnd, "winprop"), nullptr);
  EXPECT_EQ(RemovePropA(hwnd, "winprop"), nullptr);
  DestroyWindow(other);
}

TEST_F(UserWindows, FocusMovesWithTheTestHookAndSdlEvents) {
  // The hook delivers its messages before it returns, so the log is checked without pumping.
  platform::testing::SetWindowFocus(hwnd, false);
  EXPECT_EQ(LoggedNames(), (Names{"WM_ACTIVATE", "WM_KILLFOCUS"}));
  // The low word of the WM_ACTIVATE wParam tells whether the window is gaining or losing
  // activation.
  EXPECT_EQ(LOWORD(Log().front().wParam), WA_INACTIVE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  Log().clear();
  platform::testing::SetWindowFocus(hwnd, true);
  EXPECT_EQ(LoggedNames(), (Names{"WM_ACTIVATE", "WM_SETFOCUS"}));
  EXPECT_EQ(LOWORD(Log().front().wParam), WA_ACTIVE);
  EXPECT_EQ(GetForegroundWindow(), hwnd);

  SDL_Event event = {};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // SDL events name their window by id, and the id leads back to hwnd.
  event.window.windowID = SDL_GetWindowID(platform::detail::SdlWindowOf(hwnd));
  SDL_PushEvent(&event);
  // Drops the messages of the hook part, so the names checked next come from the pumped SDL event
  // alone.
  Log().clear();
  DispatchAll();
  EXPECT_EQ(LoggedNames(), (Names{"WM_ACTIVATE", "WM_KILLFOCUS"}));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&event);
  DispatchAll();
  EXPECT_EQ(GetForegroundWindow(), hwnd);
}

TEST_F(UserWindows, CloseDestroysByDefaultAndDropsTheWindowsMessages) {
  // Left in the queue on purpose: the window is destroyed before this message is taken, and it
  // must vanish with it.
  PostMessageA(hwnd, WM_USER, 0, 0);
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  // 0x0112 is WM_SYSCOMMAND, which leads to WM_CLOSE and then to destruction by the default
  // handling. The active window loses activation and focus before WM_DESTROY.
  EXPECT_EQ(LoggedNames(), (Names{"0x0112", "WM_CLOSE", "WM_ACTIVATE", "WM_KILLFOCUS",
                                  "WM_DESTROY", "WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(platform::detail::MainWindow(), nullptr);
  MSG msg;
  // The message posted at the start is gone, and a dead handle accepts neither a new post nor a
  // second DestroyWindow.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessageA(hwnd, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(hwnd));
}

TEST_F(UserWindows, CaptionIsShownAsUtf8) {
  ASSERT_TRUE(SetWindowTextA(hwnd, "終了確認 FPS"));
  // The caption goes in as a narrow string and SDL must hold it as UTF-8, hence the u8 literal on
  // the expected side.
  EXPECT_STREQ(SDL_GetWindowTitle(platform::detail::SdlWindowOf(hwnd)),
               reinterpret_cast<const char*>(u8"終了確認 FPS"));
}

TEST_F(UserWindows, ClosingTheInputMethodStopsTextInput) {
  HIMC context = ImmGetContext(hwnd);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(ImmSetOpenStatus(context, FALSE));
  EXPECT_FALSE(ImmGetOpenStatus(context));
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_TRUE(ImmSetOpenStatus(context, TRUE));
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_TRUE(ImmReleaseContext(hwnd, context));

  // Associating null returns the context that was attached before and switches text input off.
  // From then on the window has no context to hand out.
  EXPECT_EQ(ImmAssociateContext(hwnd, nullptr), context);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(ImmGetContext(hwnd), nullptr);
  EXPECT_FALSE(ImmSetOpenStatus(nullptr, TRUE));
}

}  // namespace
