// Frame time of the busiest scene the game draws: eight full-screen 800 x 600 layers of
// 256 x 256 tile quads at half alpha over a cleared back buffer. The reference device always
// runs; the OpenGL device runs when a display with OpenGL is there (e.g. under xvfb-run).
// Times are wall-clock times, so the OpenGL figures include the work of the renderer's own
// threads. Each drawn frame differs from the one before (its clear colour alternates), or the
// devices would leave it unsubmitted; the still-frame rows draw the same frame every time and
// show what an unchanged frame costs. "shown/frame" counts the frames that reached the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/d3d8.h"
#include "platform/testing/d3d.h"
#include "platform/windows.h"
#include "support/test_device.h"

namespace {

constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};

enum class Finish { ReadBack, Present, StillPresent };

void Layers(benchmark::State& state, D3DDEVTYPE type, Finish finish) {
  TestDevice testDevice(type, 800, 600);
  IDirect3DDevice8* device = testDevice.device;
  if (device == nullptr) {
    state.SkipWithError("device type not available");
    return;
  }
  IDirect3DVertexBuffer8* buffer = nullptr;
  device->CreateVertexBuffer(168, 0, kFvf, D3DPOOL_MANAGED, &buffer);
  IDirect3DTexture8* tiles[12];
  for (int i = 0; i < 12; ++i) {
    device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tiles[i]);
    D3DLOCKED_RECT locked;
    tiles[i]->LockRect(0, &locked, nullptr, 0);
    auto* texels = static_cast<uint32_t*>(locked.pBits);
    for (int t = 0; t < 256 * 256; ++t) texels[t] = 0xFF000000u | (t * 2654435761u >> 8);
    tiles[i]->UnlockRect(0);
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetStreamSource(0, buffer, sizeof(Vertex));
  device->SetVertexShader(kFvf);

  const bool present = finish != Finish::ReadBack;
  D3DCOLOR background = 0xFF000000;
  auto frame = [&] {
    if (finish != Finish::StillPresent) background ^= 1;
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    device->BeginScene();
    for (int layer = 0; layer < 8; ++layer)
      for (int i = 0; i < 12; ++i) {
        float x0 = 256.0f * (i % 4) - 0.5f, y0 = 256.0f * (i / 4) - 0.5f;
        float x1 = std::min(x0 + 256.0f, 799.5f), y1 = std::min(y0 + 256.0f, 599.5f);
        float u1 = (x1 - x0) / 256.0f, v1 = (y1 - y0) / 256.0f;
        Vertex quad[4] = {{x0, y0, 0, 1, 0x80FFFFFF, 0, 0},
                          {x1, y0, 0, 1, 0x80FFFFFF, u1, 0},
                          {x0, y1, 0, 1, 0x80FFFFFF, 0, v1},
                          {x1, y1, 0, 1, 0x80FFFFFF, u1, v1}};
        BYTE* data = nullptr;
        buffer->Lock(0, 112, &data, 0);
        std::memcpy(data, quad, sizeof quad);
        buffer->Unlock();
        device->SetTexture(0, tiles[i]);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
      }
    device->EndScene();
    if (present) {
      device->Present(nullptr, nullptr, nullptr, nullptr);
    } else {
      // Without presenting, the OpenGL device's work only finishes when the frame is read.
      IDirect3DSurface8* backBuffer = nullptr;
      device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
      D3DLOCKED_RECT locked;
      if (SUCCEEDED(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        backBuffer->UnlockRect();
      backBuffer->Release();
    }
  };
  frame();  // uploads the tiles
  platform::testing::TakeFrameCounts();
  for (auto _ : state) frame();
  platform::testing::FrameCounts counts = platform::testing::TakeFrameCounts();
  state.counters["layers"] = 8;
  state.counters["shown/frame"] =
      static_cast<double>(counts.presented) / static_cast<double>(state.iterations());
  if (finish != Finish::StillPresent)
    state.counters["megapixels/s"] = benchmark::Counter(
        8.0 * 800 * 600 / 1e6, benchmark::Counter::kIsIterationInvariantRate);

  device->SetTexture(0, nullptr);
  device->SetStreamSource(0, nullptr, 0);
  for (auto* tile : tiles) tile->Release();
  buffer->Release();
}

void BM_ReferenceDevice_8Layers_ReadBack(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_REF, Finish::ReadBack);
}
void BM_ReferenceDevice_8Layers_Present(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_REF, Finish::Present);
}
void BM_ReferenceDevice_8Layers_StillFrame(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_REF, Finish::StillPresent);
}
void BM_OpenGlDevice_8Layers_ReadBack(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_HAL, Finish::ReadBack);
}
void BM_OpenGlDevice_8Layers_Present(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_HAL, Finish::Present);
}
void BM_OpenGlDevice_8Layers_StillFrame(benchmark::State& state) {
  Layers(state, D3DDEVTYPE_HAL, Finish::StillPresent);
}

BENCHMARK(BM_ReferenceDevice_8Layers_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceDevice_8Layers_Present)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReferenceDevice_8Layers_StillFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OpenGlDevice_8Layers_ReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenGlDevice_8Layers_Present)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenGlDevice_8Layers_StillFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Without a display the reference device still runs, on SDL's dummy driver.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
