/*
 * Puts a Direct3D 8 device and a timed frame loop under the application's window. Run sets up COM,
 * Direct3D and the device, calls the start hooks, then handles one message or one idle pass at a
 * time until WM_QUIT. CreateOrResetDevice fills presentParams both for the first creation and for
 * a switch of display mode, and RestoreLostDevice reuses those parameters once Render has reported
 * a lost device.
 */
#include "framework/d3d_application.h"

#include <cmath>
#include <cstdio>
#include <cstring>

D3DApplication::D3DApplication() {
  D3DApplication::ResetDirect3DState();
  D3DApplication::ResetDisplaySizes();
}

D3DApplication::~D3DApplication() {
  // ReleaseDirect3D clears the pointers and the flag, so nothing is given back twice; this covers
  // the paths on which Run returns early.
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  device = nullptr;
  direct3d = nullptr;
  if (comInitialised) CoUninitialize();
  comInitialised = false;
}

int D3DApplication::ResetDirect3DState() {
  direct3d = nullptr;
  device = nullptr;
  std::memset(&presentParams, 0, sizeof presentParams);
  refreshRate = 0;
  deviceLost = 0;
  useDepthBuffer = 0;
  direct3dReady = 0;
  return 0;
}

int D3DApplication::ResetDisplaySizes() {
  windowedWidth = windowedHeight = 0;
  fullscreenWidth = fullscreenHeight = 0;
  frameExtraWidth = frameExtraHeight = 0;
  deviceFullscreen = 0;
  return 0;
}

HRESULT D3DApplication::RestoreResources() { return 0; }
HRESULT D3DApplication::ReleaseResources() { return 0; }
int D3DApplication::RefreshRate() { return refreshRate; }
// Unlike the base version, this does not show the window; that is left to a derived class.
int D3DApplication::OnShow() { return 0; }

void D3DApplication::ShowDirect3DError(const char* text, HRESULT code) {
  char caption[32];
  std::snprintf(caption, sizeof caption, "Error(%d)", static_cast<int>(code));
  MessageBoxA(nullptr, text, caption, MB_OK);
}

HRESULT D3DApplication::InitDirect3D() {
  if (FAILED(CoInitialize(nullptr))) {
    MessageBoxA(nullptr, "COMの初期化に失敗しました。", "Error", MB_ICONERROR);
    return E_FAIL;
  }
  comInitialised = true;
  direct3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (direct3d == nullptr) {
    ShowDirect3DError("DirectX インスタンスの生成に失敗しました。", E_FAIL);
    return E_FAIL;
  }
  if (FAILED(CreateOrResetDevice())) {
    ShowDirect3DError("DirectX デバイスの作成に失敗しました。", E_FAIL);
    return E_FAIL;
  }
  return 0;
}

HRESULT D3DApplication::ReleaseDirect3D() {
  if (comInitialised) CoUninitialize();
  comInitialised = false;
  if (device != nullptr) device->Release();
  if (direct3d != nullptr) direct3d->Release();
  device = nullptr;
  direct3d = nullptr;
  return 0;
}

HRESULT D3DApplication::CreateOrResetDevice() {
  if (direct3d == nullptr) return E_FAIL;

  // Without a live device the Direct3D object is given up on these failures; with one it is
  // kept, since the next display switch resets that device through it.
  auto giveUp = [this]() {
    if (device == nullptr && direct3d != nullptr) {
      direct3d->Release();
      direct3d = nullptr;
    }
    return E_FAIL;
  };

  D3DDISPLAYMODE mode;
  if (FAILED(direct3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) return giveUp();

  D3DCAPS8 caps;
  const bool halOk = SUCCEEDED(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) &&
                     caps.MaxStreams > 0;
  // The reference device is queried only if the hardware one fails the test, so refOk means that
  // one of the two can be used.
  const bool refOk =
      halOk || (SUCCEEDED(direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, &caps)) &&
                caps.MaxStreams > 0);
  if (!refOk) {
    ShowDirect3DError(
        "デバイスの環境チェックに失敗しました。\nお使いのパソコンではDirectXがお使いになれません。",
        E_FAIL);
    return giveUp();
  }

  windowedWidth = fullscreenWidth = 800;
  windowedHeight = fullscreenHeight = 600;

  const bool full = deviceFullscreen != 0;
  std::memset(&presentParams, 0, sizeof presentParams);
  presentParams.BackBufferWidth = full ? fullscreenWidth : windowedWidth;
  presentParams.BackBufferHeight = full ? fullscreenHeight : windowedHeight;
  presentParams.BackBufferFormat = mode.Format;
  presentParams.BackBufferCount = 1;
  presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParams.SwapEffect = full ? D3DSWAPEFFECT_COPY : D3DSWAPEFFECT_DISCARD;
  presentParams.hDeviceWindow = hwnd;
  presentParams.Windowed = full ? FALSE : TRUE;
  if (useDepthBuffer == 1) {
    presentParams.EnableAutoDepthStencil = TRUE;
    presentParams.AutoDepthStencilFormat = D3DFMT_D16;
  }
  presentParams.Flags = 0;
  // Direct3D 8 takes a refresh rate and a presentation interval only in full screen; both have to
  // be 0 in a window.
  presentParams.FullScreen_RefreshRateInHz = full ? 60 : 0;
  presentParams.FullScreen_PresentationInterval = full ? D3DPRESENT_INTERVAL_IMMEDIATE : 0;

  if (device == nullptr) {
    static const struct {
      D3DDEVTYPE type;
      DWORD flags;
    } attempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    HRESULT result = E_FAIL;
    // The order runs from hardware to software vertex processing and last to the slow reference
    // device. The first success stops the search; if none works, the last attempt's code is
    // returned.
    for (const auto& attempt : attempts) {
      result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, hwnd, attempt.flags,
                                      &presentParams, &device);
      if (SUCCEEDED(result)) break;
      device = nullptr;
    }
    if (device == nullptr) {
      ShowDirect3DError("DirectX デバイスの作成に失敗しました(REF)", result);
      return result;
    }
  } else {
    const HRESULT result = device->Reset(&presentParams);
    if (FAILED(result)) {
      ShowDirect3DError("DirectX デバイスのリセットに失敗しました", result);
      return result;
    }
  }

  refreshRate = 0;
  D3DDISPLAYMODE deviceMode;
  if (SUCCEEDED(device->GetDisplayMode(&deviceMode))) refreshRate = static_cast<int>(deviceMode.RefreshRate);
  return 0;
}

// Returns 1 while the device is still lost and 0 otherwise, even when recovery failed. In that
// case deviceLost stays set and the next due frame tries again.
int D3DApplication::RestoreLostDevice() {
  if (!deviceLost) return 0;
  // Holds the attempts to about ten a second.
  Sleep(100);
  const HRESULT cooperative = device->TestCooperativeLevel();
  if (SUCCEEDED(cooperative)) {
    deviceLost = 0;
    return 0;
  }
  if (cooperative == D3DERR_DEVICELOST) return 1;
  if (cooperative != D3DERR_DEVICENOTRESET) return 0;

  // Reset fails while resources in the default memory pool are still held, so they have to be let
  // go first and are restored afterwards.
  ReleaseResources();
  const HRESULT reset = device->Reset(&presentParams);
  if (reset == D3DERR_DEVICELOST) return 1;
  if (FAILED(reset)) {
    // One box for each loss, not one for each retry; Run clears the flag when a new loss begins.
    if (!recoveryBoxShown) ShowDirect3DError("DirectX デバイスの復元に失敗しました", reset);
    recoveryBoxShown = true;
    return 0;
  }
  const HRESULT restored = RestoreResources();
  if (FAILED(restored)) {
    if (!recoveryBoxShown) ShowDirect3DError("DirectX リソースの取得に失敗しました", restored);
    recoveryBoxShown = true;
    return 0;
  }
  deviceLost = 0;
  return 0;
}

// Returns 0 in each case, so a caller has to read the fullscreen field to learn whether the switch
// happened.
int D3DApplication::SetFullscreen(int full) {
  if (full == fullscreen) return 0;
  const int previous = fullscreen;
  // Set before the call because CreateOrResetDevice chooses its parameters by deviceFullscreen.
  fullscreen = deviceFullscreen = full;
  if (FAILED(CreateOrResetDevice())) {
    // The device stays in the mode it had; so do the flags and the window.
    fullscreen = deviceFullscreen = previous;
    return 0;
  }
  if (full) {
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(fullscreenStyle));
  } else {
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(windowedStyle));
    RECT desktop = {0, 0, 0, 0};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = windowedWidth + frameExtraWidth;
    const int height = windowedHeight + frameExtraHeight;
    // Centres the outer window: with frame extras of 6 and 28 on a 1920 x 1080 desktop, 806 x 628
    // lands at 557, 226.
    const int left = (desktop.right - desktop.left - width) / 2;
    const int top = (desktop.bottom - desktop.top - height) / 2;
    SetWindowPos(hwnd, HWND_NOTOPMOST, left, top, width, height, SWP_SHOWWINDOW);
  }
  return 0;
}

void D3DApplication::WaitForMessageOrFrame(double seconds) {
  if (seconds <= 0.0) return;
  // Rounded up so that a short rest does not become a wait of 0 ms: 0.0004 s gives 1 ms.
  const DWORD ms = static_cast<DWORD>(std::ceil(seconds * 1000.0));
  MsgWaitForMultipleObjects(0, nullptr, FALSE, ms, QS_ALLINPUT);
}

int D3DApplication::Run() {
  const HRESULT init = InitDirect3D();
  if (FAILED(init)) {
    ShowDirect3DError("DirectX Graphicsの初期化に失敗しました", init);
    direct3dReady = 0;
    return 1;
  }
  direct3dReady = 1;

  if (OnShow() != 0) {
    OnExit();
    return 1;
  }
  if (OnStart() != 0) {
    OnExit();
    return 1;
  }

  passCount = targetFps;
  // The division is in integers: a target of 60 gives 1000 / 60 = 16, an interval of 0.016 s.
  // targetFps must not be 0; above 1000 the interval is 0 and frames are no longer held back.
  const double frameInterval = static_cast<double>(1000 / targetFps) * 0.001;

  MSG msg = {};
  for (;;) {
    if (pauseWhenInactive && GetForegroundWindow() != hwnd) {
      // GetMessageA blocks, so a paused program does not spin. It returns 0 for WM_QUIT and -1 for
      // an error, and both end the loop.
      if (GetMessageA(&msg, nullptr, 0, 0) <= 0) msg.message = WM_QUIT;
      TranslateAndDispatch(&msg);
    } else if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateAndDispatch(&msg);
    } else {
      msg.message = WM_NULL;
      if (timer.IntervalElapsed(1.0, 0, false)) {
        // passCount counts idle passes, not frames, so the figure shown is capped: at a target of
        // 60, 250 passes show 60 with MAX 250, and 40 passes show 40.
        shownFps = passCount < targetFps ? passCount : targetFps;
        maxPassCount = passCount;
        passCount = 0;
      } else {
        ++passCount;
      }
      if (showFps) {
        char text[256];
        std::snprintf(text, sizeof text, "%s FPS[ %d(MAX:%d)/%d ] ABS[ %.4f ] APP[ %.4f ]",
                      "テスト中-FPS計測", shownFps, maxPassCount, targetFps,
                      timer.AbsoluteSeconds(), timer.Elapsed());
        SetWindowTextA(hwnd, text);
      }
      OnIdle();
      const double sinceFrame = timer.PeekLap();
      if (sinceFrame >= frameInterval) {
        timer.Lap();
        // Update keeps running while the device is lost. A non-zero result leaves Run here without
        // OnExit, and the destructor gives the device back.
        const int updated = Update();
        if (updated != 0) {
          ShowDirect3DError("エラーが発生しました。", updated);
          return 0;
        }
        RestoreLostDevice();
        const HRESULT rendered = Render();
        // This code also counts as FAILED, so it is tested first: a lost device is something to
        // recover from, not a reason to stop.
        if (rendered == D3DERR_DEVICELOST) {
          if (!deviceLost) recoveryBoxShown = false;
          deviceLost = 1;
        } else if (FAILED(rendered)) {
          ShowDirect3DError("エラーが発生しました。", rendered);
          return 0;
        }
      } else {
        // Nothing is due yet: wait for a message or the frame's due time instead of spinning.
        WaitForMessageOrFrame(frameInterval - sinceFrame);
      }
    }
    if (msg.message == WM_QUIT) break;
  }

  // Runs while the device still exists, so a derived class can release its own Direct3D resources
  // in it.
  OnExit();
  const HRESULT released = ReleaseDirect3D();
  if (FAILED(released)) {
    ShowDirect3DError("DirectX Graphicsの開放処理に失敗しました", released);
    return 1;
  }
  return static_cast<int>(msg.wParam);
}
