/*
 * Steps one picture through a motion list, reaching its group and step counter in theApp through
 * the member pointers in setup_. Enter builds the group and starts entry 0, Interact starts the
 * next entry whenever the current motion has finished, and Leave deletes the group and selects
 * nextMode.
 */
#include "game/screens/notice_screen.h"

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "sound/stream_slot.h"

namespace {

KeyRecord* Keys(GameApplication& app) {
  return app.inputManager != nullptr ? app.inputManager->Record(0) : nullptr;
}

}  // namespace

bool NoticeScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  // The pointer is read after the phase, because Enter sets it and Leave clears it within the same
  // frame.
  if (LayerGroup* group = app.*setup_.layers) group->Update();
  return true;
}

void NoticeScreen::Enter() {
  GameApplication& app = theApp;
  LayerGroup* group = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  app.*setup_.layers = group;
  group->CreateLayer("lay_bg01", 800, 600);
  Layer* layer = group->layers[static_cast<size_t>(group->FindLayerByName("lay_bg01"))];
  layer->LoadImage(setup_.picture);
  // Entry 0 is started without a test for the end mark, so a list must hold at least one motion.
  StartLibraryMotion(app.motions, layer, setup_.motions[0]);
  app.screenPhase = ScreenPhase::Interact;
  app.*setup_.step = 0;
}

void NoticeScreen::Interact() {
  GameApplication& app = theApp;
  LayerGroup* group = app.*setup_.layers;
  if (group == nullptr) return;
  const KeyRecord* keys = Keys(app);
  const int enter = static_cast<int>(InputButton::Enter);
  const bool clicked = app.mouse.changed[0] && app.mouse.released[0];
  const bool enterReleased = keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter];
  // The skip is tested before IsFinished, so it also works in the middle of a fade.
  if (clicked || enterReleased) {
    app.screenPhase = ScreenPhase::Leave;
    return;
  }
  Layer* layer = group->layers[0];
  if (!layer->IsFinished()) return;
  int& step = app.*setup_.step;
  // With the logo's list, steps 0 to 2 are motions; at step 2 the next entry is kEndMark, so the
  // screen leaves.
  const int next = setup_.motions[step + 1];
  if (next < 0 || next >= kEndMark) {
    app.screenPhase = ScreenPhase::Leave;
    return;
  }
  ++step;
  StartLibraryMotion(app.motions, layer, next);
}

void NoticeScreen::Leave() {
  GameApplication& app = theApp;
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2})
    app.streams[slot].Stop();
  delete (app.*setup_.layers);
  app.*setup_.layers = nullptr;
  app.screenMode = setup_.nextMode;
  app.screenPhase = ScreenPhase::Enter;
}
