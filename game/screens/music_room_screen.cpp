/*
 * Plays music tracks picked from a layer group that Enter builds once per visit and Leave deletes.
 * Each frame, RunFrame polls the input, runs the phase and then updates the group. Interact turns
 * keys, right click and mouse into one pointer position and tests the buttons against it, so every
 * kind of input ends in the same Activate call. Hover and press looks go on one shared highlight
 * layer, while Activate changes the track button's own image. The state between frames lives in
 * theApp.
 */
#include "game/screens/music_room_screen.h"

#include <cstdio>
#include <string>

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kMusicFile = 2;  // the music's entry of streamFiles
constexpr int kLayerCount = 22;

KeyRecord* Keys() { return theApp.inputManager != nullptr ? theApp.inputManager->Record(0) : nullptr; }

Layer* LayerAt(int index) { return theApp.musicRoomLayers->layers[static_cast<size_t>(index)]; }

// The image name of a layer's button before its look ending.
std::string Base(int layer) {
  if (layer == MusicRoomScreen::kBackLayer) return "data/if/if10btn_totitle";
  if (layer == MusicRoomScreen::kHighlightLayer) return "if_temporary";
  char name[32];
  // File numbers run one behind the layers: layer 2 gives if10btn_01 and layer 20 gives
  // if10btn_19.
  std::snprintf(name, sizeof name, "data/if/if10btn_%02d", layer - 1);
  return name;
}

void PlaceAndShow(Layer* layer, int index, int width, int height) {
  StartLibraryMotion(theApp.motions, layer, SystemMotion::Show0ms);
  layer->X = MusicRoomScreen::ButtonX(index);
  layer->Y = MusicRoomScreen::ButtonY(index);
  layer->hitWidth = width;
  layer->hitHeight = height;
}

// Both edges count as inside, and visibility is not tested. A track button at x 105 with width 270
// takes x from 105 to 375.
bool Hit(const Layer* layer, int x, int y) {
  const int left = static_cast<int>(layer->X);
  const int top = static_cast<int>(layer->Y);
  return left <= x && x <= left + layer->hitWidth && top <= y && y <= top + layer->hitHeight;
}

}  // namespace

int MusicRoomScreen::ButtonX(int layer) {
  if (layer == kBackLayer) return 599;
  if (layer >= 2 && layer <= 11) return 105;
  if (layer >= 12 && layer <= 20) return 426;
  return 0;
}

int MusicRoomScreen::ButtonY(int layer) {
  if (layer == kBackLayer) return 557;
  // Ten tracks fill the left column and nine the right, so layer 11 lies at 78 + 47 * 9 = 501 and
  // layer 12 starts again at 78.
  if (layer >= 2 && layer <= 11) return 78 + 47 * (layer - 2);
  if (layer >= 12 && layer <= 20) return 78 + 47 * (layer - 12);
  return 0;
}

bool MusicRoomScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  if (app.musicRoomLayers != nullptr) app.musicRoomLayers->Update();
  return true;
}

void MusicRoomScreen::Enter() {
  GameApplication& app = theApp;
  if (app.musicRoomBuilt == 0) {
    app.musicRoomLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys());
    for (int index = 0; index < kLayerCount; ++index) {
      char name[32];
      int width = 270, height = 35;
      if (index == 0) {
        std::snprintf(name, sizeof name, "if_bg");
        width = 800;
        height = 600;
      } else if (index == kBackLayer) {
        std::snprintf(name, sizeof name, "if_title");
        width = 193;
        height = 32;
      } else if (index == kHighlightLayer) {
        std::snprintf(name, sizeof name, "if_temporary");
        // The highlight needs no hit area, because Interact tests only the layers from the back
        // button to the last track.
        width = height = 0;
      } else {
        std::snprintf(name, sizeof name, "if_bgm_btn_%02d", index - 1);
      }
      // LayerAt finds a layer by its position in the group, so the creation order must match the
      // layer numbers.
      Layer* layer = app.musicRoomLayers->CreateLayer(name, width, height);
      layer->LoadImage(index == 0 ? std::string("data/if/if10bg_bgm.png") : Base(index) + "_n.png");
      PlaceAndShow(layer, index, width, height);
    }
  }
  app.musicRoomBuilt = 1;
  app.screenPhase = ScreenPhase::Interact;
  app.musicHoverTarget = app.musicHoverShown = app.musicPressTarget = app.musicPressShown = 0;
  // A cursor of 1 is below the first track, so Interact leaves the pointer alone until a key or a
  // hover picks a track.
  app.musicCursor = 1;
}

// Lays the look named by the ending over a button. The position is copied from the button's layer,
// so the button must be placed first.
void MusicRoomScreen::ShowHighlight(int layer, const char* ending) {
  Layer* highlight = LayerAt(kHighlightLayer);
  highlight->LoadImage(Base(layer) + ending);
  StartLibraryMotion(theApp.motions, highlight, SystemMotion::Show0ms);
  highlight->X = LayerAt(layer)->X;
  highlight->Y = LayerAt(layer)->Y;
}

void MusicRoomScreen::Interact() {
  GameApplication& app = theApp;
  if (app.musicRoomLayers == nullptr) return;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys();
  const int up = static_cast<int>(InputDirection::Up);
  const int down = static_cast<int>(InputDirection::Down);
  const int last = kFirstTrackLayer + kTrackCount - 1;

  if (keys != nullptr && keys->dirTrig[up] && keys->dirDown[up]) {
    // The walk wraps: Up from layer 2 gives 1, which becomes 20, and Down from 20 gives 21, which
    // becomes 2. From 0, when nothing was under the pointer, either key starts at the first track.
    app.musicCursor = app.musicCursor == 0 ? kFirstTrackLayer : app.musicCursor - 1;
    if (app.musicCursor < kFirstTrackLayer) app.musicCursor = last;
  } else if (keys != nullptr && keys->dirTrig[down] && keys->dirDown[down]) {
    app.musicCursor = app.musicCursor == 0 ? kFirstTrackLayer : app.musicCursor + 1;
    if (app.musicCursor > last) app.musicCursor = kFirstTrackLayer;
  }
  // A moving mouse takes over from the keys. Otherwise the pointer is put one pixel inside the
  // cursor's button, so the hit test below serves the keyboard too.
  if (mouse.moved) {
    app.musicCursor = 1;
  } else if (app.musicCursor >= kFirstTrackLayer) {
    mouse.x = ButtonX(app.musicCursor) + 1;
    mouse.y = ButtonY(app.musicCursor) + 1;
  }

  bool rightClicked = false;
  // A right click becomes a click on the back button by moving the pointer onto it.
  if (mouse.changed[2] && mouse.released[2]) {
    mouse.x = ButtonX(kBackLayer) + 1;
    mouse.y = ButtonY(kBackLayer) + 1;
    rightClicked = true;
  }
  const int enter = static_cast<int>(InputButton::Enter);
  const bool activated = rightClicked || (mouse.changed[0] && mouse.released[0]) ||
                         (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);
  const bool held = mouse.down[0] || (keys != nullptr && keys->btnDown[enter]);

  for (int w = kBackLayer; w <= last; ++w) {
    if (!Hit(LayerAt(w), mouse.x, mouse.y)) continue;
    // Activation is tested before holding and hovering, and the first button hit ends the frame's
    // work.
    if (activated) {
      Activate(w);
    } else if (held) {
      app.musicPressTarget = w;
      if (app.musicPressShown != app.musicPressTarget) {
        ShowHighlight(w, "_c.png");
        app.musicPressShown = app.musicPressTarget;
        app.musicHoverTarget = 0;
      }
    } else {
      app.musicHoverTarget = w;
      // The image load and the sound happen only when the hovered button changes; without this
      // test they would repeat in every frame.
      if (app.musicHoverShown != w) {
        ShowHighlight(w, "_o.png");
        app.musicHoverShown = w;
        app.musicPressTarget = 0;
        app.overSound.Play(0, 0);
      }
      // The keyboard walk goes on from the button last hovered.
      app.musicCursor = w;
    }
    return;
  }
  // With nothing under the pointer the shown markers are cleared too, so coming back to the same
  // button draws its highlight and plays the sound again.
  StartLibraryMotion(app.motions, LayerAt(kHighlightLayer), SystemMotion::Hide0ms);
  app.musicCursor = 0;
  app.musicHoverTarget = app.musicHoverShown = app.musicPressTarget = app.musicPressShown = 0;
}

void MusicRoomScreen::Activate(int w) {
  GameApplication& app = theApp;
  StreamPlayer& music = app.streams[StreamSlot::Bgm];
  if (w == kBackLayer) {
    music.Stop();
    app.clickSound.Play(0, 0);
    app.screenPhase = ScreenPhase::Leave;
    return;
  }
  app.clickSound.Play(0, 0);
  Layer* button = LayerAt(w);
  // The pressed look goes on the button's own layer, so it stays when the shared highlight moves
  // elsewhere.
  button->LoadImage(Base(w) + "_c.png");
  PlaceAndShow(button, w, 270, 35);
  // Zero means that no track was chosen yet. Choosing the current track again skips this block,
  // which would otherwise hide the button just shown.
  if (app.musicTrackButton > 0 && app.musicTrackButton != w && app.musicTrackButton <= kFirstTrackLayer + kTrackCount - 1) {
    Layer* previous = LayerAt(app.musicTrackButton);
    previous->LoadImage("data/dmy/null.png");
    // The position and hit size are set again before hiding, so the undrawn button can still be
    // clicked.
    PlaceAndShow(previous, app.musicTrackButton, 270, 35);
    StartLibraryMotion(app.motions, previous, SystemMotion::Hide0ms);
  }
  app.musicTrackButton = w;
  char name[32];
  // Layer 2 plays BGM01.ogg and layer 20 plays BGM19.ogg.
  std::snprintf(name, sizeof name, "data/bgm/BGM%02d.ogg", w - 1);
  // The stream lets go of the old track before the shared file entry is loaded with the new one.
  // The extraction must come before Open, which is given the entry's file name.
  music.Stop();
  music.Release();
  DataFile& file = app.streamFiles[kMusicFile];
  file.Load(name);
  file.ExtractToDisk(true);
  // No loop flag of its own: the player keeps the whole-file loop the title set for its music.
  music.Open(&app.soundManager, file.name, SoundChannel::Bgm, 32, 10);
  music.Play(0, 0);
}

void MusicRoomScreen::Leave() {
  GameApplication& app = theApp;
  delete app.musicRoomLayers;
  // RunFrame looks at this pointer right after the phase, so it must be null once the group is
  // deleted.
  app.musicRoomLayers = nullptr;
  app.screenMode = ScreenMode::Title;
  app.screenPhase = ScreenPhase::Enter;
  app.musicRoomBuilt = 0;
}
