// The message queue: order of posted, sent and quit messages, accelerators, and the waits.
#include <thread>

#include "user_test_window.h"

namespace {

using user_test::Log;
using user_test::MessageName;

// One action of a scenario. The meaning of value depends on kind, and Run() is where it is
// interpreted.
struct Step {
  enum Kind { Post, Send, Quit, Key } kind;
  UINT value;  // the message, the exit code or the SDL scancode
  // Read for Key steps only; the other kinds ignore it.
  bool alt = false;
};

// A scenario and the text it must produce. The name also becomes the suffix of the test's name, so
// it has to be unique and alphanumeric.
struct OrderCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;  // what the procedure and the loop saw, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the raw bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class UserMessageQueue : public user_test::WindowTest,
                         public ::testing::WithParamInterface<OrderCase> {
 protected:
  void SetUp() override {
    user_test::WindowTest::SetUp();
    // Without FALT an entry matches only when Alt is up, and with it only when Alt is down. The
    // last number is the command id, which arrives in the low word of the WM_COMMAND wParam.
    ACCEL entries[] = {{FVIRTKEY, VK_ESCAPE, 0}, {FVIRTKEY | FALT, VK_RETURN, 1},
                       {FVIRTKEY, 'H', 3}};
    accelerators = CreateAcceleratorTableA(entries, 3);
    ASSERT_NE(accelerators, nullptr);
  }
  void TearDown() override {
    DestroyAcceleratorTable(accelerators);
    user_test::WindowTest::TearDown();
  }

  // What the procedure received as text: commands with their wParam, keys with the key code.
  static std::string Describe(const user_test::Received& entry) {
    char text[64];
    switch (entry.message) {
      case WM_COMMAND:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
        // The # flag adds the 0x prefix, so VK_RETURN is shown as 0xd and the expected lists have
        // to be written that way.
        std::snprintf(text, sizeof text, "%s %#lx", MessageName(entry.message).c_str(),
                      static_cast<unsigned long>(entry.wParam));
        return text;
      default:
        return MessageName(entry.message);
    }
  }

  // Performs all steps first and pumps the queue afterwards, so the result shows how waiting
  // messages are ordered against each other. Only what reaches the window procedure during a step
  // is noted earlier.
  std::vector<std::string> Run(const std::vector<Step>& steps) {
    std::vector<std::string> seen;
    auto drainLog = [&] {
      for (auto& entry : Log()) seen.push_back(Describe(entry));
      Log().clear();
    };
    for (const Step& step : steps) {
      switch (step.kind) {
        case Step::Post: PostMessageA(hwnd, step.value, 0, 0); break;
        case Step::Send: SendMessageA(hwnd, step.value, 0, 0); break;
        case Step::Quit: PostQuitMessage(static_cast<int>(step.value)); break;
        case Step::Key:
          // Each Key step is a full press and release, so it yields two messages.
          platform::testing::InjectKey(static_cast<int>(step.value), true, step.alt);
          platform::testing::InjectKey(static_cast<int>(step.value), false, step.alt);
          break;
      }
      // Draining after every step catches sent messages, which run the procedure before
      // SendMessageA returns. Posted ones are still waiting here, which is why SentAtOnce expects
      // 0x0402 before 0x0401.
      drainLog();
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        EXPECT_EQ(msg.hwnd, nullptr);
        // WM_QUIT never reaches the procedure, so the loop notes it itself, with the exit code
        // from wParam.
        seen.push_back("WM_QUIT " + std::to_string(msg.wParam));
        break;
      }
      // A matched key becomes a WM_COMMAND sent straight to the window and must not be dispatched
      // as well. Releases do not match an entry, so the WM_KEYUP or WM_SYSKEYUP still follows the
      // command.
      if (!TranslateAcceleratorA(hwnd, accelerators, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      // Draining once per message keeps the procedure's entries in order with the WM_QUIT line
      // added by the loop.
      drainLog();
    }
    return seen;
  }

  HACCEL accelerators = nullptr;
};

TEST_P(UserMessageQueue, DeliversInWindowsOrder) {
  EXPECT_EQ(Run(GetParam().steps), GetParam().expected);
}

// WM_USER is 0x0400, so these two appear as 0x0401 and 0x0402 in the expected lists, through the
// hexadecimal fallback of MessageName().
constexpr UINT kFirst = WM_USER + 1;
constexpr UINT kSecond = WM_USER + 2;

// In the command results the high word 1 marks an accelerator and the low word is the entry's id:
// Alt+Enter has id 1 and gives 0x10001, H has id 3 and gives 0x10003. QuitAfterPosted shows that a
// quit waits even for messages posted after it, and PostsComeBeforeInput that a later post
// overtakes an earlier key.
INSTANTIATE_TEST_SUITE_P(
    User, UserMessageQueue,
    ::testing::Values(
        OrderCase{"PostedInOrder", {{Step::Post, kFirst}, {Step::Post, kSecond}},
                  {"0x0401", "0x0402"}},
        OrderCase{"SentAtOnce", {{Step::Post, kFirst}, {Step::Send, kSecond}},
                  {"0x0402", "0x0401"}},
        OrderCase{"QuitAfterPosted",
                  {{Step::Post, kFirst}, {Step::Quit, 3}, {Step::Post, kSecond}},
                  {"0x0401", "0x0402", "WM_QUIT 3"}},
        OrderCase{"AltEnterMatchesAltEntry",
                  {{Step::Key, SDL_SCANCODE_RETURN, true}},
                  {"WM_COMMAND 0x10001", "WM_SYSKEYUP 0xd"}},
        OrderCase{"EnterWithoutAltIsAKey",
                  {{Step::Key, SDL_SCANCODE_RETURN, false}},
                  {"WM_KEYDOWN 0xd", "WM_KEYUP 0xd"}},
        OrderCase{"EscapeMatchesWithoutAlt",
                  {{Step::Key, SDL_SCANCODE_ESCAPE, false}},
                  {"WM_COMMAND 0x10000", "WM_KEYUP 0x1b"}},
        OrderCase{"AltEscapeIsNotTheEscapeEntry",
                  {{Step::Key, SDL_SCANCODE_ESCAPE, true}},
                  {"WM_SYSKEYDOWN 0x1b", "WM_SYSKEYUP 0x1b"}},
        OrderCase{"PostsComeBeforeInput",
                  {{Step::Post, kFirst}, {Step::Key, SDL_SCANCODE_H, false}, {Step::Post, kSecond}},
                  {"0x0401", "0x0402", "WM_COMMAND 0x10003", "WM_KEYUP 0x48"}}),
    [](const auto& info) { return std::string(info.param.name); });

class UserMessageQueueUse : public user_test::WindowTest {};

TEST_F(UserMessageQueueUse, PeekWithoutRemoveKeepsTheMessage) {
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));  // empty: returns at once
  PostMessageA(hwnd, kFirst, 7, 8);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  // The same message is taken again after the peek without removal. The final peek finds nothing,
  // so it was in the queue just once.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.message, kFirst);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 8);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserMessageQueueUse, GetMessageEndsOnQuit) {
  PostMessageA(hwnd, kFirst, 0, 0);
  PostQuitMessage(5);
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, kFirst);
  // GetMessageA returns 0 for WM_QUIT, which is what ends an ordinary message loop, but it still
  // fills in msg with the exit code.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // the quit is taken once
}

TEST_F(UserMessageQueueUse, GetMessageWakesForAnotherThreadsPost) {
  // The post may land before or after GetMessageA starts to wait, and the test holds either way.
  // If the wait were not woken, the test would hang rather than fail.
  std::thread poster([this] { EXPECT_TRUE(PostMessageA(hwnd, kSecond, 1, 2)); });
  MSG msg;
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, kSecond);
  poster.join();
}

TEST_F(UserMessageQueueUse, OnlyTheMainThreadHasAQueue) {
  PostMessageA(hwnd, kFirst, 0, 0);
  std::thread other([] {
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The message posted by the main thread does not wake this wait: on another thread only the
    // unsignalled event counts, so the zero timeout expires.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    CloseHandle(event);
  });
  other.join();
  MSG msg;
  // The message is still here, so the other thread's peek did not take it.
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserMessageQueueUse, MsgWaitSeesObjectsThenMessages) {
  HANDLE events[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                      CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);

  PostMessageA(hwnd, kFirst, 0, 0);
  // Waiting input is reported as the index just past the handles, which is 2 for two events.
  EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 0, QS_KEY), WAIT_TIMEOUT);  // not a key
  SetEvent(events[1]);
  // The posted message is still queued, yet the result is index 1 and not 2: a signalled object is
  // reported ahead of messages.
  EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  // The events are manual-reset and stay signalled until this call. Otherwise the last wait below
  // would report index 1 again.
  ResetEvent(events[1]);

  MSG msg;
  // Empties the queue so that only the injected mouse move can end the next wait.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  platform::testing::InjectMouseMove(3, 4);  // unpumped SDL input wakes it as well
  EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 2);
  for (HANDLE event : events) CloseHandle(event);
}

TEST_F(UserMessageQueueUse, DispatchSkipsMessagesWithoutAWindow) {
  PostMessageA(nullptr, kFirst, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  // There is no window procedure to call, so the result is 0 and the log stays empty.
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
