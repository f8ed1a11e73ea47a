/*
 * Checks the frame loop of D3DApplication on a virtual clock: frame timing, the order of the
 * hooks, loss and recovery of the device, startup errors and the full-screen switch. LoopApp
 * writes a short mark to a log from most of its hooks, and the cases compare the joined log with
 * an expected line. Time moves through OnIdle, through hooks that advance it and through waits in
 * recovery, so frame times are exact numbers. Forced failures and the clock are global, so the
 * fixture sets them up before a case and resets the hooks after it.
 */
#include "framework/d3d_application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/d3d.h"
#include "platform/testing/platform.h"

namespace {

using platform::testing::AdvanceClockMs;
using platform::testing::QueueMessageBoxAnswer;
using platform::testing::TakeMessageBoxRecords;

// Whole milliseconds, rounded down; the fixture's start of 1,000,000,000 ns reads as 1000.
int64_t NowMs() { return platform::testing::VirtualTimeNs() / 1000000; }

// A game whose frames log what ran, on the virtual clock. Each loop pass without a message
// advances the clock by idleStepMs; frame k (from 0) runs frameHooks[k] inside its update, and
// the frame after the last hook quits.
class LoopApp : public D3DApplication {
 public:
  // The 16 ms frame interval is a multiple of the default 4, so frames fall exactly on it after
  // four idle passes.
  int idleStepMs = 4;
  // Marks: U update, L device check, L! the same while the device is lost, R render, M a posted
  // message; the other hooks write their names.
  std::vector<std::string> log;
  std::vector<int64_t> updateTimes;
  // The return value becomes that of Update, so a hook can end the loop with a negative one.
  std::vector<std::function<int(LoopApp&)>> frameHooks;
  // Used by one RestoreResources call and then set back to 0, so a failure happens once.
  HRESULT restoreResult = 0;
  int frames = 0;
  int idles = 0;

  LoopApp() {
    SetNames("sorvane_loop_class", "loop", "sorvane_loop_prop");
    SetClientSize(0, 0, 800, 600);
    SetWindowedStyle(WS_VISIBLE | WS_CAPTION);
    // Mode 0 closes without a question, so no box has to be answered.
    SetExitConfirmMode(0);
  }
  ~LoopApp() override {
    if (hwnd == nullptr) return;
    // Same order as the window's use of the object requires: first the link to this object, then
    // the window, then the messages left in the queue.
    RemovePropA(hwnd, propertyName);
    DestroyWindow(hwnd);
    hwnd = nullptr;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  int Start() { return CreateAndRun(nullptr, nullptr, nullptr, SW_SHOWNORMAL); }

  int OnShow() override {
    log.push_back("show");
    return ShowMainWindow(SW_SHOW, true);
  }
  int OnStart() override {
    log.push_back("start");
    return 0;
  }
  int OnIdle() override {
    ++idles;
    // Without this the clock would stand still and no further frame would become due.
    AdvanceClockMs(idleStepMs);
    return 0;
  }
  int Update() override {
    log.push_back("U");
    updateTimes.push_back(NowMs());
    // Already counted when the hook and this frame's Render run: in frame 0 they see frames as 1.
    const int k = frames++;
    if (k < static_cast<int>(frameHooks.size())) return frameHooks[k](*this);
    // The quit is only posted here, so the device check and render of this last frame still run
    // and appear in the log before "exit".
    if (k == static_cast<int>(frameHooks.size())) PostQuitMessage(7);
    return 0;
  }
  int RestoreLostDevice() override {
    // The flag is read before the base class runs, since recovery may clear it.
    log.push_back(deviceLost ? "L!" : "L");
    return D3DApplication::RestoreLostDevice();
  }
  HRESULT Render() override {
    log.push_back("R");
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    if (SUCCEEDED(device->BeginScene())) device->EndScene();
    // The result of Present is passed on, which is how a lost device becomes known to the loop.
    return device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  HRESULT ReleaseResources() override {
    log.push_back("release");
    return 0;
  }
  HRESULT RestoreResources() override {
    log.push_back("restore");
    // Saved before it is cleared, so this call still reports the failure.
    const HRESULT r = restoreResult;
    restoreResult = 0;
    return r;
  }
  int OnExit() override {
    log.push_back("exit");
    return 0;
  }
  LRESULT WindowProc(HWND h, UINT msg, WPARAM w, LPARAM l) override {
    if (msg >= WM_USER) {
      log.push_back("M");
      // Gives the focus back from inside message handling, as no frame runs in the background that
      // could do it.
      if (msg == WM_USER + 9) platform::testing::SetWindowFocus(hwnd, true);
      return 0;
    }
    return D3DApplication::WindowProc(h, msg, w, l);
  }
};

class D3DApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseVirtualClock(true);
    // A fixed start keeps times the same in each run; the cases compare differences, not this
    // value.
    platform::testing::SetVirtualTimeNs(1'000'000'000);
    platform::testing::SetHalMode(platform::testing::HalMode::Unavailable);
  }
  void TearDown() override { platform::testing::ResetD3dTestHooks(); }
};

std::string Joined(const std::vector<std::string>& log) {
  std::string s;
  for (const auto& e : log) s += (s.empty() ? "" : " ") + e;
  return s;
}

// Also empties the record list, so boxes of one case are not counted in the next.
std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const auto& r : TakeMessageBoxRecords()) {
    EXPECT_EQ(r.owner, nullptr);
    out.push_back(r.caption + "|" + r.text);
  }
  return out;
}

TEST_F(D3DApplicationTest, FramesRunEverySixteenMillisecondsInOrder) {
  LoopApp app;
  // Three hooks and the quitting frame make four updates.
  app.frameHooks.assign(3, [](LoopApp&) { return 0; });
  const int64_t start = NowMs();
  EXPECT_EQ(app.Start(), 7);
  EXPECT_EQ(Joined(app.log), "show start U L R U L R U L R U L R exit");
  ASSERT_EQ(app.updateTimes.size(), 4u);
  // The first frame also waits a full interval: updates come 16, 32, 48 and 64 ms after the start.
  for (size_t i = 0; i < app.updateTimes.size(); ++i)
    EXPECT_EQ(app.updateTimes[i] - start, 16 * static_cast<int64_t>(i + 1)) << i;
  EXPECT_EQ(app.direct3dReady, 1);
  EXPECT_EQ(app.device, nullptr);  // released after the loop
}

TEST_F(D3DApplicationTest, IntervalIsWholeMillisecondsAndLateFramesAreNotCaughtUp) {
  LoopApp app;
  // One millisecond per pass, so an interval of 17 would show; with steps of 4 it would be rounded
  // up to 20.
  app.idleStepMs = 1;
  app.frameHooks = {
      [](LoopApp&) { return 0; },
      [](LoopApp&) {
        AdvanceClockMs(40);  // a slow frame
        return 0;
      },
      [](LoopApp&) { return 0; },
  };
  EXPECT_EQ(app.Start(), 7);
  ASSERT_EQ(app.updateTimes.size(), 4u);
  EXPECT_EQ(app.updateTimes[1] - app.updateTimes[0], 16);  // 1000 / 60 = 16 ms, not 16.67
  // If frame 1 updates at 32, it ends at 72, and one idle pass makes it 73, which is 41 later. The
  // frame after comes at 89: the intervals missed meanwhile are dropped.
  EXPECT_EQ(app.updateTimes[2] - app.updateTimes[1], 41);  // the next pass after the slow frame
  EXPECT_EQ(app.updateTimes[3] - app.updateTimes[2], 16);  // measured from that frame's start
}

TEST_F(D3DApplicationTest, WaitingMessagesGoBeforeTheNextFrame) {
  LoopApp app;
  // One idle pass makes up a whole interval, so a frame is never more than one pass away while the
  // messages wait.
  app.idleStepMs = 16;
  app.frameHooks = {[](LoopApp& a) {
    for (int i = 0; i < 3; ++i) PostMessageA(a.hwnd, WM_USER + 1, 0, 0);
    return 0;
  }};
  EXPECT_EQ(app.Start(), 7);
  EXPECT_EQ(Joined(app.log), "show start U L R M M M U L R exit");
}

TEST_F(D3DApplicationTest, NothingRunsWhileInTheBackground) {
  LoopApp app;
  app.SetPauseWhenInactive(1);
  int idlesAtPause = 0;
  app.frameHooks = {[&](LoopApp& a) {
    // Focus is lost in the middle of a frame. That frame still finishes with L and R; the pause
    // holds from the next pass.
    platform::testing::SetWindowFocus(a.hwnd, false);
    idlesAtPause = a.idles;
    PostMessageA(a.hwnd, WM_USER + 9, 0, 0);  // its handler brings the window back
    return 0;
  }};
  EXPECT_EQ(app.Start(), 7);
  EXPECT_EQ(Joined(app.log), "show start U L R M U L R exit");
  EXPECT_EQ(app.updateTimes[1] - app.updateTimes[0], 16);
  EXPECT_GE(app.idles, idlesAtPause);
}

TEST_F(D3DApplicationTest, FatalUpdateOrRenderEndsTheLoopWithoutTheExitHook) {
  {
    LoopApp app;
    // The second update fails, so its L and R are missing from the log, and so is "exit".
    app.frameHooks = {[](LoopApp&) { return 0; }, [](LoopApp&) { return -1; }};
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(app.Start(), 0);
    EXPECT_EQ(Joined(app.log), "show start U L R U");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error(-1)|エラーが発生しました。"});
  }
  {
    struct FailingRender : LoopApp {
      // frames is 2 during the second frame's render. It returns without writing R, so L is the
      // last mark.
      HRESULT Render() override { return frames == 2 ? E_FAIL : LoopApp::Render(); }
    } app;
    app.frameHooks.assign(3, [](LoopApp&) { return 0; });
    QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(app.Start(), 0);
    // E_FAIL is 0x80004005, printed as a signed decimal number.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error(-2147467259)|エラーが発生しました。"});
    EXPECT_EQ(app.log.back(), "L");
  }
}

TEST_F(D3DApplicationTest, LostDeviceRecovery) {
  using platform::testing::DeviceLossScript;
  struct Case {
    const char* name;
    // The first list is what the device reports on successive checks, the second what successive
    // resets return; a reset beyond the list succeeds.
    DeviceLossScript script;
    HRESULT restoreResult;
    const char* expectedLog;  // from the frame that loses the device on
    std::vector<std::string> expectedBoxes;
  };
  const HRESULT LOST = D3DERR_DEVICELOST, NOTRESET = D3DERR_DEVICENOTRESET;
  // While the device reports LOST, nothing is released. On NOTRESET the resources are released,
  // the device reset and the resources restored. A failed reset skips the restore and is tried
  // again next frame. When the restore itself fails, the next check still starts as lost but
  // neither releases nor restores again, and the one after is normal.
  const Case cases[] = {
      {"lost twice, then reset", {{LOST, LOST, NOTRESET}, {}}, 0,
       "U L R U L! R U L! R U L! release restore R U L R", {}},
      {"reset fails once", {{NOTRESET}, {E_FAIL}}, 0,
       "U L R U L! release R U L! release restore R U L R U L R",
       {"Error(-2147467259)|DirectX デバイスの復元に失敗しました"}},
      {"reset keeps failing: one box for the loss", {{NOTRESET}, {E_FAIL, E_FAIL, E_FAIL}}, 0,
       "U L R U L! release R U L! release R U L! release R U L! release restore R",
       {"Error(-2147467259)|DirectX デバイスの復元に失敗しました"}},
      {"reset reports the loss again", {{NOTRESET}, {LOST}}, 0,
       "U L R U L! release R U L! release restore R U L R U L R", {}},
      {"restore fails", {{NOTRESET}, {}}, E_FAIL,
       "U L R U L! release restore R U L! R U L R U L R",
       {"Error(-2147467259)|DirectX リソースの取得に失敗しました"}},
  };
  for (const Case& c : cases) {
    LoopApp app;
    // The loss is forced during the update of frame 0, whose own check still logs a plain L; it is
    // marked from frame 1 on.
    app.frameHooks.push_back([&](LoopApp& a) {
      platform::testing::ForceDeviceLoss(c.script);
      a.restoreResult = c.restoreResult;
      return 0;
    });
    // Six hooks and the quitting frame leave room for the longest recovery, which ends in frame 4.
    app.frameHooks.resize(6, [](LoopApp&) { return 0; });
    for (size_t i = 0; i < c.expectedBoxes.size(); ++i) QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(app.Start(), 7) << c.name;
    // Cuts off "show" and "start" at the front and "exit" at the end.
    std::vector<std::string> fromLoss(app.log.begin() + 2, app.log.end() - 1);
    const std::string got = Joined(fromLoss);
    // Only the beginning is compared, as the ordinary frames after the recovery add nothing.
    EXPECT_EQ(got.substr(0, std::string(c.expectedLog).size()), c.expectedLog) << c.name;
    EXPECT_EQ(Boxes(), c.expectedBoxes) << c.name;
    EXPECT_EQ(app.deviceLost, 0) << c.name;
  }
}

TEST_F(D3DApplicationTest, LostDeviceWaitsOneHundredMillisecondsPerFrame) {
  LoopApp app;
  app.frameHooks = {[](LoopApp&) {
                      platform::testing::ForceDeviceLoss({{D3DERR_DEVICELOST, D3DERR_DEVICELOST}, {}});
                      return 0;
                    },
                    [](LoopApp&) { return 0; }, [](LoopApp&) { return 0; },
                    [](LoopApp&) { return 0; }};
  EXPECT_EQ(app.Start(), 7);
  ASSERT_GE(app.updateTimes.size(), 4u);
  // Frame 0 loses the device; frames 1 and 2 each sleep 100 ms in recovery, and the next frame
  // comes on the first pass after (one idle step of 4 ms).
  EXPECT_EQ(app.updateTimes[1] - app.updateTimes[0], 16);
  EXPECT_EQ(app.updateTimes[2] - app.updateTimes[1], 104);
  EXPECT_EQ(app.updateTimes[3] - app.updateTimes[2], 104);
}

TEST_F(D3DApplicationTest, StartupFailures) {
  using platform::testing::D3dCall;
  // Each level reports its own failure, so the boxes come from the inside out: the failing call
  // first, this general one last.
  const std::string initFailed = "Error(-2147467259)|DirectX Graphicsの初期化に失敗しました";
  const std::string deviceFailed = "Error(-2147467259)|DirectX デバイスの作成に失敗しました。";
  struct Case {
    const char* name;
    D3dCall call;
    HRESULT result;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no Direct3D object", D3dCall::Direct3DCreate8, E_FAIL,
       {"Error(-2147467259)|DirectX インスタンスの生成に失敗しました。", initFailed}},
      {"display mode not readable", D3dCall::GetAdapterDisplayMode, E_FAIL,
       {deviceFailed, initFailed}},
      {"capability check", D3dCall::GetDeviceCaps, E_FAIL,
       {"Error(-2147467259)|デバイスの環境チェックに失敗しました。\nお使いのパソコンではDirectXがお使いになれません。",
        deviceFailed, initFailed}},
      {"device creation", D3dCall::CreateDevice, D3DERR_NOTAVAILABLE,
       {"Error(-2005530518)|DirectX デバイスの作成に失敗しました(REF)", deviceFailed, initFailed}},
  };
  for (const Case& c : cases) {
    platform::testing::FailD3dCall(c.call, c.result);
    for (size_t i = 0; i < c.expected.size(); ++i) QueueMessageBoxAnswer(IDOK);
    LoopApp app;
    // A failed Direct3D setup gives 1, unlike a failed OnInitialize, after which the start returns
    // 0.
    EXPECT_EQ(app.Start(), 1) << c.name;
    EXPECT_EQ(app.direct3dReady, 0) << c.name;
    EXPECT_EQ(Joined(app.log), "") << c.name;  // no hook ran
    EXPECT_EQ(Boxes(), c.expected) << c.name;
    // Drops the forced failure; the HAL mode is then set again so that the next case starts as
    // SetUp left it.
    platform::testing::ResetD3dTestHooks();
    platform::testing::SetHalMode(platform::testing::HalMode::Unavailable);
  }
}

TEST_F(D3DApplicationTest, FullScreenSwitch) {
  LoopApp app;
  app.SetFullscreenStyle(WS_POPUP | WS_VISIBLE);
  app.frameHooks = {[](LoopApp& a) {
    // A reset that cannot read the display mode keeps the Direct3D object and the mode.
    platform::testing::FailD3dCall(platform::testing::D3dCall::GetAdapterDisplayMode, E_FAIL, 1);
    // The forced failure covers one call, so this switch fails and the same request below goes
    // through.
    a.SetFullscreen(1);
    EXPECT_NE(a.direct3d, nullptr);
    EXPECT_EQ(a.fullscreen, 0);
    EXPECT_EQ(a.deviceFullscreen, 0);
    EXPECT_EQ(a.presentParams.Windowed, TRUE);

    a.SetFullscreen(1);
    EXPECT_EQ(a.fullscreen, 1);
    EXPECT_EQ(a.presentParams.Windowed, FALSE);
    EXPECT_EQ(a.presentParams.BackBufferWidth, 800u);
    EXPECT_EQ(a.presentParams.BackBufferHeight, 600u);
    EXPECT_EQ(a.presentParams.FullScreen_RefreshRateInHz, 60u);
    // The swap effect depends on the mode: COPY in full screen, DISCARD in a window.
    EXPECT_EQ(a.presentParams.SwapEffect, D3DSWAPEFFECT_COPY);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(a.hwnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);

    a.SetFullscreen(0);
    EXPECT_EQ(a.presentParams.Windowed, TRUE);
    EXPECT_EQ(a.presentParams.SwapEffect, D3DSWAPEFFECT_DISCARD);
    RECT client;
    // The client area is measured, not the window: the frame is back, and the 800 by 600 have to
    // remain inside it.
    GetClientRect(a.hwnd, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    return 0;
  }};
  EXPECT_EQ(app.Start(), 7);
  // The switch that failed shows no box either.
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

}  // namespace
