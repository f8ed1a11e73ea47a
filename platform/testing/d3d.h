// Controls that tests use to drive the Direct3D layer: device loss with scripted recovery
// results, injected failures, the choice of whether the OpenGL (HAL) device exists, a log of
// what every DrawPrimitive drew, and counts of the frames shown and left unchanged. The game's
// own code never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/d3d8.h"

namespace platform::testing {

// ---- device loss --------------------------------------------------------------------------
// While a device is lost, Present returns D3DERR_DEVICELOST and draws nothing.
// TestCooperativeLevel returns the queued results in order and, once they run out,
// D3DERR_DEVICENOTRESET until a Reset succeeds. Reset takes the queued results in order: a failure
// is returned and the device stays lost; D3D_OK, or an empty queue, resets for real and ends the
// loss. Example: {LOST, LOST, NOTRESET} and {E_FAIL} gives lost, lost, not reset, a failing reset,
// then not reset and a reset that works.
struct DeviceLossScript {
  std::vector<HRESULT> cooperativeLevel;
  std::vector<HRESULT> reset;
};
// The next Present of any device returns D3DERR_DEVICELOST and that device becomes lost with the
// script.
void ForceDeviceLoss(DeviceLossScript script = {});

// ---- injected failures --------------------------------------------------------------------
enum class D3dCall {
  Direct3DCreate8,        // returns null
  GetAdapterDisplayMode,  // IDirect3D8::GetAdapterDisplayMode
  GetDeviceCaps,          // IDirect3D8::GetDeviceCaps, any device type
  CreateDevice,           // IDirect3D8::CreateDevice, any device type
  SetViewport,            // IDirect3DDevice8::SetViewport
};
// The next `times` calls of that kind fail with `result`; a negative `times` fails every call and
// 0 ends the failure. Direct3DCreate8 ignores the result and returns null.
void FailD3dCall(D3dCall call, HRESULT result = E_FAIL, int times = -1);

// ---- the OpenGL device ----------------------------------------------------------------------
enum class HalMode {
  Probe,        // the default: HAL exists when an OpenGL context can be made
  Unavailable,  // GetDeviceCaps and CreateDevice for HAL fail as on a machine without OpenGL
  Software,     // HAL exists and renders with the software rasterizer (no display needed)
};
void SetHalMode(HalMode mode);

// ---- draw log -----------------------------------------------------------------------------
struct DrawnVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;  // 0xFFFFFFFF when the vertex format has none
  float u, v;        // 0 when the vertex format has no texture coordinates
};
struct DrawRecord {
  IDirect3DDevice8* device;
  IDirect3DBaseTexture8* texture;  // bound to stage 0 at the call (not referenced), or null
  D3DPRIMITIVETYPE type;
  UINT primitiveCount;
  std::vector<DrawnVertex> vertices;  // the vertices the call read, in order
};
// While on, every DrawPrimitive that draws is logged (it renders as usual as well); the log is
// taken at the call, whether the frame is later carried out or found unchanged.
void RecordDraws(bool on);
std::vector<DrawRecord> TakeDrawRecords();

// ---- frame counts ---------------------------------------------------------------------------
// What the devices did with their frames, over every device since the last TakeFrameCounts or
// ResetD3dTestHooks.
struct FrameCounts {
  int64_t presented = 0;  // Presents that showed a frame in the window
  int64_t unchanged = 0;  // Presents of the frame the window already showed: nothing was shown
  int64_t submitted = 0;  // clears and draw calls carried out on a back buffer
  // Of the presented frames, those drawn again and shown only where they differ from the frame
  // shown before, and the pixels of those parts.
  int64_t partial = 0;
  int64_t partialPixels = 0;
};
FrameCounts TakeFrameCounts();

// ---- frames -------------------------------------------------------------------------------
// Called at every Present of any device that is not lost, with the finished back buffer still in
// place, on the thread that presents; a failure it returns is Present's result (nothing is
// presented). An empty function switches it off.
void SetPresentHook(std::function<HRESULT(IDirect3DDevice8* device)> hook);

// Back to the start state: no pending loss, no failures, HAL probed, no log, no present hook,
// counts at 0.
void ResetD3dTestHooks();

}  // namespace platform::testing
