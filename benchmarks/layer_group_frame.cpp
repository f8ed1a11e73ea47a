// One frame of a layer group of 64 layers with motions running: the group's update and its
// draw (clear, scene, render state, every layer) and its Present, on the reference device and,
// where OpenGL exists, on the HAL device. Present finishes the frame (for OpenGL it waits for
// the renderer), and times are wall-clock times. The moving layers (and an alternating clear
// colour) make every frame new; the still-frame rows draw the same group without updating it,
// which the devices leave unsubmitted: what a still screen costs. "shown/frame" counts the
// frames that reached the window.
#include <benchmark/benchmark.h>

#include <memory>

#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion.h"
#include "graphics/motion_keywords.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/testing/d3d.h"
#include "platform/windows.h"
#include "support/test_device.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kLayers = 64;

void Key(Motion& motion, int frame, const char* keyword, double value) {
  motion.keyframeList.Add(frame, FindMotionKeyword(keyword), value);
}

// Real time, turning, sliding right and left for ever (TIME loops back to frame 1).
void MakeSwayMotion(Motion& motion) {
  Key(motion, 0, "REALTIME", 0);
  Key(motion, 0, "A", 0.7);
  Key(motion, 0, "VT", 0.003);
  Key(motion, 0, "ALIGNX", 1);
  Key(motion, 0, "ALIGNY", 1);
  Key(motion, 1, "VX", 2);
  Key(motion, 61, "VX", -2);
  Key(motion, 121, "TIME", 1);
}

struct Scene {
  std::unique_ptr<TestDevice> testDevice;
  IDirect3DDevice8* device = nullptr;
  std::unique_ptr<LayerGroup> group;
  Motion sway;
  MouseState mouse;
  KeyRecord keys{};
  D3DCOLOR background = 0xFF000000u;

  bool Open(D3DDEVTYPE type) {
    testDevice = std::make_unique<TestDevice>(type, kWidth, kHeight);
    device = testDevice->device;
    if (device == nullptr) return false;

    group = std::make_unique<LayerGroup>(device, kWidth, kHeight, &mouse, &keys);
    MakeSwayMotion(sway);
    for (int i = 0; i < kLayers; ++i) {
      Layer* layer = group->CreateLayer("lay_bench", 256, 256);
      layer->texture->Fill(0xFF000000u | static_cast<D3DCOLOR>(i * 0x030507));
      layer->StartMotion(&sway.keyframeList);
      layer->X = 60 + (i % 8) * 100;
      layer->Y = 60 + (i / 8) * 70;
      layer->T = i / 64.0;
    }
    return true;
  }

  void Frame(bool still) {
    if (!still) {
      group->Update();
      background ^= 1;
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    device->BeginScene();
    group->SetupRenderState();
    group->Draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }

  ~Scene() {
    group.reset();
    testDevice.reset();
  }
};

void RunFrames(benchmark::State& state, D3DDEVTYPE type, bool still) {
  Scene scene;
  if (!scene.Open(type)) {
    state.SkipWithError(type == D3DDEVTYPE_HAL ? "no OpenGL device here" : "no reference device");
    return;
  }
  scene.Frame(false);  // uploads the textures
  platform::testing::TakeFrameCounts();
  for (auto _ : state) scene.Frame(still);
  platform::testing::FrameCounts counts = platform::testing::TakeFrameCounts();
  state.SetItemsProcessed(state.iterations());
  state.counters["layers"] = kLayers;
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["shown/frame"] =
      static_cast<double>(counts.presented) / static_cast<double>(state.iterations());
}

void BM_LayerGroupFrameReference(benchmark::State& state) {
  RunFrames(state, D3DDEVTYPE_REF, false);
}
void BM_LayerGroupStillFrameReference(benchmark::State& state) {
  RunFrames(state, D3DDEVTYPE_REF, true);
}
void BM_LayerGroupFrameOpenGl(benchmark::State& state) { RunFrames(state, D3DDEVTYPE_HAL, false); }
void BM_LayerGroupStillFrameOpenGl(benchmark::State& state) {
  RunFrames(state, D3DDEVTYPE_HAL, true);
}

// The update alone: the motion step of every layer and the transforms.
void BM_LayerGroupUpdateOnly(benchmark::State& state) {
  Scene scene;
  if (!scene.Open(D3DDEVTYPE_REF)) {
    state.SkipWithError("no reference device");
    return;
  }
  for (auto _ : state) scene.group->Update();
  state.SetItemsProcessed(state.iterations() * kLayers);
}

BENCHMARK(BM_LayerGroupFrameReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerGroupStillFrameReference)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LayerGroupFrameOpenGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerGroupStillFrameOpenGl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LayerGroupUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
