// Drawing one frame: the layer groups of the current screen in a fixed order, the help screen
// over them, then the present.
#include <cstdio>

#include "game/gallery_cells.h"
#include "game/gallery_flags.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "graphics/layer_group.h"

namespace {

// DrawThumbnailCovers takes a plain function pointer with one number, so these two functions
// supply the settings block.
int32_t* PictureRecord(int number) { return PictureFlags(theApp.config, number); }
int32_t* SceneRecord(int number) { return SceneFlags(theApp.config, number); }

void DrawGroup(LayerGroup* group) {
  // A screen's group pointer is null until its layers are built, and its frame is then simply
  // drawn without them.
  if (group == nullptr) return;
  group->SetupRenderState();
  group->Draw();
}

}  // namespace

HRESULT GameApplication::Render() {
  if (direct3d == nullptr || device == nullptr) {
    // Nothing can be drawn any more: say so once and close the program normally.
    if (!noDeviceReported) {
      // Set before the message box opens: the box runs its own message loop, and a Render call
      // from there must not open another one.
      noDeviceReported = 1;
      char caption[64];
      std::snprintf(caption, sizeof caption, "Error(%d)", static_cast<int>(GetLastError()));
      MessageBoxA(nullptr, "エラーが発生しました。", caption, MB_OK);
      // Has to be set before WM_CLOSE is handled, so that closing does not stop at the exit
      // question.
      exitConfirmState = ExitConfirmState::Never;
      PostMessageA(hwnd, WM_CLOSE, 0, 0);
    }
    return 0;
  }

  // The depth flag is passed only when there is a depth buffer, because Direct3D fails a Clear
  // that names a missing one.
  device->Clear(0, nullptr, useDepthBuffer ? (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) : D3DCLEAR_TARGET,
                0xFF000000, 1.0f, 0);
  if (SUCCEEDED(device->BeginScene())) {
    switch (screenMode) {
      case ScreenMode::Logo:
        DrawGroup(logoLayers);
        break;
      case ScreenMode::Attention:
        DrawGroup(attentionLayers);
        break;
      case ScreenMode::Title:
        DrawGroup(titleLayers);
        break;
      case ScreenMode::Game:
        DrawGroup(gameLayers);
        if (messageActive >= 1) DrawGroup(systemButtons);
        break;
      case ScreenMode::Load:
      case ScreenMode::LoadFromGame:
      case ScreenMode::Save:
        DrawGroup(saveLoadLayers);
        DrawGroup(saveListTextLayers);
        break;
      case ScreenMode::CgGallery:
        DrawGroup(cgGalleryLayers);
        // Pages 1 to 4 are full and page 5 has three cells, pictures 81 to 83. The covers are
        // drawn after the whole group and would lie over the viewer layer, so they are left out
        // while the viewer is open.
        if (cgViewerOpen == 0) DrawThumbnailCovers(cgGalleryLayers, cgPage, cgPage < 5 ? 20 : 3, PictureRecord);
        break;
      case ScreenMode::SceneGallery:
        DrawGroup(sceneGalleryLayers);
        // Here page 4 has a single cell, scene 61.
        if (sceneViewerOpen == 0)
          DrawThumbnailCovers(sceneGalleryLayers, scenePage, scenePage < 4 ? 20 : 1, SceneRecord);
        break;
      case ScreenMode::Extras:
        DrawGroup(extrasLayers);
        break;
      case ScreenMode::MusicRoom:
        DrawGroup(musicRoomLayers);
        break;
      case ScreenMode::Config:
        // The flag holds back the settings layers for one frame and is used up here; the sample
        // group is drawn either way.
        if (configFromGame) {
          configFromGame = 0;
        } else {
          DrawGroup(configLayers);
        }
        DrawGroup(configSampleLayers);
        break;
      case ScreenMode::Backlog:
        DrawGroup(backlogLayers);
        DrawGroup(backlogTextLayers);
        break;
      default:
        break;
    }
    // Drawn last in the scene, so that it covers whichever screen is current.
    if (helpOverlayActive) DrawGroup(helpOverlayLayers);
    device->EndScene();
  }
  // Reached even when BeginScene failed; the result tells the caller of a lost device.
  return device->Present(nullptr, nullptr, nullptr, nullptr);
}
