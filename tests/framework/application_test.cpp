/*
 * Runs the Application message loop against the platform test layer and checks what the caller
 * sees: exit codes, message boxes, focus and names. ScriptedApp turns a case into steps, one for
 * each Update call, and posts quit code 99 once they are used up, so the result of Start tells
 * whether the application ended the loop itself or the script had to. Message box answers are
 * queued before Start and the records taken after it. Both live outside the application object, so
 * a case has to queue just what it needs and collect what it caused.
 */
#include "framework/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/platform.h"

namespace {

using platform::testing::MessageBoxRecord;
using platform::testing::QueueMessageBoxAnswer;
using platform::testing::TakeMessageBoxRecords;

// An application whose hooks are scripted by the test: each frame runs the next step, and after
// the last step the frame quits the loop with code 99 ("the window stayed").
class ScriptedApp : public Application {
 public:
  // Returned by OnInitialize. In StartupPaths 1 ends the start with an error box and 2 ends it
  // without one; 0 lets the loop run.
  int initResult = 0;
  int initCalls = 0;
  // Index of the step to run next. It grows after the step, so a step still sees its own index
  // here.
  int frames = 0;
  std::vector<std::function<void(ScriptedApp&)>> steps;
  std::vector<UINT> seen;  // messages that reached WindowProc

  ScriptedApp() {
    SetNames("sorvane_test_class", "caption", "sorvane_test_prop");
    SetClientSize(0, 0, 800, 600);
    SetWindowedStyle(WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  }
  // Each case makes its own window; take it down again, with whatever it left in the queue, so
  // that the next case starts clean.
  ~ScriptedApp() override {
    // A failed start leaves no window, so there is nothing to take down.
    if (hwnd == nullptr) return;
    // The property holds this object's address, so it goes before the window: messages sent while
    // the window is destroyed should no longer be led to an object that is itself being destroyed.
    RemovePropA(hwnd, propertyName);
    DestroyWindow(hwnd);
    hwnd = nullptr;
    MSG m;
    // Empties the thread's queue. A quit message left behind would end the next case's loop before
    // its first step.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  int OnInitialize() override {
    ++initCalls;
    return initResult;
  }
  int Update() override {
    // With two steps, frames 0 and 1 run them and frame 2 posts the quit. A step that closes the
    // window ends the loop earlier, and 99 is then not returned.
    if (frames < static_cast<int>(steps.size()))
      steps[frames](*this);
    else if (frames == static_cast<int>(steps.size()))
      PostQuitMessage(99);
    ++frames;
    return 0;
  }
  LRESULT WindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) override {
    // Recorded before the base class handles it, so a message whose handling ends the application
    // is in the list too.
    seen.push_back(msg);
    return Application::WindowProc(h, msg, w, l);
  }
  // Blocks until the loop ends or the start is refused, so all checks on a running window have to
  // be made inside steps.
  int Start() { return CreateAndRun(nullptr, nullptr, nullptr, SW_SHOWNORMAL); }
};

// Caption and text in one string let a case table give a whole box as a single literal.
std::string Box(const MessageBoxRecord& r) { return r.caption + "|" + r.text; }

TEST(ApplicationTest, DefaultsAfterConstruction) {
  Application app;
  EXPECT_EQ(app.targetFps, 60);
  EXPECT_EQ(app.exitConfirmState, ExitConfirmState::Ask);
  EXPECT_EQ(app.hasFocus, 1);
  EXPECT_STREQ(app.exitConfirmCaption, "終了確認");
  EXPECT_STREQ(app.exitConfirmQuestion, "終了しますか？");
  EXPECT_EQ(app.hwnd, nullptr);
  EXPECT_EQ(app.mutexName[0], '\0');
}

TEST(ApplicationTest, Setters) {
  Application app;
  app.SetNames("first", "one", "prop1");
  // The second call replaces the class name and the caption but not the property name, which keeps
  // its first value.
  app.SetNames("second", "two", "prop2");
  EXPECT_STREQ(app.className, "second");
  EXPECT_STREQ(app.caption, "two");
  EXPECT_STREQ(app.propertyName, "prop1");  // set once
  // Empty strings leave the names as they are.
  app.SetNames("", "", "");
  EXPECT_STREQ(app.className, "second");

  // 100 characters are cut to 63, which leaves one byte of the field for the terminating zero.
  const std::string longName(100, 'x');
  app.SetMutexName(longName.c_str());
  EXPECT_EQ(std::string(app.mutexName), std::string(63, 'x'));  // bounded to the field

  // Modes 0, 1 and 2 each have their own state; the out-of-range values 5 and -1 both give
  // Confirmed.
  for (auto [mode, state] : {std::pair{0, ExitConfirmState::Never}, {1, ExitConfirmState::Ask},
                             {2, ExitConfirmState::Asking}, {5, ExitConfirmState::Confirmed},
                             {-1, ExitConfirmState::Confirmed}}) {
    app.SetExitConfirmMode(mode);
    EXPECT_EQ(app.exitConfirmState, state) << mode;
  }
  EXPECT_EQ(app.SetAccelerators(nullptr), 1);
  // A value other than 0 and 1 is stored as 1.
  app.SetPauseWhenInactive(7);
  EXPECT_EQ(app.pauseWhenInactive, 1);
}

TEST(ApplicationTest, ClientSizeCentresTheWindow) {
  Application app;
  // A position of -1 asks for centring, while the size given is that of the client area, so the
  // frame and caption come on top of it.
  app.SetClientSize(-1, -1, 800, 600);
  const int frameW = GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) +
                     GetSystemMetrics(SM_CXBORDER);
  const int frameH = GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME) +
                     GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(app.windowWidth, 800 + frameW);
  EXPECT_EQ(app.windowHeight, 600 + frameH);
  // Both halves are rounded down before subtracting. A screen of 1920 and a window of 811 give 960
  // - 405 = 555, where (1920 - 811) / 2 would give 554.
  EXPECT_EQ(app.windowX, GetSystemMetrics(SM_CXSCREEN) / 2 - app.windowWidth / 2);
  EXPECT_EQ(app.windowY, GetSystemMetrics(SM_CYSCREEN) / 2 - app.windowHeight / 2);
  app.SetClientSize(10, 20, 640, 480);
  EXPECT_EQ(app.windowX, 10);
  EXPECT_EQ(app.windowY, 20);
}

TEST(ApplicationTest, StartupPaths) {
  const char* mutexName = "sorvane_test_single_instance";
  struct Case {
    const char* name;
    bool holdMutex;       // another holder has the name
    bool useMutex;        // the application sets the name
    int initResult;
    int expectedResult;
    int expectedInitCalls;
    std::vector<std::string> expectedBoxes;
  };
  const Case cases[] = {
      {"second instance", true, true, 0, -1, 0, {"エラー|二重起動できません"}},
      {"empty mutex name skips the guard", true, false, 2, 0, 1, {}},
      {"initialisation failure", false, true, 1, 0, 1, {"エラー|初期化に失敗しました"}},
      {"quiet initialisation end", false, true, 2, 0, 1, {}},
  };
  for (const Case& c : cases) {
    // The name exists as long as this handle is open, which is what makes the application look
    // like a second instance. In the second case the name is held too, but the application was
    // given none and starts.
    HANDLE held = c.holdMutex ? CreateMutexA(nullptr, TRUE, mutexName) : nullptr;
    for (size_t i = 0; i < c.expectedBoxes.size(); ++i) QueueMessageBoxAnswer(IDOK);
    {
      ScriptedApp app;
      if (c.useMutex) app.SetMutexName(mutexName);
      app.initResult = c.initResult;
      EXPECT_EQ(app.Start(), c.expectedResult) << c.name;
      EXPECT_EQ(app.initCalls, c.expectedInitCalls) << c.name;
      EXPECT_EQ(app.hwnd, nullptr) << c.name;
      std::vector<std::string> boxes;
      for (const auto& r : TakeMessageBoxRecords()) {
        boxes.push_back(Box(r));
        EXPECT_EQ(r.owner, nullptr);
        EXPECT_EQ(r.flags, MB_ICONERROR);
      }
      EXPECT_EQ(boxes, c.expectedBoxes) << c.name;
    }  // destruction after a failed start
    // The same name is used by the next case, so both the ownership and the handle have to be
    // given up here, or that case would be refused as well.
    if (held) {
      ReleaseMutex(held);
      CloseHandle(held);
    }
  }
}

TEST(ApplicationTest, MutexIsHeldWhileRunningAndReleasedAfter) {
  const char* mutexName = "sorvane_test_running_instance";
  {
    ScriptedApp app;
    app.SetMutexName(mutexName);
    app.steps.push_back([&](ScriptedApp&) {
      HANDLE probe = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mutexName);
      EXPECT_NE(probe, nullptr);
      // An open probe would keep the mutex alive and make the check after the application's
      // destruction fail.
      if (probe) CloseHandle(probe);
    });
    EXPECT_EQ(app.Start(), 99);
  }
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mutexName), nullptr);
}

TEST(ApplicationTest, CloseInEachExitState) {
  struct Case {
    ExitConfirmState state;
    int answer;  // 0: no box expected
    int expectedResult;  // 0: the loop ended by the close; 99: the window stayed
    ExitConfirmState finalState;
  };
  const Case cases[] = {
      {ExitConfirmState::Never, 0, 0, ExitConfirmState::Never},
      {ExitConfirmState::Ask, IDNO, 99, ExitConfirmState::Ask},
      {ExitConfirmState::Ask, IDYES, 0, ExitConfirmState::Confirmed},
      {ExitConfirmState::Asking, 0, 0, ExitConfirmState::Asking},
      {ExitConfirmState::Confirmed, 0, 0, ExitConfirmState::Confirmed},
  };
  for (const Case& c : cases) {
    ScriptedApp app;
    // The setter takes a number, so the cast relies on Never, Ask and Asking having the values 0,
    // 1 and 2.
    app.SetExitConfirmMode(static_cast<int>(c.state));
    if (c.answer) QueueMessageBoxAnswer(c.answer);
    // SendMessageA returns after the window procedure has run, so the box is answered and the
    // state changed within this step.
    app.steps.push_back([](ScriptedApp& a) { SendMessageA(a.hwnd, WM_CLOSE, 0, 0); });
    EXPECT_EQ(app.Start(), c.expectedResult) << static_cast<int>(c.state);
    EXPECT_EQ(app.exitConfirmState, c.finalState) << static_cast<int>(c.state);
    const auto boxes = TakeMessageBoxRecords();
    // Asserted rather than expected, because boxes[0] is read next.
    ASSERT_EQ(boxes.size(), c.answer ? 1u : 0u) << static_cast<int>(c.state);
    if (c.answer) {
      EXPECT_EQ(boxes[0].owner, app.hwnd);
      EXPECT_EQ(Box(boxes[0]), "終了確認|終了しますか？");
      EXPECT_EQ(boxes[0].flags, MB_YESNO | MB_ICONQUESTION);
    }
  }
}

TEST(ApplicationTest, CommandsAndSystemCommands) {
  struct Case {
    const char* name;
    UINT msg;
    WPARAM wParam;
    std::vector<int> answers;  // the boxes expected, in order
    int expectedResult;
  };
  // Only the low word of a command counts: MAKEWPARAM(0, 1) is 0x10000, yet it still asks the exit
  // question.
  const Case cases[] = {
      {"exit command, yes", WM_COMMAND, 0, {IDYES}, 0},
      {"exit command 40001, yes", WM_COMMAND, 40001, {IDYES}, 0},
      {"exit command, no", WM_COMMAND, MAKEWPARAM(0, 1), {IDNO}, 99},
      {"other command", WM_COMMAND, 5, {}, 99},
      {"screen saver blocked", WM_SYSCOMMAND, SC_SCREENSAVE, {}, 99},
      {"monitor power-down blocked", WM_SYSCOMMAND, SC_MONITORPOWER, {}, 99},
      // Any other system command gets the default handling: a close with low bits set closes.
      {"other system command", WM_SYSCOMMAND, SC_CLOSE | 0x2, {IDYES}, 0},
  };
  for (const Case& c : cases) {
    ScriptedApp app;
    for (int a : c.answers) QueueMessageBoxAnswer(a);
    // Starts at a value the check does not accept, so a step that never ran cannot pass for a
    // handled message.
    LRESULT result = -1;
    app.steps.push_back(
        [&](ScriptedApp& a) { result = SendMessageA(a.hwnd, c.msg, c.wParam, 0); });
    EXPECT_EQ(app.Start(), c.expectedResult) << c.name;
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(TakeMessageBoxRecords().size(), c.answers.size()) << c.name;
    // An answer left over here would be given to a box of a later case.
    EXPECT_EQ(platform::testing::PendingMessageBoxAnswers(), 0u) << c.name;
  }
}

TEST(ApplicationTest, MessagesBeforeThePropertyGetDefaultHandling) {
  ScriptedApp app;
  app.steps.push_back([](ScriptedApp& a) { SendMessageA(a.hwnd, WM_USER + 1, 0, 0); });
  EXPECT_EQ(app.Start(), 99);
  // These two are sent while the window is still being created, before its handle is available for
  // setting the property, so they cannot reach the object.
  for (UINT msg : app.seen) {
    EXPECT_NE(msg, static_cast<UINT>(WM_NCCREATE));
    EXPECT_NE(msg, static_cast<UINT>(WM_CREATE));
  }
  // Shows that the absence above is not just because no messages arrive: one sent from a step
  // does.
  EXPECT_NE(std::find(app.seen.begin(), app.seen.end(), WM_USER + 1), app.seen.end());
  EXPECT_EQ(GetPropA(app.hwnd, "sorvane_test_prop"), static_cast<HANDLE>(&app));
  EXPECT_STREQ(windowPropertyName, "sorvane_test_prop");
}

TEST(ApplicationTest, FocusMessagesTrackFocus) {
  ScriptedApp app;
  app.steps.push_back([](ScriptedApp& a) {
    platform::testing::SetWindowFocus(a.hwnd, false);
    EXPECT_EQ(a.hasFocus, 0);
    platform::testing::SetWindowFocus(a.hwnd, true);
    EXPECT_EQ(a.hasFocus, 1);
  });
  EXPECT_EQ(app.Start(), 99);
}

}  // namespace
