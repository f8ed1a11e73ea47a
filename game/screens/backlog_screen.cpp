/*
 * Shows three entries of the message ring at a time, with buttons to page through them and voices
 * to replay. Enter builds the sprites and finds the newest and oldest entries, Interact turns
 * mouse, wheel and key input into calls of Action, and Leave deletes the layers and returns to the
 * game. The cursor's current value is the ring entry in the bottom slot, and the paging arithmetic
 * starts from it. DrawSlot records which entry a slot shows and whether it has a voice, for
 * Interact and ReplayVoice to use.
 */
#include "game/screens/backlog_screen.h"

#include <cstdio>
#include <string>

#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/text_sprite_layer.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

struct SpriteInfo {
  const char* name;
  const char* image;  // a file, or a button's stem
  int x, y, width, height;
};

// The row order is the layer order: Enter creates layer i from row i, and SpriteAt finds it by the
// same index.
const SpriteInfo kSprites[BacklogScreen::Count] = {
    {"lay_bg01", "data/if/if12bg_log.png", 0, 0, 800, 600},
    {"lay_overobj", "data/if/if12obj_over.png", 15, 35, 740, 133},
    {"lay_voiceobj1", "data/if/if12obj_voice.png", 10, 3, 99, 28},
    {"lay_voiceobj2", "data/if/if12obj_voice.png", 10, 183, 99, 28},
    {"lay_voiceobj3", "data/if/if12obj_voice.png", 10, 363, 99, 28},
    {"lay_back", "data/if/if12btn_togame", 599, 557, 193, 32},
    {"lay_top", "data/if/if12btn_06", 766, 115, 26, 60},
    {"lay_prev", "data/if/if12btn_05", 766, 177, 26, 60},
    {"lay_up", "data/if/if12btn_04", 766, 239, 26, 60},
    {"lay_down", "data/if/if12btn_03", 766, 301, 26, 60},
    {"lay_next", "data/if/if12btn_02", 766, 363, 26, 60},
    {"lay_last", "data/if/if12btn_01", 766, 425, 26, 60},
    {"lay_btntemp", "data/if/if12btn_togame", 599, 557, 193, 60},
};
const char* const kTextNames[3] = {"lay_log01", "lay_log02", "lay_log03"};
constexpr int kTextY[3] = {43, 223, 403};
constexpr int kVoiceFile = 1;  // the replay's entry of streamFiles

constexpr int kNone = -1;

// An entry of the ring from any arithmetic on entries: always 0 to 99.
int Wrap(int entry) {
  // The remainder of a negative number is negative or zero in C++, so the size is added and the
  // remainder taken again: -1 gives 99 and 101 gives 1.
  return ((entry % BacklogScreen::kRingSize) + BacklogScreen::kRingSize) % BacklogScreen::kRingSize;
}

// Valid only between Enter and Leave, while backlogLayers exists.
Layer* SpriteAt(int index) { return theApp.backlogLayers->layers[static_cast<size_t>(index)]; }

void Show(Layer* layer, bool shown) {
  StartLibraryMotion(theApp.motions, layer, shown ? SystemMotion::Show0ms : SystemMotion::Hide0ms);
}

// One overlay sprite serves all the buttons: it loads the button's stem with the look letter, such
// as "_o.png", and is moved over the button.
void ShowLook(int b, char look, int x, int y) {
  Layer* overlay = SpriteAt(BacklogScreen::Overlay);
  overlay->LoadImage(std::string(kSprites[b].image) + "_" + look + ".png");
  Show(overlay, true);
  overlay->X = x;
  overlay->Y = y;
}

KeyRecord* Keys() { return theApp.inputManager != nullptr ? theApp.inputManager->Record(0) : nullptr; }

}  // namespace

bool BacklogScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  // Tested after the phase has run, because Leave deletes both groups and sets them to null.
  if (app.backlogLayers != nullptr) app.backlogLayers->Update();
  if (app.backlogTextLayers != nullptr) app.backlogTextLayers->Update();
  return true;
}

void BacklogScreen::DrawSlot(int slot, int entry) {
  GameApplication& app = theApp;
  slotEntry_[slot] = entry;
  auto* text = static_cast<TextSpriteLayer*>(app.backlogTextLayers->layers[static_cast<size_t>(slot)]);
  bool voice = false;
  // A negative entry is an empty slot: its text is blanked and its voice icon hidden.
  if (entry >= 0) {
    app.backlogText[entry][sizeof app.backlogText[entry] - 1] = '\0';
    app.backlogVoice[entry][sizeof app.backlogVoice[entry] - 1] = '\0';
    text->DrawText(app.backlogText[entry], app.messageFont, 740, 133, 0xFFFFFFFF);
    voice = app.backlogVoice[entry][0] != '\0';
  } else {
    text->DrawText("", app.messageFont, 740, 133, 0xFFFFFFFF);
  }
  app.backlogSlotVoice[slot] = voice ? 1 : 0;
  if (app.backlogLayers != nullptr) Show(SpriteAt(VoiceIcon + slot), voice);
}

void BacklogScreen::Enter() {
  GameApplication& app = theApp;
  if (app.save.voicePlaying == 1) app.streams[StreamSlot::Voice].Stop();

  KeyRecord* keys = Keys();
  app.backlogLayers = new LayerGroup(app.device, 800, 600, &app.mouse, keys);
  app.backlogTextLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
  for (int i = 0; i < 3; ++i) {
    TextSpriteLayer* text = app.backlogTextLayers->CreateTextSprite(kTextNames[i], 740, 133);
    Show(text, true);
    text->X = 23;
    text->Y = kTextY[i];
  }
  for (int i = 0; i < Count; ++i) {
    Layer* layer = app.backlogLayers->CreateLayer(kSprites[i].name, kSprites[i].width, kSprites[i].height);
    // Sprites before Back name a whole image file; from Back on the name is a stem that needs a
    // look suffix.
    if (i < Back) {
      layer->LoadImage(kSprites[i].image);
    } else {
      layer->LoadImage(std::string(kSprites[i].image) + "_n.png");
    }
    Show(layer, i == Background || (i >= Back && i < Overlay));
    layer->X = kSprites[i].x;
    layer->Y = kSprites[i].y;
    layer->hitWidth = kSprites[i].width;
    layer->hitHeight = kSprites[i].height;
  }
  // The sprites have to exist by now, because DrawSlot also shows or hides the slot's voice icon.
  for (int i = 0; i < 3; ++i) DrawSlot(i, app.backlogRing->HistoryAt(i));

  app.backlogBuilt = 1;
  app.screenPhase = ScreenPhase::Interact;
  app.backlogHoverShown = 0;
  app.backlogPressShown = 0;
  app.backlogEntryShown = kNone;

  // When this is -1 there is nothing to page through, and Action answers only Back and Next.
  const int newest = app.backlogRing->HistoryAt(2);
  delete app.backlogCursor;
  // A history capacity of 0 makes Push store nothing, so this cursor only steps and wraps.
  app.backlogCursor = new IndexCycler(kRingSize, 0, newest, 0);
  app.backlogBottom = newest;
  app.backlogNewest = newest;
  // While the last entry is unused the ring has not wrapped and entry 0 is the oldest. After that
  // the oldest follows the newest: 42 for a newest of 41, 0 for 99.
  app.backlogOldest = app.backlogUsed[kRingSize - 1] == 0 ? 0 : Wrap(newest + 1);
  app.backlogVoicePlaying = 0;
}

// Takes a first entry outside 0 to 99 as well: 98 shows 98, 99 and 0 and puts the cursor on 0.
void BacklogScreen::ShowPage(int first) {
  for (int i = 0; i < 3; ++i) DrawSlot(i, Wrap(first + i));
  theApp.backlogCursor->Set(Wrap(first + 2));
}

void BacklogScreen::Action(int b) {
  GameApplication& app = theApp;
  const int n = app.backlogNewest;
  if (b == Back) {
    app.clickSound.Play(0, 0);
    app.screenPhase = ScreenPhase::Leave;
    return;
  }
  const int bottom = app.backlogCursor->current;
  const int o = app.backlogOldest;
  if (b == Next) {
    // With fewer than three newer entries left, Next closes the backlog instead of paging. For a
    // newest entry of 10, a bottom of 8 leaves, while 7 shows 8 to 10.
    if (n == bottom || n == Wrap(bottom + 1) || n == Wrap(bottom + 2) || n == kNone) {
      app.clickSound.Play(0, 0);
      app.screenPhase = ScreenPhase::Leave;
      if (n != kNone) ShowPage(n - 2);
    } else {
      ShowPage(bottom + 1);
      app.clickSound.Play(0, 0);
    }
    app.backlogBottom = app.backlogCursor->current;
    return;
  }
  if (n == kNone) return;
  switch (b) {
    case Top:
      // The top slot shows the entry two before the bottom one; if that is the oldest, the button
      // does nothing and makes no sound.
      if (Wrap(bottom - 2) == o) return;
      ShowPage(o);
      break;
    case Prev:
      // Stops at the oldest entry when a full page back would pass it. With oldest 0 and bottom 3,
      // bottom - 5 would wrap to 98, so the page from 0 is shown.
      if (o == Wrap(bottom - 2) || o == Wrap(bottom - 3) || o == Wrap(bottom - 4)) {
        ShowPage(o);
      } else {
        ShowPage(bottom - 5);
      }
      break;
    case Up:
      if (Wrap(bottom - 2) == o) return;
      // Drawn from the old bottom before the cursor steps: a bottom of 7 shows 4, 5 and 6, and
      // Prev then moves the cursor to 6.
      for (int i = 0; i < 3; ++i) DrawSlot(i, Wrap(bottom - 3 + i));
      app.backlogCursor->Prev();
      break;
    case Down:
      if (bottom == n) return;
      // A bottom of 7 shows 6, 7 and 8, and the cursor follows to 8.
      for (int i = 0; i < 3; ++i) DrawSlot(i, Wrap(bottom - 1 + i));
      app.backlogCursor->Next();
      break;
    case Last:
      if (bottom == n) return;
      ShowPage(n - 2);
      break;
    default:
      return;
  }
  app.clickSound.Play(0, 0);
  app.backlogBottom = app.backlogCursor->current;
}

// Key, wheel and button 2 input is turned into a click by moving the stored mouse position onto
// the matching button, so that one hit test below serves every kind of input.
void BacklogScreen::Interact() {
  GameApplication& app = theApp;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys();
  bool click = false;

  auto pointAt = [&](int b) {
    mouse.x = static_cast<int>(SpriteAt(b)->X + 1);
    mouse.y = static_cast<int>(SpriteAt(b)->Y + 1);
  };
  if (mouse.changed[2] && mouse.released[2]) {
    pointAt(Back);
    app.backlogHoverShown = Back;
    click = true;
  }
  if (mouse.wheel != 0) {
    const int b = mouse.wheel > 0 ? Prev : Next;
    pointAt(b);
    mouse.released[0] = 0;
    if (app.backlogPressShown != b) {
      ShowLook(b, 'c', mouse.x, mouse.y);
      app.backlogPressShown = b;
    }
    // Wheel input wins over the direction keys in the same frame.
    click = true;
  } else if (keys != nullptr) {
    const int up = static_cast<int>(InputDirection::Up);
    const int down = static_cast<int>(InputDirection::Down);
    if (keys->dirTrig[up] && keys->dirDown[up]) {
      pointAt(Up);
      click = true;
    } else if (keys->dirTrig[down] && keys->dirDown[down]) {
      pointAt(Down);
      click = true;
    }
  }

  const int enter = static_cast<int>(InputButton::Enter);
  // Button 0 and Enter act when released, whereas the direction keys above act when pressed.
  const bool clicked = (mouse.changed[0] && mouse.released[0]) ||
                       (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);
  const bool held = mouse.down[0] || (keys != nullptr && keys->btnDown[enter]);

  bool anyHit = false;
  // The first button under the pointer takes the input, and a click goes before a held press,
  // which goes before hovering.
  for (int b = Back; b <= Last; ++b) {
    const Layer* layer = SpriteAt(b);
    const int x = static_cast<int>(layer->X);
    const int y = static_cast<int>(layer->Y);
    if (!(x <= mouse.x && mouse.x <= x + layer->hitWidth && y <= mouse.y && mouse.y <= y + layer->hitHeight))
      continue;
    if (clicked || click) {
      anyHit = true;
      Action(b);
    } else if (held) {
      anyHit = true;
      if (app.backlogPressShown != b) {
        ShowLook(b, 'c', x, y);
        app.backlogPressShown = b;
      }
    } else if (x + 1 < mouse.x && mouse.x < x + layer->hitWidth + 1 && y + 1 < mouse.y &&
               mouse.y < y + layer->hitHeight + 1) {
      anyHit = true;
      if (app.backlogHoverShown != b) {
        ShowLook(b, 'o', x, y);
        app.backlogHoverShown = b;
        app.overSound.Play(0, 0);
      }
    }
    break;
  }
  if (!anyHit) {
    Show(SpriteAt(Overlay), false);
    // 0 can stand for no button because the loop starts at Back; clearing both makes the next
    // hover or press load its look again.
    app.backlogHoverShown = 0;
    app.backlogPressShown = 0;
  }
  if (app.backlogLayers == nullptr) return;

  for (int i = 0; i < 3; ++i) {
    if (app.backlogSlotVoice[i] != 1) continue;
    // The rows start at 35, 215 and 395, and the tested area has the highlight's size of 740 by
    // 133.
    const int top = 35 + 180 * i;
    if (!(15 <= mouse.x && mouse.x <= 755 && top <= mouse.y && mouse.y <= top + 133)) continue;
    if (clicked) {
      ReplayVoice(i);
    } else if (!held && app.backlogEntryShown != i) {
      // The highlight moves and the sound plays only when the pointer reaches another row, not on
      // every frame spent there.
      Layer* highlight = SpriteAt(Highlight);
      Show(highlight, true);
      highlight->X = 15;
      highlight->Y = top;
      app.backlogEntryShown = i;
      app.overSound.Play(0, 0);
    }
    // Leaving here keeps the highlight while the pointer stays on a voiced row.
    return;
  }
  Show(SpriteAt(Highlight), false);
  // Slot 0 is a real row, so no row has to be -1 here.
  app.backlogEntryShown = kNone;
}

// The voice of the entry the slot shows, played once; an entry without a voice plays nothing.
void BacklogScreen::ReplayVoice(int slot) {
  GameApplication& app = theApp;
  StreamPlayer& player = app.streams[StreamSlot::BacklogVoice];
  // An earlier replay ends even if the new one then fails to extract or open.
  player.Stop();
  player.Release();
  const int entry = slotEntry_[slot];
  if (entry < 0 || app.backlogVoice[entry][0] == '\0') return;
  DataFile& file = app.streamFiles[kVoiceFile];
  file.Load(app.backlogVoice[entry]);
  if (file.ExtractToDisk(true) != 0) return;
  if (!player.Open(&app.soundManager, file.name, SoundChannel::Voice, 1, 35)) return;
  player.Play(0, 0);
  player.SetLoop(0);
  // Set only once playback has been started; Leave uses it to stop the stream.
  app.backlogVoicePlaying = 1;
}

void BacklogScreen::Leave() {
  GameApplication& app = theApp;
  delete app.backlogLayers;
  app.backlogLayers = nullptr;
  delete app.backlogTextLayers;
  app.backlogTextLayers = nullptr;
  delete app.backlogCursor;
  app.backlogCursor = nullptr;
  if (app.backlogVoicePlaying == 1) app.streams[StreamSlot::BacklogVoice].Stop();
  app.backlogVoicePlaying = 0;
  app.screenMode = ScreenMode::Game;
  // The game resumes in its live phase, not in Enter, which would build its screen again.
  app.screenPhase = ScreenPhase::Interact;
  app.backlogBuilt = 0;
  // Slots must not keep pointing at ring entries after their layers are gone.
  for (int& entry : slotEntry_) entry = kNone;
}
