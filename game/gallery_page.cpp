/*
 * Runs a gallery screen on state that lives in theApp and is reached through the pointers from
 * Fields, so that different screens can share the logic. EnterPage builds the layers, or keeps
 * them after a page turn, and switches to the Interact phase. Settling then swallows input for ten
 * frames, and PageStep handles one frame of pointer and key input. TurnPage closes the circle by
 * setting pageRebuild and going back to the Enter phase.
 */
#include "game/gallery_page.h"

#include <cstdio>

#include "framework/input_manager.h"
#include "game/gallery_cells.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"

namespace {

constexpr int kSettleFrameCount = 10;
constexpr int kDigitHeight = 29;

struct ButtonPlace {
  const char* base;  // after the prefix
  int x, y, width, height;
};
// By GalleryLayer PagePrev, PageNext, ToTitle.
const ButtonPlace kButtons[3] = {
    {"btn_page_l", 643, 8, 31, 31},
    {"btn_page_r", 761, 8, 31, 31},
    {"btn_totitle", 599, 557, 193, 32},
};

bool ButtonHit(const ButtonPlace& b, int x, int y) {
  return b.x <= x && x <= b.x + b.width && b.y <= y && y <= b.y + b.height;
}

}  // namespace

GalleryPage::GalleryPage(const char* prefix, const char* background, int pages)
    : prefix_(prefix), background_(background), pages_(pages) {}

bool GalleryPage::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  // Fetched after the phase step, because a step that calls EnterPage can put a new group here.
  LayerGroup* group = *Fields().layers;
  if (group != nullptr) group->Update();
  return true;
}

// There is no null or range check: EnterPage must have built the group, and the index must be a
// GalleryLayer value below Count.
Layer* GalleryPage::LayerAt(int index) { return (*Fields().layers)->layers[static_cast<size_t>(index)]; }

KeyRecord* GalleryPage::Keys() {
  return theApp.inputManager != nullptr ? theApp.inputManager->Record(0) : nullptr;
}

bool GalleryPage::Clicked() {
  const MouseState& mouse = theApp.mouse;
  const KeyRecord* keys = Keys();
  const int enter = static_cast<int>(InputButton::Enter);
  return (mouse.changed[0] && mouse.released[0]) ||
         (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);
}

bool GalleryPage::RightClicked() {
  const MouseState& mouse = theApp.mouse;
  return mouse.changed[2] && mouse.released[2];
}

bool GalleryPage::Held() {
  const KeyRecord* keys = Keys();
  return theApp.mouse.down[0] || (keys != nullptr && keys->btnDown[static_cast<int>(InputButton::Enter)]);
}

void GalleryPage::EnterPage() {
  GameApplication& app = theApp;
  GalleryFields f = Fields();
  // TurnPage leaves 1 here to keep the existing layers; with other values a new group is built.
  if (*f.pageRebuild != 1) {
    LayerGroup* group = new LayerGroup(app.device, 800, 600, &app.mouse, Keys());
    *f.layers = group;
    struct Row {
      const char* name;
      std::string image;
      int x, y, width, height;
      int motion;
    };
    char backgroundName[96];
    std::snprintf(backgroundName, sizeof backgroundName, "%s%d.png", background_.c_str(), *f.page);
    // The rows must stand in GalleryLayer order, because LayerAt finds a layer by its creation
    // index. The cover, viewer and highlight start hidden.
    const Row rows[GalleryLayer::Count] = {
        {"lay_bg01", backgroundName, 0, 0, 800, 600, SystemMotion::Show0ms},
        {"lay_if01", Name("btn_page_l_n.png"), 643, 8, 31, 31, SystemMotion::Show0ms},
        {"lay_if02", Name("btn_page_r_n.png"), 761, 8, 31, 31, SystemMotion::Show0ms},
        {"lay_if03", Name("btn_totitle_n.png"), 599, 557, 193, 32, SystemMotion::Show0ms},
        {"lay_if04", Name("obj_number.png"), 676, 9, 16, 29, SystemMotion::Show0ms},
        {"lay_if05", Name("obj_number.png"), 693, 9, 16, 29, SystemMotion::Show0ms},
        {"lay_if06", Name("obj_minyu.png"), 0, 0, 255, 255, SystemMotion::Hide0ms},
        {"lay_if07", background_, 0, 0, 800, 600, SystemMotion::Hide0ms},
        {"lay_if08", Name("obj_minyu.png"), 0, 0, 255, 255, SystemMotion::Hide0ms},
    };
    for (const Row& row : rows) {
      Layer* layer = group->CreateLayer(row.name, row.width, row.height);
      layer->LoadImage(row.image);
      StartLibraryMotion(app.motions, layer, row.motion);
      layer->X = row.x;
      layer->Y = row.y;
    }
    // The source moves down one digit height per page: page 3 reads from 3 * 29 = 87. The tens
    // layer is not touched.
    group->layers[GalleryLayer::PageUnits]->SY = *f.page * kDigitHeight;
  }
  // Both paths end here. With the hit ids at 0 the next hover counts as new, so a pointer resting
  // on a button gets its highlight back, which a page turn has taken away.
  app.screenPhase = ScreenPhase::Interact;
  *f.pageRebuild = 0;
  *f.viewerOpen = 0;
  *f.hoverTarget = *f.hoverShown = *f.pressTarget = *f.pressShown = 0;
  *f.settleFrames = 0;
}

bool GalleryPage::Settling() {
  // This refers to the stored counter itself. It climbs from 0 to 10, giving ten true results, and
  // then stays at 10 until EnterPage resets it. The pointer position and held buttons are left as
  // they are; only movement, edges and wheel are cleared.
  int& frames = *Fields().settleFrames;
  if (frames >= kSettleFrameCount) return false;
  MouseState& mouse = theApp.mouse;
  mouse.moved = 0;
  for (auto& changed : mouse.changed) changed = 0;
  mouse.wheel = 0;
  ++frames;
  return true;
}

void GalleryPage::ShowHighlight(const std::string& image, double x, double y) {
  LayerAt(GalleryLayer::Highlight)->LoadImage(image);
  ShowHighlightAt(x, y);
}

void GalleryPage::ShowHighlightAt(double x, double y) {
  Layer* highlight = LayerAt(GalleryLayer::Highlight);
  StartLibraryMotion(theApp.motions, highlight, SystemMotion::Show0ms);
  highlight->X = x;
  highlight->Y = y;
}

// PageStep calls this in each frame that hits nothing, so coming back to the same button or cell
// later counts as a new hover.
void GalleryPage::ClearHighlight() {
  GalleryFields f = Fields();
  StartLibraryMotion(theApp.motions, LayerAt(GalleryLayer::Highlight), SystemMotion::Hide0ms);
  *f.hoverTarget = *f.hoverShown = *f.pressTarget = *f.pressShown = 0;
}

void GalleryPage::TurnPage(int step) {
  GameApplication& app = theApp;
  GalleryFields f = Fields();
  Layer* units = LayerAt(GalleryLayer::PageUnits);
  *f.page += step;
  // SY follows the page number and is set afresh on a wrap. With 5 pages, a step of 1 from page 5
  // gives 6, which becomes page 1 and SY 29; a step of -1 from page 1 gives 0, which becomes page
  // 5 and SY 145.
  units->SY += step * kDigitHeight;
  if (*f.page < 1) {
    *f.page = pages_;
    units->SY = pages_ * kDigitHeight;
  } else if (*f.page > pages_) {
    *f.page = 1;
    units->SY = kDigitHeight;
  }
  app.clickSound.Play(0, 0);
  // With pageRebuild at 1, EnterPage loads no images, so the new background and the highlight's
  // replacement image have to be loaded here.
  app.screenPhase = ScreenPhase::Enter;
  *f.pageRebuild = 1;
  char name[96];
  std::snprintf(name, sizeof name, "%s%d.png", background_.c_str(), *f.page);
  Layer* background = LayerAt(GalleryLayer::Background);
  background->LoadImage(name);
  StartLibraryMotion(app.motions, background, SystemMotion::Show0ms);
  LayerAt(GalleryLayer::Highlight)->LoadImage("data/dmy/null.png");
}

void GalleryPage::PageStep() {
  GameApplication& app = theApp;
  GalleryFields f = Fields();
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys();

  bool keyActivated = false;
  const int left = static_cast<int>(InputDirection::Left);
  const int right = static_cast<int>(InputDirection::Right);
  if (keys != nullptr && keys->dirTrig[left] && keys->dirDown[left]) {
    // One pixel inside the left page button, whose corner is (643, 8), so the hit test below finds
    // it. The other two positions are likewise one pixel inside their buttons.
    mouse.x = 644;
    mouse.y = 9;
    keyActivated = true;
  } else if (keys != nullptr && keys->dirTrig[right] && keys->dirDown[right]) {
    mouse.x = 762;
    mouse.y = 9;
    keyActivated = true;
  } else if (RightClicked()) {
    mouse.x = 600;
    mouse.y = 558;
    keyActivated = true;
  }
  const bool activated = keyActivated || Clicked();
  const bool held = Held();

  bool hit = false;
  // w runs over the GalleryLayer values PagePrev to ToTitle, which is why it can be compared with
  // them and kButtons needs w - 1.
  for (int w = 1; w <= 3; ++w) {
    const ButtonPlace& button = kButtons[w - 1];
    if (!ButtonHit(button, mouse.x, mouse.y)) continue;
    hit = true;
    // Buttons get ids 101 to 103 and cells 1 to 20, so the two kinds can share the hover and press
    // fields without being confused.
    const int id = w + 100;
    if (activated) {
      if (w == GalleryLayer::ToTitle) {
        GoBack();
      } else {
        TurnPage(w == GalleryLayer::PagePrev ? -1 : 1);
      }
    } else if (held) {
      *f.pressTarget = id;
      if (*f.pressShown != *f.pressTarget) {
        ShowHighlight(Name(button.base) + "_c.png", button.x, button.y);
        *f.pressShown = *f.pressTarget;
        *f.hoverTarget = 0;
      }
    } else {
      *f.hoverTarget = id;
      // The image load and the sound happen only when the target differs from the one shown, not
      // in each frame that the pointer rests there.
      if (*f.hoverShown != *f.hoverTarget) {
        ShowHighlight(Name(button.base) + "_o.png", button.x, button.y);
        *f.hoverShown = *f.hoverTarget;
        *f.pressTarget = 0;
        app.overSound.Play(0, 0);
      }
    }
    // A page button ends the step, because TurnPage has already changed the page and the cells
    // below would be tested against the new one. The back button may go on: it starts at y = 557
    // and the lowest cells end at 536, so no cell can match as well.
    if (w != GalleryLayer::ToTitle) return;
    break;
  }

  for (int i = 0; i < kThumbnailCellCount; ++i) {
    const int number = 20 * (*f.page - 1) + i + 1;
    // An unseen cell is no hit, so a pointer over it ends in ClearHighlight.
    if (!CellSeen(number)) continue;
    const ThumbnailCell& cell = ThumbnailCells[i];
    if (!CellHit(cell, mouse.x, mouse.y)) continue;
    hit = true;
    const int id = i + 1;
    char image[128];
    if (activated) {
      ActivateCell(number);
    } else if (held) {
      *f.pressTarget = id;
      if (*f.pressShown != *f.pressTarget) {
        // The number counts on across pages and is padded to at least two digits: cell 7 of page 1
        // gives "07", the first cell of page 2 gives "21".
        std::snprintf(image, sizeof image, "%sobj_thum%02d_s_c.png", prefix_.c_str(), number);
        if (ThumbnailShown(number)) {
          LayerAt(GalleryLayer::Highlight)->LoadImage(image);
          MarkSeen(number);
        }
        ShowHighlightAt(cell.left, cell.top);
        *f.pressShown = *f.pressTarget;
        *f.hoverTarget = 0;
      }
    } else {
      *f.hoverTarget = id;
      if (*f.hoverShown != *f.hoverTarget) {
        std::snprintf(image, sizeof image, "%sobj_thum%02d_s_o.png", prefix_.c_str(), number);
        if (ThumbnailShown(number)) {
          LayerAt(GalleryLayer::Highlight)->LoadImage(image);
          MarkSeen(number);
        }
        ShowHighlightAt(cell.left, cell.top);
        *f.hoverShown = *f.hoverTarget;
        *f.pressTarget = 0;
        app.overSound.Play(0, 0);
      }
    }
    break;
  }
  if (!hit) ClearHighlight();
}
