/*
 * Connects the scene gallery's state in theApp to the paging code of GalleryPage and chooses the
 * screen that follows. Flags in the config decide which scenes count as seen. GoBack and
 * ActivateCell do not switch screens themselves: they store a return mode and request the Leave
 * phase, and Leave then frees the layers and makes the switch.
 */
#include "game/screens/scene_gallery_screen.h"

#include <cstdio>

#include "game/gallery_cells.h"
#include "game/gallery_flags.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "graphics/layer_group.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kPages = 4;

}  // namespace

SceneGalleryScreen::SceneGalleryScreen() : GalleryPage("data/if/if09", "data/if/if09bg_sce", kPages) {}

GalleryFields SceneGalleryScreen::Fields() {
  GameApplication& a = theApp;
  return {&a.sceneGalleryLayers, &a.scenePage,        &a.scenePageRebuild, &a.sceneViewerOpen,
          &a.sceneHoverTarget,   &a.sceneHoverShown,  &a.scenePressTarget, &a.scenePressShown,
          &a.sceneSettleFrames};
}

bool SceneGalleryScreen::CellSeen(int number) {
  // A number without flags gives null and counts as not seen.
  const int32_t* flags = SceneFlags(theApp.config, number);
  return flags != nullptr && flags[0] == 1;
}

bool SceneGalleryScreen::ThumbnailShown(int number) {
  const int32_t* flags = SceneFlags(theApp.config, number);
  return flags != nullptr && flags[1] == 1;
}

void SceneGalleryScreen::MarkSeen(int number) {
  if (int32_t* flag = SceneFlag(theApp.config, number, 0)) *flag = 1;
}

void SceneGalleryScreen::Enter() {
  GameApplication& app = theApp;
  if (app.scenePage == 0) app.scenePage = 1;
  for (int i = 0; i < kThumbnailCellCount; ++i) {
    // Scene numbers start at 1 and run on across pages: page 3, cell 4 gives 20 * 2 + 4 + 1 = 45.
    const int scene = 20 * (app.scenePage - 1) + i + 1;
    // The seen mark is recomputed from the thumbnail flag on every entry, so it falls back to 0
    // where that flag is not 1.
    if (int32_t* flag = SceneFlag(app.config, scene, 0)) *flag = ThumbnailShown(scene) ? 1 : 0;
  }
  EnterPage();
}

void SceneGalleryScreen::Interact() {
  if (theApp.sceneGalleryLayers == nullptr || Settling() || theApp.sceneViewerOpen != 0) return;
  PageStep();
}

void SceneGalleryScreen::GoBack() {
  GameApplication& app = theApp;
  app.clickSound.Play(0, 0);
  app.screenPhase = ScreenPhase::Leave;
  app.sceneGalleryReturnMode = ScreenMode::Title;
}

void SceneGalleryScreen::ActivateCell(int number) {
  GameApplication& app = theApp;
  app.replayState = ReplayState::Running;
  // The number is padded to two digits, so scene 7 resumes from data/scp/sceview07.txt.
  std::snprintf(app.save.resumeScript, sizeof app.save.resumeScript, "data/scp/sceview%02d.txt", number);
  app.sceneGalleryReturnMode = ScreenMode::Game;
  app.screenPhase = ScreenPhase::Leave;
  app.save.resumeFlag = 1;
  app.clickSound.Play(0, 0);
}

void SceneGalleryScreen::Leave() {
  GameApplication& app = theApp;
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) app.streams[slot].Stop();
  delete app.sceneGalleryLayers;
  app.sceneGalleryLayers = nullptr;
  app.screenMode = app.sceneGalleryReturnMode;
  app.screenPhase = ScreenPhase::Enter;
}
