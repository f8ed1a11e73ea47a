/*
 * Supplies the shared gallery page with event pictures: which cells count as seen, what a click
 * opens, and how the full-screen viewer steps on. All state lives in theApp, and Fields hands the
 * base class pointers to it. In a picture's flags, index 0 is the seen mark, which Enter
 * recomputes from the variation flags at index 1 and up. Interact runs ViewerStep while
 * cgViewerOpen is 1 and PageStep otherwise; ActivateCell opens the viewer and CloseViewer shuts
 * it.
 */
#include "game/screens/cg_gallery_screen.h"

#include <cstdio>

#include "game/gallery_cells.h"
#include "game/gallery_flags.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kPages = 5;

}  // namespace

CgGalleryScreen::CgGalleryScreen() : GalleryPage("data/if/if08", "data/if/if08bg_cg", kPages) {}

GalleryFields CgGalleryScreen::Fields() {
  GameApplication& a = theApp;
  // The list is positional, so its order has to follow the members of GalleryFields.
  return {&a.cgGalleryLayers, &a.cgPage,        &a.cgPageRebuild, &a.cgViewerOpen, &a.cgHoverTarget,
          &a.cgHoverShown,    &a.cgPressTarget, &a.cgPressShown,  &a.cgSettleFrames};
}

bool CgGalleryScreen::CellSeen(int number) {
  const int32_t* flags = PictureFlags(theApp.config, number);
  return flags != nullptr && flags[0] == 1;
}

bool CgGalleryScreen::ThumbnailShown(int number) { return NextVariation(number, 0) != 0; }

void CgGalleryScreen::MarkSeen(int number) {
  if (int32_t* flag = PictureFlag(theApp.config, number, 0)) *flag = 1;
}

int CgGalleryScreen::NextVariation(int picture, int after) {
  const int32_t* flags = PictureFlags(theApp.config, picture);
  if (flags == nullptr) return 0;
  // The search starts behind `after`, so 0 skips the seen mark. With variations 1 and 3 seen, 0
  // gives 1, 1 gives 3, and 3 gives 0, the sign that none is left.
  for (int v = after + 1; v < kGalleryVariationCount; ++v)
    if (flags[v] == 1) return v;
  return 0;
}

void CgGalleryScreen::Enter() {
  GameApplication& app = theApp;
  if (app.cgPage == 0) app.cgPage = 1;
  for (int i = 0; i < kThumbnailCellCount; ++i) {
    // Pages count from 1 and pictures run on across them: page 3 with i = 4 is picture 20 * 2 + 4
    // + 1 = 45.
    const int picture = 20 * (app.cgPage - 1) + i + 1;
    if (int32_t* flag = PictureFlag(app.config, picture, 0)) *flag = NextVariation(picture, 0) != 0 ? 1 : 0;
  }
  EnterPage();
}

void CgGalleryScreen::Interact() {
  if (theApp.cgGalleryLayers == nullptr || Settling()) return;
  if (theApp.cgViewerOpen == 1) {
    ViewerStep();
  } else {
    PageStep();
  }
}

void CgGalleryScreen::GoBack() {
  GameApplication& app = theApp;
  app.clickSound.Play(0, 0);
  app.screenPhase = ScreenPhase::Leave;
  app.sceneGalleryReturnMode = ScreenMode::Title;
}

void CgGalleryScreen::ShowPicture(int picture, int variation) {
  GameApplication& app = theApp;
  char name[512];
  // Path mode 2 puts programDirectory directly before "game/", with no separator added here.
  // Picture 7, variation 2 ends in EV07_02.png.
  if (app.pathMode == 2) {
    std::snprintf(name, sizeof name, "%sgame/data/ev/EV%02d_%02d.png", app.programDirectory.c_str(), picture,
                  variation);
  } else {
    std::snprintf(name, sizeof name, "data/ev/EV%02d_%02d.png", picture, variation);
  }
  Layer* viewer = LayerAt(GalleryLayer::Viewer);
  viewer->LoadImage(name);
  StartLibraryMotion(app.motions, viewer, SystemMotion::Show0ms);
  viewer->X = 0;
  viewer->Y = 0;
  // ViewerStep looks for the next variation from this pair, so it has to name what the viewer
  // shows.
  app.cgViewerPicture = picture;
  app.cgVariation = variation;
}

void CgGalleryScreen::ActivateCell(int number) {
  GameApplication& app = theApp;
  const int variation = NextVariation(number, 0);
  if (variation == 0) return;  // a cell counts as seen only with a seen variation
  app.cgViewerOpen = 1;
  ShowPicture(number, variation);
  app.clickSound.Play(0, 0);
  StartLibraryMotion(app.motions, LayerAt(GalleryLayer::Highlight), SystemMotion::Hide0ms);
}

void CgGalleryScreen::ViewerStep() {
  GameApplication& app = theApp;
  if (Clicked()) {
    // The variations do not wrap round: a click on the last seen one closes the viewer.
    const int next = NextVariation(app.cgViewerPicture, app.cgVariation);
    if (next != 0) {
      ShowPicture(app.cgViewerPicture, next);
    } else {
      CloseViewer();
    }
  } else if (RightClicked()) {
    CloseViewer();
  }
}

void CgGalleryScreen::CloseViewer() {
  GameApplication& app = theApp;
  StartLibraryMotion(app.motions, LayerAt(GalleryLayer::Viewer), SystemMotion::Hide0ms);
  app.cgViewerOpen = 0;
  ClearHighlight();
}

void CgGalleryScreen::Leave() {
  GameApplication& app = theApp;
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) app.streams[slot].Stop();
  delete app.cgGalleryLayers;
  // Interact tests this pointer, so it must not outlive the group.
  app.cgGalleryLayers = nullptr;
  app.screenMode = ScreenMode::Title;
  app.screenPhase = ScreenPhase::Enter;
}
