// The application with a Direct3D 8 device: the paced run loop that runs the game, device
// creation, reset and lost-device recovery, and the switch between windowed and full screen.
#pragma once

#include "framework/application.h"
#include "platform/d3d8.h"

class D3DApplication : public Application {
 public:
  D3DApplication();
  ~D3DApplication() override;

  int Run() override;
  int OnShow() override;

  virtual int ResetDirect3DState();
  virtual int ResetDisplaySizes();
  virtual HRESULT RestoreResources();
  virtual HRESULT ReleaseResources();
  virtual HRESULT InitDirect3D();
  virtual HRESULT ReleaseDirect3D();
  virtual HRESULT CreateOrResetDevice();
  virtual int RestoreLostDevice();
  virtual int RefreshRate();

  int SetFullscreen(int full);

  IDirect3D8* direct3d;
  IDirect3DDevice8* device;
  D3DPRESENT_PARAMETERS presentParams;
  int refreshRate;
  BYTE deviceLost;
  BYTE useDepthBuffer;
  BYTE direct3dReady;
  int windowedWidth;
  int windowedHeight;
  int fullscreenWidth;
  int fullscreenHeight;
  int frameExtraWidth;
  int frameExtraHeight;
  int deviceFullscreen;

 private:
  // Shows a Direct3D failure: no owner, caption "Error(<code>)".
  static void ShowDirect3DError(const char* text, HRESULT code);
  // Waits until a message arrives or the frame is due (at most `seconds`).
  static void WaitForMessageOrFrame(double seconds);

  bool comInitialised = false;
  // The box of a failing reset during recovery is shown once per loss.
  bool recoveryBoxShown = false;
};
