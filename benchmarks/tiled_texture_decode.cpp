// Decoding an 800 x 600 PNG into a tiled texture (the load of every screen-sized image), on the
// reference device so that no display is needed: the whole load, and the decode alone.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"
#include "platform/windows.h"
#include "support/image_files.h"
#include "support/test_device.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A picture-like image: smooth gradients with some noise, so it compresses like artwork rather
// than like a flat fill. With alpha, the alpha fades across the image.
std::vector<uint8_t> MakePng(bool alpha) {
  const int channels = alpha ? 4 : 3;
  test_images::PngContent content;
  content.width = kWidth;
  content.height = kHeight;
  content.colourType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  content.rows.resize(static_cast<size_t>(kWidth) * kHeight * channels);
  uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 1103515245u + 12345u;
      const int noise = static_cast<int>((seed >> 16) & 7);
      uint8_t* p = &content.rows[(static_cast<size_t>(y) * kWidth + x) * channels];
      p[0] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xFF);
      p[1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xFF);
      p[2] = static_cast<uint8_t>(((x + y) / 6 + noise) & 0xFF);
      if (alpha) p[3] = static_cast<uint8_t>(x * 255 / kWidth);
    }
  }
  return test_images::EncodePng(content);
}

// A window and a reference device for the whole run.
struct Scene {
  TestDevice testDevice{D3DDEVTYPE_REF, kWidth, kHeight};
  SpriteRenderer* renderer = nullptr;
  TiledTexture* texture = nullptr;

  bool Open() {
    if (testDevice.device == nullptr) return false;
    renderer = new SpriteRenderer(testDevice.device, kWidth, kHeight);
    texture = renderer->CreateTexture(kWidth, kHeight);
    return true;
  }
  ~Scene() { delete renderer; }
};

// Runs before main: SDL reads the video driver when the first window is made.
[[maybe_unused]] const bool kHeadless = [] { return setenv("SDL_VIDEODRIVER", "dummy", 0) == 0; }();

Scene& TheScene() {
  static Scene scene;
  static const bool opened = scene.Open();
  if (!opened) std::abort();
  return scene;
}

void BM_LoadIntoTiledTexture(benchmark::State& state) {
  const std::vector<uint8_t> file = MakePng(state.range(0) != 0);
  TiledTexture* texture = TheScene().texture;
  for (auto _ : state) {
    RECT rect{0, 0, kWidth, kHeight};
    texture->LoadFromMemory(file.data(), static_cast<int>(file.size()), rect);
    benchmark::ClobberMemory();
  }
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.counters["megapixels/s"] = benchmark::Counter(
      static_cast<double>(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(state.range(0) != 0 ? "RGBA" : "RGB");
}
BENCHMARK(BM_LoadIntoTiledTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The decode into the scratch surface alone, without cutting it into tiles.
void BM_DecodeIntoImageSurface(benchmark::State& state) {
  const std::vector<uint8_t> file = MakePng(state.range(0) != 0);
  IDirect3DSurface8* surface = TheScene().renderer->imageSurface;
  for (auto _ : state) {
    const HRESULT hr = D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, file.data(),
                                                       static_cast<UINT>(file.size()), nullptr,
                                                       D3DX_FILTER_NONE, 0xFF00FF00u, nullptr);
    benchmark::DoNotOptimize(hr);
  }
  state.SetLabel(state.range(0) != 0 ? "RGBA" : "RGB");
}
BENCHMARK(BM_DecodeIntoImageSurface)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
