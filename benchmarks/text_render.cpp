// Rendering a full message (3 lines of 30 full-width characters, the message font of height 29
// and width 14) into an 800 x 600 glyph texture on the reference device: the message in one
// call, the message character by character at each character's pen position (as text layers
// type it out), and the glyph fetches alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"
#include "platform/d3d8.h"
#include "platform/windows.h"
#include "support/test_device.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kLineHeight = 29;
constexpr int kCharacterWidth = 28;

const char* const kLines[3] = {
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつ",
    "かぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だ",
    "けは記憶している。吾輩はここで始めて人間というものを見た。し",
};

std::string Message() { return std::string(kLines[0]) + "\n" + kLines[1] + "\n" + kLines[2]; }

// A window, a reference device, a renderer with one glyph texture and the message font.
struct Scene {
  TestDevice testDevice{D3DDEVTYPE_REF, kWidth, kHeight};
  SpriteRenderer* renderer = nullptr;
  TiledTexture* texture = nullptr;
  HFONT font = nullptr;

  bool Open() {
    if (testDevice.device == nullptr) return false;
    renderer = new SpriteRenderer(testDevice.device, kWidth, kHeight);
    texture = renderer->CreateTexture(kWidth, kHeight);
    texture->Fill(0);
    font = CreateFontA(kLineHeight, 14, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, "ＭＳ ゴシック");
    return font != nullptr;
  }
  ~Scene() {
    DeleteObject(font);
    delete renderer;
  }
};

// Runs before main: SDL reads the video driver when the first window is made.
[[maybe_unused]] const bool kHeadless = [] { return setenv("SDL_VIDEODRIVER", "dummy", 0) == 0; }();

Scene& TheScene() {
  static Scene scene;
  static const bool opened = scene.Open();
  if (!opened) std::abort();
  return scene;
}

void Characters(benchmark::State& state) {
  state.counters["characters/s"] =
      benchmark::Counter(90, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole message in one call: one box of 800 x 29 that grows by two lines.
void BM_RenderMessage(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::string message = Message();
  for (auto _ : state) {
    scene.texture->RenderText(message.c_str(), 0, 0, 0xFFFFFFFF, scene.font, Alignment::Start,
                              Alignment::Start, nullptr, kWidth, kLineHeight);
    benchmark::ClobberMemory();
  }
  Characters(state);
}
BENCHMARK(BM_RenderMessage)->Unit(benchmark::kMicrosecond);

// Ninety calls, one character each at its own place, each box the character's extent.
void BM_RenderMessageByCharacter(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    for (int line = 0; line < 3; ++line) {
      for (int i = 0; i < 30; ++i) {
        const char character[3] = {kLines[line][2 * i], kLines[line][2 * i + 1], '\0'};
        scene.texture->RenderText(character, i * kCharacterWidth, line * kLineHeight, 0xFFFFFFFF,
                                  scene.font, Alignment::Start, Alignment::Start, nullptr, 0, 0);
      }
    }
    benchmark::ClobberMemory();
  }
  Characters(state);
}
BENCHMARK(BM_RenderMessageByCharacter)->Unit(benchmark::kMicrosecond);

// The two glyph calls of each character (size, then bitmap) on a context with the font.
void BM_FetchMessageGlyphs(benchmark::State& state) {
  Scene& scene = TheScene();
  const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, scene.font);
  std::vector<BYTE> buffer;
  for (auto _ : state) {
    for (const char* line : kLines) {
      for (int i = 0; i < 30; ++i) {
        const UINT code = static_cast<unsigned char>(line[2 * i]) * 256u +
                          static_cast<unsigned char>(line[2 * i + 1]);
        GLYPHMETRICS gm;
        const DWORD size = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
        if (size == GDI_ERROR || size == 0) continue;
        buffer.resize(size);
        GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &gm, size, buffer.data(), &identity);
        benchmark::DoNotOptimize(buffer.data());
      }
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  Characters(state);
}
BENCHMARK(BM_FetchMessageGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
