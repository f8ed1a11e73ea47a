/*
 * Runs the extras menu: three buttons that open once their ending is reached, and one that leads
 * back to the title. Enter builds the six layers, Interact waits out ten frames and then handles
 * one button per frame, and Leave deletes the layers and switches the mode. A choice is carried to
 * Leave in extrasReturnMode, while the script to play travels in app.save. One highlight layer
 * serves all the buttons, and the hover and press fields in theApp remember what it shows.
 */
#include "game/screens/extras_screen.h"

#include <cstdio>
#include <string>

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "sound/stream_slot.h"

// Indexed like the layers: the background, the four buttons, then the highlight, which starts on
// the first button's place and is moved by ShowHighlight.
const ExtrasScreen::Place ExtrasScreen::kPlaces[6] = {
    {0, 0, 800, 600}, {50, 60, 200, 490}, {300, 60, 200, 490}, {550, 60, 200, 490}, {599, 557, 193, 32}, {50, 60, 200, 490},
};

namespace {

constexpr int kSettleFrameCount = 10;
constexpr int kHighlightLayer = 5;

KeyRecord* Keys() { return theApp.inputManager != nullptr ? theApp.inputManager->Record(0) : nullptr; }

Layer* LayerAt(int index) { return theApp.extrasLayers->layers[static_cast<size_t>(index)]; }

std::string Base(int index) {
  switch (index) {
    case 1: return "data/if/if13btn_01";
    case 2: return "data/if/if13btn_02";
    case 3: return "data/if/if13btn_03";
    case 4: return "data/if/if13btn_totitle";
    default: return "if_temporary";
  }
}

// Both edges count, so the first button is hit from x = 50 to x = 250.
bool Hit(int w, int x, int y) {
  const ExtrasScreen::Place& p = ExtrasScreen::kPlaces[w];
  return p.x <= x && x <= p.x + p.width && p.y <= y && y <= p.y + p.height;
}

}  // namespace

// The flags hold ending numbers, not yes or no: a 2 in any entry unlocks extra 2.
bool ExtrasScreen::Unlocked(int extra) {
  for (int32_t ending : theApp.config.endingFlags)
    if (ending == extra) return true;
  return false;
}

bool ExtrasScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  // Tested after the phase, since Enter may just have made the group and Leave may just have
  // deleted it.
  if (app.extrasLayers != nullptr) app.extrasLayers->Update();
  return true;
}

void ExtrasScreen::Enter() {
  GameApplication& app = theApp;
  app.extrasLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys());
  std::string background = "data/if/if13bg_special";
  // The background's name spells out the endings: flags that begin 2, 0 add "_1_0".
  for (int32_t ending : app.config.endingFlags) background += ending >= 1 ? "_1" : "_0";
  background += ".png";
  static const char* const kNames[6] = {"lay_bg01", "lay_if01", "lay_if02", "lay_if03", "lay_if04", "lay_if05"};
  // The creation order matters, as LayerAt finds the highlight by its position, 5.
  for (int index = 0; index < 6; ++index) {
    const Place& p = kPlaces[index];
    Layer* layer = app.extrasLayers->CreateLayer(kNames[index], p.width, p.height);
    layer->LoadImage(index == 0 ? background : Base(index) + "_n.png");
    StartLibraryMotion(app.motions, layer, SystemMotion::Show0ms);
    layer->X = p.x;
    layer->Y = p.y;
    layer->hitWidth = p.width;
    layer->hitHeight = p.height;
  }
  app.screenPhase = ScreenPhase::Interact;
  app.extrasHoverTarget = app.extrasHoverShown = app.extrasPressTarget = app.extrasPressShown = 0;
  app.extrasSettleFrames = 0;
}

void ExtrasScreen::ShowHighlight(int button, const char* ending) {
  Layer* highlight = LayerAt(kHighlightLayer);
  highlight->LoadImage(Base(button) + ending);
  StartLibraryMotion(theApp.motions, highlight, SystemMotion::Show0ms);
  highlight->X = kPlaces[button].x;
  highlight->Y = kPlaces[button].y;
}

void ExtrasScreen::ClearHighlight() {
  GameApplication& app = theApp;
  StartLibraryMotion(app.motions, LayerAt(kHighlightLayer), SystemMotion::Hide0ms);
  app.extrasHoverTarget = app.extrasHoverShown = app.extrasPressTarget = app.extrasPressShown = 0;
}

void ExtrasScreen::Interact() {
  GameApplication& app = theApp;
  if (app.extrasLayers == nullptr) return;
  MouseState& mouse = app.mouse;
  // Mouse events of the first ten frames are thrown away, so a click left from the screen before
  // cannot press a button here.
  if (app.extrasSettleFrames < kSettleFrameCount) {
    mouse.moved = 0;
    for (auto& changed : mouse.changed) changed = 0;
    mouse.wheel = 0;
    ++app.extrasSettleFrames;
    return;
  }
  const KeyRecord* keys = Keys();
  bool rightClicked = false;
  if (mouse.changed[2] && mouse.released[2]) {
    // The point 600, 558 lies just inside the way-back button, which starts at 599, 557, so the
    // loop below finds it.
    mouse.x = 600;
    mouse.y = 558;
    rightClicked = true;
  }
  const int enter = static_cast<int>(InputButton::Enter);
  const bool activated = rightClicked || (mouse.changed[0] && mouse.released[0]) ||
                         (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);
  const bool held = mouse.down[0] || (keys != nullptr && keys->btnDown[enter]);

  for (int w = 1; w <= kBackButton; ++w) {
    if (!Hit(w, mouse.x, mouse.y)) continue;
    const bool open = w == kBackButton || Unlocked(w);
    // Button 2 becomes 102, while 0 stands for no button.
    const int id = w + 100;
    if (activated) {
      if (w == kBackButton) {
        app.clickSound.Play(0, 0);
        app.screenPhase = ScreenPhase::Leave;
        app.extrasReturnMode = ScreenMode::Title;
        // Needs the layers, which are still there because Leave has not run yet.
        ClearHighlight();
      } else if (open) {
        // Extra 2 resumes from data/scp/sceServ_02.txt; the resume flag and the replay state are
        // set along with it. A click on a locked extra does nothing.
        app.replayState = ReplayState::Running;
        app.replayFromExtras = 1;
        std::snprintf(app.save.resumeScript, sizeof app.save.resumeScript, "data/scp/sceServ_%02d.txt", w);
        app.extrasReturnMode = ScreenMode::Game;
        app.screenPhase = ScreenPhase::Leave;
        app.save.resumeFlag = 1;
        app.clickSound.Play(0, 0);
      }
    } else if (held) {
      app.extrasPressTarget = id;
      // The image is loaded once per press, and not at all for a locked extra.
      if (app.extrasPressShown != app.extrasPressTarget && open) {
        ShowHighlight(w, "_c.png");
        app.extrasPressShown = app.extrasPressTarget;
        app.extrasHoverTarget = 0;
      }
    } else {
      app.extrasHoverTarget = id;
      if (app.extrasHoverShown != app.extrasHoverTarget) {
        if (open) {
          ShowHighlight(w, "_o.png");
          app.extrasHoverShown = app.extrasHoverTarget;
          app.extrasPressTarget = 0;
          app.overSound.Play(0, 0);
        } else {
          // A locked extra takes away the highlight left by another button; no sound is played.
          ClearHighlight();
        }
      }
    }
    // The first button hit ends the search, so ClearHighlight below is reached only off all the
    // buttons.
    return;
  }
  ClearHighlight();
}

void ExtrasScreen::Leave() {
  GameApplication& app = theApp;
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) app.streams[slot].Stop();
  delete app.extrasLayers;
  app.extrasLayers = nullptr;
  // Title after the way-back button, Game after an extra.
  app.screenMode = app.extrasReturnMode;
  app.screenPhase = ScreenPhase::Enter;
}
