// The OpenGL device against the reference device on the same scenes, under an Xvfb server of the
// test's own. SDL's video driver is chosen once per process, so the comparison runs in a child
// process of this test binary with the X11 driver; the parent starts and stops Xvfb.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "d3d_test_support.h"
#include "support/resident_memory.h"
#include "support/xvfb_server.h"

// After the test headers: the X11 ones define names such as None and Status.
#include <SDL_syswm.h>
#if defined(SORVANE_TEST_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace d3d_test {
namespace {

const char kChildVariable[] = "SORVANE_D3D_GL_CHILD";
// The X11, D-Bus and Mesa libraries keep allocations for the life of the process; when the tests
// run under LeakSanitizer, the child names them so that only leaks of our own are reported.
std::string WriteLeakSuppressions() {
  std::string path = std::string(TEST_BINARY_DIR) + "/opengl_child_leaks.supp";
  if (FILE* file = std::fopen(path.c_str(), "w")) {
    for (const char* library : {"libdbus-1.so", "libX11.so", "libxcb", "libGLX", "libGL.so",
                                "libEGL", "_dri.so", "libgallium", "libLLVM", "libglapi"})
      std::fprintf(file, "leak:%s\n", library);
    std::fclose(file);
  }
  return path;
}

TEST(OpenGlDevice, MatchesReferenceDeviceUnderXvfb) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "inside the child";
  test_support::XvfbServer server({"+extension", "GLX"});
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
  std::string output;
  const std::string suppressions =
      "suppressions=" + WriteLeakSuppressions() + ":print_suppressions=0";
  const int status =
      test_support::RunTestChild(server.Display(), "OpenGlDeviceChild.*", kChildVariable, &output,
                                 {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"LSAN_OPTIONS", suppressions}});
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 5 tests"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

int MaxChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                   static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

// In the child (disabled in ordinary runs): both devices draw every scene; the frames agree
// within 2 per channel.
TEST(OpenGlDeviceChild, DISABLED_ScenesMatchReference) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the child of MatchesReferenceDeviceUnderXvfb";
  DeviceSet gl(D3DDEVTYPE_HAL);
  ASSERT_NE(gl.device, nullptr) << "no OpenGL device: " << std::hex << gl.created;
  DeviceSet reference(D3DDEVTYPE_REF);
  ASSERT_NE(reference.device, nullptr);
  ShowWindow(gl.window, SW_SHOW);
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    scene.draw(gl.device, gl.quad);
    Frame glFrame = ReadBackBuffer(gl.device);
    EXPECT_EQ(gl.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    scene.draw(reference.device, reference.quad);
    Frame refFrame = ReadBackBuffer(reference.device);
    WriteFramePng(std::string("opengl_") + scene.name, glFrame);
    ASSERT_EQ(glFrame.width, refFrame.width);
    ASSERT_EQ(glFrame.height, refFrame.height);
    int wrong = 0;
    for (int y = 0; y < refFrame.height; ++y)
      for (int x = 0; x < refFrame.width; ++x)
        if (MaxChannelDifference(glFrame.At(x, y), refFrame.At(x, y)) > 2 && ++wrong <= 5)
          ADD_FAILURE() << "(" << x << "," << y << ") OpenGL " << std::hex << glFrame.At(x, y)
                        << " reference " << refFrame.At(x, y);
    EXPECT_EQ(wrong, 0);
  }
  // The back buffer can be written through a lock and read back.
  IDirect3DSurface8* backBuffer = nullptr;
  ASSERT_EQ(gl.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(backBuffer->LockRect(&locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[3 * 800 + 5] = 0xFF123456;
  backBuffer->UnlockRect();
  backBuffer->Release();
  EXPECT_EQ(ReadBackBuffer(gl.device).At(5, 3), 0xFF123456u);
}

// In the child: a still frame costs the OpenGL device nothing; an expose shows it again without
// drawing, a changed texture draws it again, and the back buffer reads as drawn throughout.
TEST(OpenGlDeviceChild, DISABLED_StillFrameIsNotSubmitted) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the child of MatchesReferenceDeviceUnderXvfb";
  using platform::testing::TakeFrameCounts;
  DeviceSet gl(D3DDEVTYPE_HAL);
  ASSERT_NE(gl.device, nullptr) << "no OpenGL device: " << std::hex << gl.created;
  ShowWindow(gl.window, SW_SHOW);
  PumpMouseMove();
  IDirect3DTexture8* texture = MakeTexture(gl.device, 256, 256, DistinctTexel);
  auto draw = [&] {
    gl.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    gl.device->BeginScene();
    SetSpriteState(gl.device);
    DrawRectQuad(gl.device, gl.quad, texture, 9.5f, 9.5f, 265.5f, 265.5f, 0, 0, 1, 1, 0xFFFFFFFF);
    gl.device->EndScene();
    EXPECT_EQ(gl.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return TakeFrameCounts();
  };
  EXPECT_EQ(draw().presented, 1);
  Frame first = ReadBackBuffer(gl.device);
  EXPECT_EQ(first.At(12, 11), DistinctTexel(2, 1));
  for (int frame = 0; frame < 3; ++frame) {
    auto still = draw();
    EXPECT_EQ(still.presented, 0);
    EXPECT_EQ(still.unchanged, 1);
    EXPECT_EQ(still.submitted, 0);
  }
  EXPECT_EQ(ReadBackBuffer(gl.device).pixels, first.pixels);

  SDL_Event expose = {};
  expose.type = SDL_WINDOWEVENT;
  expose.window.event = SDL_WINDOWEVENT_EXPOSED;
  for (Uint32 id = 1; id < 4096; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (std::string(SDL_GetWindowTitle(w)) == "d3d test") expose.window.windowID = id;
  SDL_PushEvent(&expose);
  PumpMouseMove();
  auto exposed = draw();
  EXPECT_EQ(exposed.presented, 1);
  EXPECT_EQ(exposed.submitted, 0);

  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  static_cast<uint32_t*>(locked.pBits)[1 * 256 + 2] = 0xFF654321;
  texture->UnlockRect(0);
  auto changed = draw();
  EXPECT_EQ(changed.presented, 1);
  EXPECT_EQ(changed.submitted, 2);
  EXPECT_EQ(ReadBackBuffer(gl.device).At(12, 11), 0xFF654321u);
  texture->Release();
}

// In the child: texels written through locks of some rows reach the next drawing, wherever the
// rows lie and however many locks come between two drawings; the texels outside them stay.
TEST(OpenGlDeviceChild, DISABLED_TexelsWrittenThroughRowLocksReachTheDrawing) {
  if (!std::getenv(kChildVariable))
    GTEST_SKIP() << "runs in the child of MatchesReferenceDeviceUnderXvfb";
  DeviceSet gl(D3DDEVTYPE_HAL);
  ASSERT_NE(gl.device, nullptr) << "no OpenGL device: " << std::hex << gl.created;
  ShowWindow(gl.window, SW_SHOW);
  IDirect3DTexture8* texture = MakeTexture(gl.device, 256, 256, DistinctTexel);
  std::vector<uint32_t> texels(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) texels[y * 256 + x] = DistinctTexel(x, y);
  // Drawn 1:1 with texel (x, y) on pixel (x + 10, y + 10).
  auto drawAndCompare = [&] {
    gl.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    gl.device->BeginScene();
    SetSpriteState(gl.device);
    DrawRectQuad(gl.device, gl.quad, texture, 9.5f, 9.5f, 265.5f, 265.5f, 0, 0, 1, 1, 0xFFFFFFFF);
    gl.device->EndScene();
    Frame frame = ReadBackBuffer(gl.device);
    EXPECT_EQ(gl.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if (frame.At(x + 10, y + 10) != texels[y * 256 + x] && ++wrong <= 5)
          ADD_FAILURE() << "texel (" << x << "," << y << ") drawn " << std::hex
                        << frame.At(x + 10, y + 10) << ", want " << texels[y * 256 + x];
    EXPECT_EQ(wrong, 0);
  };
  drawAndCompare();

  struct Case {
    const char* name;
    std::vector<RECT> locks;  // null rectangle: {0, 0, 0, 0}
  };
  const Case cases[] = {
      {"the first rows", {{0, 0, 256, 2}}},
      {"rows in the middle, part of their width", {{40, 100, 90, 141}}},
      {"the last row", {{0, 255, 256, 256}}},
      {"two locks far apart", {{3, 5, 9, 6}, {200, 230, 256, 250}}},
      {"the whole texture", {{0, 0, 0, 0}}},
  };
  uint32_t value = 0xFF000001u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const RECT& r : c.locks) {
      const bool whole = r.right == 0;
      const RECT box = whole ? RECT{0, 0, 256, 256} : r;
      D3DLOCKED_RECT locked;
      ASSERT_EQ(texture->LockRect(0, &locked, whole ? nullptr : &r, 0), D3D_OK);
      for (LONG y = box.top; y < box.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) +
                                                (y - box.top) * locked.Pitch);
        for (LONG x = box.left; x < box.right; ++x) {
          value = 0xFF000000u | ((value * 2654435761u + 12345u) & 0xFFFFFFu);
          row[x - box.left] = value;
          texels[y * 256 + x] = value;
        }
      }
      texture->UnlockRect(0);
    }
    drawAndCompare();
  }
  texture->Release();
}

// The picture the X server shows in the test window, as 0x00RRGGBB; empty without X11, or
// while the server's size of the window is not SDL's.
Frame GlWindowPicture() {
  Frame frame;
#if defined(SORVANE_TEST_X11)
  SDL_Window* sdl = nullptr;
  for (Uint32 id = 1; id < 4096 && !sdl; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id))
      if (std::string(SDL_GetWindowTitle(w)) == "d3d test") sdl = w;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return frame;
  // The server's own size of the window: SDL's may be one the window was asked to take.
  Window root;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                    &border, &depth))
    return frame;
  // Without a window manager the server may never take up a full-screen size SDL asked for;
  // the window then shows a picture for a size it does not have, and is not compared.
  int sdlWidth = 0, sdlHeight = 0;
  SDL_GetWindowSize(sdl, &sdlWidth, &sdlHeight);
  if (static_cast<unsigned>(sdlWidth) != width || static_cast<unsigned>(sdlHeight) != height)
    return frame;
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, width, height,
                            AllPlanes, ZPixmap);
  if (!image) return frame;
  if (image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    for (int row = 0; row < frame.height; ++row)
      for (int column = 0; column < frame.width; ++column)
        frame.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
  }
  XDestroyImage(image);
#endif
  return frame;
}

// In the child: a frame that differs only in the icon is drawn again and shown only there; the
// back buffer then holds what a new OpenGL device draws for the frame, and the window shows it.
// Expose, resize, reset, loss and full screen make the next frame whole again.
TEST(OpenGlDeviceChild, DISABLED_PartialRedrawMatchesFullDrawing) {
  if (!std::getenv(kChildVariable))
    GTEST_SKIP() << "runs in the child of MatchesReferenceDeviceUnderXvfb";
  using platform::testing::FrameCounts;
  using platform::testing::TakeFrameCounts;
  DeviceSet gl(D3DDEVTYPE_HAL);
  ASSERT_NE(gl.device, nullptr) << "no OpenGL device: " << std::hex << gl.created;
  ShowWindow(gl.window, SW_SHOW);
  PumpMouseMove();
  IdleSceneTextures textures(gl.device);
  IdleScene scene;
  auto present = [&] {
    DrawIdleScene(gl.device, gl.quad, textures, scene);
    EXPECT_EQ(gl.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return TakeFrameCounts();
  };
  auto expectShownAsDrawn = [&] {
    Frame full;
    {
      DeviceSet fresh(D3DDEVTYPE_HAL);
      ASSERT_NE(fresh.device, nullptr);
      IdleSceneTextures freshTextures(fresh.device);
      DrawIdleScene(fresh.device, fresh.quad, freshTextures, scene);
      full = ReadBackBuffer(fresh.device);
    }
    Frame drawn = ReadBackBuffer(gl.device);  // makes the device's context current again
    ExpectSameFrame(drawn, full, "back buffer");
    Frame shown = GlWindowPicture();
    if (shown.width == drawn.width && shown.height == drawn.height)
      ExpectSameFrame(shown, WithoutAlpha(drawn), "window");
  };
  present();
  TakeFrameCounts();

  for (float x = 0.0f; x < kWidth - 32; x += 53.0f) {
    SCOPED_TRACE(x);
    const float from = scene.iconX;
    scene.iconX = x;
    scene.iconCell ^= 1;
    FrameCounts moved = present();
    EXPECT_EQ(moved.presented, 1);
    EXPECT_EQ(moved.partial, 1);
    EXPECT_LE(moved.partialPixels, static_cast<int64_t>(std::abs(x - from) + 36) * 33);
    expectShownAsDrawn();
    if (::testing::Test::HasFailure()) return;
  }

  ExpectWholeThenPartialAfterEachEvent(
      FrameLosingEvents(
          gl, [&] { DrawIdleScene(gl.device, gl.quad, textures, scene); }, false),
      scene, present, expectShownAsDrawn, [] { PumpMouseMove(); });
}

using test_support::ResidentKb;

// Sets every texel of the texture from `texel(x, y)`.
void Rewrite(IDirect3DTexture8* texture, const std::function<uint32_t(int, int)>& texel) {
  D3DSURFACE_DESC desc;
  texture->GetLevelDesc(0, &desc);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < desc.Height; ++y)
    for (UINT x = 0; x < desc.Width; ++x)
      reinterpret_cast<uint32_t*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch)[x] =
          texel(static_cast<int>(x), static_cast<int>(y));
  texture->UnlockRect(0);
}

// In the child: most tiles of a layer hold nothing (their texels are all zero). They draw as on
// the reference device and the driver keeps no copy of them; a tile that gets a picture, or
// loses it again, draws as it now is, and so does a texture made after the last one drawn was
// released.
TEST(OpenGlDeviceChild, DISABLED_EmptyTexturesDrawAsOnTheReferenceDeviceAndTakeNoMemory) {
  if (!std::getenv(kChildVariable))
    GTEST_SKIP() << "runs in the child of MatchesReferenceDeviceUnderXvfb";
  constexpr int kEmpty = 64;  // 16 MiB of 256 x 256 tiles
  struct Textures {
    IDirect3DTexture8* picture = nullptr;
    IDirect3DTexture8* opaque = nullptr;  // X8R8G8B8: an empty one reads as opaque black
    IDirect3DTexture8* spare = nullptr;
    std::vector<IDirect3DTexture8*> tiles;
  };
  auto make = [](IDirect3DDevice8* device, Textures& t) {
    t.picture = MakeTexture(device, 256, 256, DistinctTexel);
    t.opaque = MakeTexture(device, 64, 64, [](int, int) { return 0u; }, D3DFMT_X8R8G8B8);
    for (int i = 0; i < kEmpty; ++i) {
      t.tiles.push_back(nullptr);
      ASSERT_EQ(device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                      &t.tiles.back()),
                D3D_OK);
    }
  };
  auto draw = [](DeviceSet& set, Textures& t) {
    set.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    set.device->BeginScene();
    SetSpriteState(set.device);
    DrawRectQuad(set.device, set.quad, t.picture, -0.5f, -0.5f, 799.5f, 599.5f, 0, 0, 1, 1,
                 0xFFFFFFFF);
    for (int i = 0; i < kEmpty; ++i) {
      const float x = (i % 8) * 70 - 0.5f, y = (i / 8) * 45 - 0.5f;
      DrawRectQuad(set.device, set.quad, t.tiles[i], x, y, x + 256, y + 256, 0, 0, 1, 1,
                   0xFFFFFFFF);
    }
    DrawRectQuad(set.device, set.quad, t.opaque, 599.5f, 399.5f, 663.5f, 463.5f, 0, 0, 1, 1,
                 0xFFFFFFFF);
    if (t.spare)
      DrawRectQuad(set.device, set.quad, t.spare, 679.5f, 9.5f, 711.5f, 41.5f, 0, 0, 0.5f, 0.5f,
                   0xFFFFFFFF);
    set.device->EndScene();
    Frame frame = ReadBackBuffer(set.device);
    EXPECT_EQ(set.device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    return frame;
  };
  auto smallPicture = [](int x, int y) {
    return x < 40 && y < 16 ? 0xFF000000u | static_cast<uint32_t>(y * 40 + x) : 0u;
  };
  struct Step {
    const char* name;
    std::function<void(IDirect3DDevice8*, Textures&)> change;
  };
  const Step steps[] = {
      {"empty tiles of both formats", [](IDirect3DDevice8*, Textures&) {}},
      {"an empty tile gets a picture",
       [&](IDirect3DDevice8*, Textures& t) { Rewrite(t.tiles[9], smallPicture); }},
      {"an opaque tile gets a picture",
       [&](IDirect3DDevice8*, Textures& t) { Rewrite(t.opaque, DistinctTexel); }},
      {"the pictures are cleared again",
       [](IDirect3DDevice8*, Textures& t) {
         Rewrite(t.tiles[9], [](int, int) { return 0u; });
         Rewrite(t.opaque, [](int, int) { return 0u; });
       }},
      {"a texture made after the last one drawn went",
       [](IDirect3DDevice8* device, Textures& t) {
         t.opaque->Release();
         t.opaque = MakeTexture(device, 64, 64, [](int x, int y) { return DistinctTexel(y, x); },
                                D3DFMT_X8R8G8B8);
         t.spare = MakeTexture(device, 64, 64, [](int x, int) { return 0xFF000000u | x * 4; });
       }},
  };

  DeviceSet gl(D3DDEVTYPE_HAL);
  ASSERT_NE(gl.device, nullptr) << "no OpenGL device: " << std::hex << gl.created;
  ShowWindow(gl.window, SW_SHOW);
  PumpMouseMove();
  Textures glTextures;
  make(gl.device, glTextures);
  // The driver prepares its drawing of each kind of texture once; that is not the tiles' memory.
  {
    Textures warm;
    warm.picture = glTextures.picture;
    warm.opaque = MakeTexture(gl.device, 64, 64, DistinctTexel, D3DFMT_X8R8G8B8);
    warm.tiles.assign(kEmpty, glTextures.picture);
    draw(gl, warm);
    warm.opaque->Release();
  }
  std::vector<Frame> glFrames;
  const long before = ResidentKb();
  for (const Step& step : steps) {
    step.change(gl.device, glTextures);
    glFrames.push_back(draw(gl, glTextures));
    if (glFrames.size() == 1) {
      EXPECT_LT(ResidentKb() - before, 4 * 1024) << "KiB resident for 16 MiB of empty tiles";
    }
  }

  DeviceSet reference(D3DDEVTYPE_REF);
  ASSERT_NE(reference.device, nullptr);
  Textures refTextures;
  make(reference.device, refTextures);
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].name);
    steps[i].change(reference.device, refTextures);
    Frame expected = draw(reference, refTextures);
    const Frame& actual = glFrames[i];
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    int wrong = 0;
    for (int y = 0; y < expected.height; ++y)
      for (int x = 0; x < expected.width; ++x)
        if (MaxChannelDifference(actual.At(x, y), expected.At(x, y)) > 2 && ++wrong <= 5)
          ADD_FAILURE() << "(" << x << "," << y << ") OpenGL " << std::hex << actual.At(x, y)
                        << " reference " << expected.At(x, y);
    EXPECT_EQ(wrong, 0);
  }
  for (Textures* t : {&glTextures, &refTextures}) {
    t->picture->Release();
    t->opaque->Release();
    t->spare->Release();
    for (IDirect3DTexture8* tile : t->tiles) tile->Release();
  }
}

}  // namespace
}  // namespace d3d_test
