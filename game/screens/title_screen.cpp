/*
 * Runs the title menu as a small state machine over theApp. Enter builds the layers in its first
 * frame, waits in later frames until their motions finish, then starts the music and turns
 * interactive. Interact merges keyboard and mouse into one pointer position, from which the looks,
 * hover counts and clicks of the buttons follow. A click that opens a screen stores titleNextMode
 * and requests Leave, which frees the layers and switches.
 */
#include "game/screens/title_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/screens/screen_table.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

const int TitleScreen::kButtonTop[TitleButton::Count] = {275, 314, 352, 391, 429, 467, 506, 545};

namespace {

// The word of each button in its layer pictures, and the screen its click opens (-1: none).
struct ButtonInfo {
  const char* word;
  int screen;
};
const ButtonInfo kButtons[TitleButton::Count] = {
    {"hazime", ScreenMode::Game},       {"tuzuki", ScreenMode::Load},
    {"cg", ScreenMode::CgGallery},      {"scene", ScreenMode::SceneGallery},
    {"bgm", ScreenMode::MusicRoom},     {"config", ScreenMode::Config},
    {"omake", ScreenMode::Extras},      {"end", -1},
};
const char kLookEndings[3] = {'n', 'o', 'c'};

constexpr char kTitleMusic[] = "data/bgm/bgm08.ogg";
constexpr int kMusicFile = 2;  // the music's entry of streamFiles
// A button's hover count stops here: the hover sound plays when it is 1.
constexpr int kHoverCountLimit = 2;

// Null until the input manager exists, so callers test the result before reading keys.
KeyRecord* Keys(GameApplication& app) {
  return app.inputManager != nullptr ? app.inputManager->Record(0) : nullptr;
}

Layer* LayerAt(GameApplication& app, int index) {
  return app.titleLayers->layers[static_cast<size_t>(index)];
}

// Both edges count, so button 0 covers y from 275 to 307. The next top is 314, and no two buttons
// can contain the pointer at once.
bool Inside(const MouseState& mouse, int button) {
  const int top = TitleScreen::kButtonTop[button];
  return TitleScreen::kButtonX <= mouse.x && mouse.x <= TitleScreen::kButtonX + TitleScreen::kButtonWidth &&
         top <= mouse.y && mouse.y <= top + TitleScreen::kButtonHeight;
}

}  // namespace

bool TitleScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  // The input is read before the phase runs, so that Interact decides on this frame's keys.
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  for (int count : app.titleHoverFrames)
    if (count == 1) app.overSound.Play(0, 0);
  if (app.titleLayers != nullptr) app.titleLayers->Update();
  return true;
}

void TitleScreen::Build() {
  GameApplication& app = theApp;
  app.titleLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  Layer* background = app.titleLayers->CreateLayer("lay_bg01", 800, 600);
  background->LoadImage("data/if/if03bg_title.png");
  StartLibraryMotion(app.motions, background, SystemMotion::Fadein250ms);
  background->X = 0;
  background->Y = 0;
  // The creation order matters, since ShowLook finds layers by index. For button 3 and look 1 the
  // layer is named lay_if04o, loads if03btn_scene_o.png and has index 3 * 3 + 1 + 1 = 11.
  for (int b = 0; b < TitleButton::Count; ++b) {
    for (int look = 0; look < 3; ++look) {
      char name[16];
      std::snprintf(name, sizeof name, "lay_if%02d%c", b + 1, kLookEndings[look]);
      Layer* layer = app.titleLayers->CreateLayer(name, kButtonWidth, kButtonHeight);
      layer->LoadImage(std::string("data/if/if03btn_") + kButtons[b].word + "_" +
                       kLookEndings[look] + ".png");
      // Only the normal look fades in; the other two start hidden at the same place and wait for
      // ShowLook.
      StartLibraryMotion(app.motions, layer,
                         look == 0 ? SystemMotion::Fadein250ms : SystemMotion::Hide0ms);
      layer->X = kButtonX;
      layer->Y = kButtonTop[b];
    }
  }
  // Tells Enter in the next frame to wait for the fade instead of building the layers again.
  app.titleBuilt = 1;
  std::fill(std::begin(app.titleHoverFrames), std::end(app.titleHoverFrames), 0);
}

void TitleScreen::StartMusic() {
  GameApplication& app = theApp;
  DataFile& file = app.streamFiles[kMusicFile];
  file.Load(kTitleMusic);
  if (file.ExtractToDisk(true) != 0) return;  // no music file: the title stays silent
  StreamPlayer& music = app.streams[StreamSlot::Bgm];
  music.Open(&app.soundManager, file.name, SoundChannel::Bgm, 32, 10);
  // The loop is set before the play, so that a file shorter than the ring loops as well.
  music.SetLoop(1);
  music.Play(0, 0);
}

void TitleScreen::Enter() {
  GameApplication& app = theApp;
  // Whatever way a replay was left, the next game starts as a game of its own.
  app.replayState = ReplayState::None;
  app.sceneGalleryReturnMode = ScreenMode::Title;
  app.extrasReturnMode = ScreenMode::Title;
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2})
    app.streams[slot].Stop();
  // Either sign of a missing build is enough to start one; after it, the following frames take the
  // other branch.
  if (app.titleBuilt == 0 || app.titleLayers == nullptr) {
    Build();
  } else {
    bool finished = true;
    // One unfinished layer keeps the screen in the Enter phase, so no button reacts before the
    // fade is over.
    for (Layer* layer : app.titleLayers->layers) finished = finished && layer->IsFinished();
    if (finished) {
      app.screenPhase = ScreenPhase::Interact;
      // Cleared so that the next visit to the title builds its layers anew.
      app.titleBuilt = 0;
      app.titleCursor = -1;
      StartMusic();
    }
  }
  app.WriteConfig();
}

// Starts a motion on all three layers of the button, so the look shown before is hidden in the
// same call. Button 2 owns layers 7, 8 and 9; look 1 shows layer 8 and hides the others.
void TitleScreen::ShowLook(int button, int look) {
  GameApplication& app = theApp;
  for (int k = 0; k < 3; ++k) {
    Layer* layer = LayerAt(app, 3 * button + 1 + k);
    StartLibraryMotion(app.motions, layer, k == look ? SystemMotion::Show0ms : SystemMotion::Hide0ms);
    layer->X = kButtonX;
    layer->Y = kButtonTop[button];
  }
}

// The target and the return modes are stored before the Leave phase is requested, because Leave
// copies titleNextMode into screenMode. A false result makes Interact treat the button as merely
// hovered.
bool TitleScreen::Click(int button) {
  GameApplication& app = theApp;
  const int screen = kButtons[button].screen;
  switch (button) {
    case TitleButton::End:
      // The phase is left alone here, so the title stays live while the exit request is handled.
      app.exitRequest = 2;
      return true;
    case TitleButton::NewGame:
    case TitleButton::Continue:
    case TitleButton::Config:
      break;
    default:
      // The galleries, the music room and the extras open only once their screens exist.
      if (app.screenTable == nullptr || app.screenTable->Find(screen) == nullptr) return false;
      break;
  }
  // A remembered page outside 0 to 10 is ignored and savePage keeps its value.
  if (button == TitleButton::Continue) {
    // A press and release within one frame is a click too: the page is set here as well.
    if (app.config.lastSavePage >= 0 && app.config.lastSavePage <= 10)
      app.savePage = app.config.lastSavePage;
    app.saveLoadReturnMode = ScreenMode::Title;
  }
  if (button == TitleButton::Config) app.configReturnMode = ScreenMode::Title;
  app.titleNextMode = screen;
  app.screenPhase = ScreenPhase::Leave;
  return true;
}

void TitleScreen::Interact() {
  GameApplication& app = theApp;
  if (app.titleLayers == nullptr) return;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys(app);
  app.replayState = ReplayState::None;
  app.replayFromExtras = 0;

  // Keyboard choice: Up and Down walk the buttons top to bottom, round the ends.
  if (keys != nullptr) {
    const int up = static_cast<int>(InputDirection::Up);
    const int down = static_cast<int>(InputDirection::Down);
    if (keys->dirTrig[up] && keys->dirDown[up]) {
      // Adding Count - 1 steps back without a negative remainder: from 0 it gives 7 % 8 = 7. With
      // no choice yet (-1), Up and Down both select button 0.
      app.titleCursor = app.titleCursor < 0 ? 0 : (app.titleCursor + TitleButton::Count - 1) % TitleButton::Count;
    } else if (keys->dirTrig[down] && keys->dirDown[down]) {
      app.titleCursor = app.titleCursor < 0 ? 0 : (app.titleCursor + 1) % TitleButton::Count;
    }
  }
  // The pointer: a moved mouse cancels the keyboard choice; a choice rests the pointer on it.
  if (mouse.moved) {
    app.titleCursor = -1;
  } else if (app.titleCursor >= 0 && app.titleCursor < TitleButton::Count) {
    // One pixel inside the button's corner is enough for Inside to accept it, so the keyboard
    // choice goes through the same hover and click code as the mouse.
    mouse.x = kButtonX + 1;
    mouse.y = kButtonTop[app.titleCursor] + 1;
  }

  const int enter = static_cast<int>(InputButton::Enter);
  const bool held = mouse.down[0] || (keys != nullptr && keys->btnDown[enter]);
  // A click needs the change to released in this frame; a button that is simply up does not count.
  const bool released = (mouse.changed[0] && mouse.released[0]) ||
                        (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);
  for (int b = 0; b < TitleButton::Count; ++b) {
    // Entry b + 1 belongs to button b; entry 0 belongs to none of them.
    int& hover = app.titleHoverFrames[b + 1];
    if (!Inside(mouse, b)) {
      ShowLook(b, 0);
      hover = 0;
      continue;
    }
    // Holding is tested before releasing, so a button acts when it is let go, and only if the
    // pointer is still inside it then.
    if (held) {
      ShowLook(b, 2);
      if (b == TitleButton::Continue && app.config.lastSavePage >= 0 && app.config.lastSavePage <= 10)
        app.savePage = app.config.lastSavePage;
      continue;
    }
    if (released && Click(b)) {
      hover = 0;
      app.clickSound.Play(0, 0);
      break;  // a click ends the buttons' turn for this frame
    }
    ShowLook(b, 1);
    for (int i = 0; i < 16; ++i)
      if (i != b + 1) app.titleHoverFrames[i] = 0;
    // Successive hovered frames count 1, 2, 2, so RunFrame's test for 1 picks out the first of
    // them.
    hover = std::min(hover + 1, kHoverCountLimit);
  }
}

void TitleScreen::Leave() {
  GameApplication& app = theApp;
  for (int slot : {StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) app.streams[slot].Stop();
  std::memset(app.backlogText, 0, sizeof app.backlogText);
  std::memset(app.backlogVoice, 0, sizeof app.backlogVoice);
  std::memset(app.backlogUsed, 0, sizeof app.backlogUsed);
  if (app.backlogRing != nullptr) app.backlogRing->Reset();
  app.WriteConfig();
  delete app.titleLayers;
  // RunFrame tests this pointer after the phase, so it must be null by then or the deleted group
  // would be updated.
  app.titleLayers = nullptr;
  app.screenMode = app.titleNextMode;
  app.screenPhase = ScreenPhase::Enter;
}
