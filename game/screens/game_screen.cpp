/*
 * Runs the game scene: it builds the scene's layers and button bar, starts the script for a new
 * game, a resumed one or a replay, and steps the scripts each frame. Interact treats input in
 * order, first the window toggle, then shortcuts, bar, indicators and scripts, and a click spent
 * early is cleared from the shared mouse state so later steps do not take it too. Opening the
 * save, load, settings or backlog screen changes just the mode and phase, so the scene stays in
 * memory. Leave is where this class deletes it and picks the next screen.
 */
#include "game/screens/game_screen.h"

#include <cmath>
#include <cstring>

#include "framework/application.h"
#include "framework/input_manager.h"
#include "game/game_application.h"
#include "game/replay_state.h"
#include "game/screen_mode.h"
#include "game/skip_state.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/layer_kind.h"
#include "graphics/motion_library.h"
#include "graphics/text_layer.h"
#include "script/script_object.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

// The mouse buttons of MouseState.
constexpr int kLeft = 0;
constexpr int kRight = 2;
// The voice file entry of streamFiles, and the size from which a voice streams in segments.
constexpr int kVoiceFile = 0;
constexpr int kLongVoiceBytes = 30000;
constexpr char kEmptyImage[] = "data/dmy/null.png";
constexpr char kConfirmCaption[] = "確認";

KeyRecord* Keys(GameApplication& app) {
  return app.inputManager != nullptr ? app.inputManager->Record(0) : nullptr;
}

Layer* Sprite(int index) {
  LayerGroup* bar = theApp.systemButtons;
  if (bar == nullptr || index < 0 || static_cast<size_t>(index) >= bar->layers.size()) return nullptr;
  return bar->layers[static_cast<size_t>(index)];
}

void StartSystemMotion(Layer* layer, int motion) {
  if (layer != nullptr) StartLibraryMotion(theApp.motions, layer, motion);
}

// The trigger flag marks a change and the up flag the state after it, so both together hold for
// the release itself. Held leaves the trigger out and stays true while the key is down.
bool Released(const KeyRecord* keys, InputButton button) {
  const int b = static_cast<int>(button);
  return keys != nullptr && keys->btnTrig[b] && keys->btnUp[b];
}
bool Pressed(const KeyRecord* keys, InputButton button) {
  const int b = static_cast<int>(button);
  return keys != nullptr && keys->btnTrig[b] && keys->btnDown[b];
}
bool Held(const KeyRecord* keys, InputButton button) {
  return keys != nullptr && keys->btnDown[static_cast<int>(button)];
}

// Skip and auto stop; the indicator step of the same frame turns Stopping into Off.
void StopSkipAndAuto() {
  // Stopping is used and not Off because Indicators acts on Stopping: that is where the lit
  // picture is removed. With Off set directly the button would go on looking lit.
  theApp.skipState = SkipState::Stopping;
  theApp.autoState = SkipState::Stopping;
}

// The first button (Save to Window) whose hit rectangle, edges included, holds the pointer; 0
// when none does.
int ButtonUnderPointer() {
  for (int b = BarSprite::Save; b <= BarSprite::Window; ++b) {
    const Layer* sprite = Sprite(b);
    if (sprite == nullptr) continue;
    const int x = static_cast<int>(sprite->X);
    const int y = static_cast<int>(sprite->Y);
    if (x <= theApp.mouse.x && theApp.mouse.x <= x + sprite->hitWidth && y <= theApp.mouse.y &&
        theApp.mouse.y <= y + sprite->hitHeight)
      return b;
  }
  return 0;
}

// No skip or auto indicator lit and no message mode: the bar as a scene starts it.
void ClearBarState(GameApplication& app) {
  app.skipIconShown = 0;
  app.autoIconShown = 0;
  app.messageActive = 0;
}

}  // namespace

bool GameScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  endFrame_ = false;
  Screen::RunFrame(phase);
  // Set when a replay was left through the bar: neither group is updated in that frame, and the
  // caller learns of it by the false.
  if (endFrame_) return false;
  if (app.gameLayers != nullptr) app.gameLayers->Update();
  if (app.systemButtons != nullptr) app.systemButtons->Update();
  return true;
}

// The new script joins scriptObjects, which owns it until StepScripts or Leave deletes it. With
// ScriptEndAction::Keep a finished script stays in the list without being stepped. The state is
// set to Running here, since StepScripts passes over a script that is neither running nor waiting
// for a child.
ScriptObject* GameScreen::StartScript(const char* path) {
  GameApplication& app = theApp;
  auto* script = new ScriptObject(app.hwnd, path, path, ScriptEndAction::Keep, app.gameLayers, 0,
                                  &app.mouse, Keys(app), app.variables, app.motions);
  script->state = ScriptState::Running;
  app.scriptObjects.push_back(script);
  return script;
}

void GameScreen::RunSetupScript(const char* path) {
  GameApplication& app = theApp;
  ScriptObject* script = StartScript(path);
  script->RunCommands();
  // Taken out of the list before it is deleted, or StepScripts would later meet a dangling
  // pointer. Erasing by value works wherever in the list the script stands.
  std::erase(app.scriptObjects, script);
  DeleteScriptObject(script);
}

void GameScreen::Enter() {
  GameApplication& app = theApp;
  const bool replay = app.replayState == ReplayState::Running;
  const bool resumed = app.save.resumeFlag == 1 && !replay;

  app.gameLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  app.systemButtons = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  // Ids remembered from an earlier scene name layers and motions of a group that is gone.
  app.messageLayerId = -1;
  app.messageMotionId = -1;

  for (int b = 0; b < BarSprite::Count; ++b) {
    const BarSpriteInfo& info = kBarSprites[b];
    bases_[b] = info.imageBase;
    Layer* sprite = app.systemButtons->CreateLayer(info.layerName, info.width, info.height);
    sprite->LoadImage(bases_[b] + (b == BarSprite::ClickIcon ? ".png" : "_n.png"));
    // The bar is drawn only in message mode, whose command shows the buttons Save to Voice; the
    // window button has no other place to be shown first, so it starts shown.
    StartLibraryMotion(app.motions, sprite,
                       b == BarSprite::Window ? SystemMotion::Show0ms : SystemMotion::Hide0ms);
    sprite->X = info.x;
    sprite->Y = info.y;
    sprite->hitWidth = info.width;
    sprite->hitHeight = info.height;
  }
  if (replay) {
    // In a replay the Save button is the way back, as Click treats it. Changing its base as well
    // makes ShowOverlay load the matching hover and pressed pictures.
    bases_[BarSprite::Save] = kReplayBackBase;
    Sprite(BarSprite::Save)->LoadImage(bases_[BarSprite::Save] + "_n.png");
    Sprite(BarSprite::Load)->LoadImage(kReplayLoadImage);
  }

  // The bar is new: no indicator is lit on it, and message mode waits for the scripts.
  ClearBarState(app);

  if (!resumed && !replay) {
    // A new game owes nothing to the game played before it.
    std::memset(&app.save, 0, sizeof app.save);
    StartScript(kNewGameScript);
  } else {
    if (replay) {
      app.save.choicePending = 0;
      std::memset(app.save.routeFlags, 0, sizeof app.save.routeFlags);
    }
    // The resume reads the saved message's MsgDraw line again; a script saved before its first
    // message starts at its top.
    const int kept = app.save.savedLineCount > 0 ? app.save.savedLineCount - 1 : 0;
    // The flag is down while the setup scripts run and goes up again, except in a replay, just
    // before the saved script starts. The line count is written back at the same point, so nothing
    // the setup scripts do to it lasts.
    app.save.resumeFlag = 0;
    RunSetupScript(kLayerSetupScript);
    RunSetupScript(kActionSetupScript);
    RunSetupScript(replay ? kReplaySetupScript : kResumeSetupScript);
    app.save.savedLineCount = kept;
    app.save.resumeFlag = replay ? 0 : 1;
    char script[sizeof app.save.resumeScript];
    std::memcpy(script, app.save.resumeScript, sizeof script);
    // Ends the copied name by force, in case the saved array is full to its last byte.
    script[sizeof script - 1] = '\0';
    StartScript(script);
  }

  app.messageHidden = 0;
  app.screenPhase = ScreenPhase::Interact;
}

void GameScreen::ToggleMessageWindow(bool withSound) {
  GameApplication& app = theApp;
  const bool hide = app.messageHidden == 0;
  if (hide && withSound) app.clickSound.Play(0, 0);
  app.messageHidden = hide ? 1 : 0;
  if (hide) {
    // Hiding covers the whole bar, while showing stops before the overlay, which stays hidden
    // until a button is hovered or pressed.
    for (int b = 0; b < BarSprite::Count; ++b) StartSystemMotion(Sprite(b), SystemMotion::Hide0ms);
  } else {
    for (int b = 0; b < BarSprite::Overlay; ++b) StartSystemMotion(Sprite(b), SystemMotion::Show0ms);
  }
  // The message layer and its motions are the scripts' own: only what exists is changed, and
  // nothing but that layer.
  LayerGroup* group = app.gameLayers;
  const int id = group != nullptr ? group->FindLayerByName(kMessageLayer) : -1;
  if (id < 0 || static_cast<size_t>(id) >= group->layers.size()) return;
  Layer* layer = group->layers[static_cast<size_t>(id)];
  if (layer->kind == LayerKind::Text && app.motions != nullptr) {
    const int motion = app.motions->FindByName(hide ? kHideMessageMotion : kShowMessageMotion);
    if (motion >= 0 && static_cast<size_t>(motion) < app.motions->motions.size())
      static_cast<TextLayer*>(layer)->StartTextMotion(
          &app.motions->motions[static_cast<size_t>(motion)]->keyframeList, -1);
  }
  layer->A = hide ? 0.0 : 1.0;
}

void GameScreen::ShowOverlay(int button, const char* ending) {
  Layer* overlay = Sprite(BarSprite::Overlay);
  const Layer* target = Sprite(button);
  if (overlay == nullptr || target == nullptr) return;
  overlay->LoadImage(bases_[button] + ending);
  StartSystemMotion(overlay, SystemMotion::Show0ms);
  overlay->X = target->X;
  overlay->Y = target->Y;
}

// Clearing the marks lets the same button light up again, and play its hover sound, when the
// pointer comes back to it.
void GameScreen::HideOverlay() {
  StartSystemMotion(Sprite(BarSprite::Overlay), SystemMotion::Hide0ms);
  theApp.barHoverShown = 0;
  theApp.barPressed = 0;
  theApp.barPressShown = 0;
}

// Returns false in one case, when a replay is left, and Interact then ends the frame at once.
// After any other button it returns true, so the scripts are still stepped in that frame, even if
// another screen has just been chosen.
bool GameScreen::Click(int button) {
  GameApplication& app = theApp;
  const bool replay = app.replayState == ReplayState::Running;
  switch (button) {
    case BarSprite::Save:
      app.clickSound.Play(0, 0);
      if (replay) {
        const char* question = app.replayFromExtras == 1 ? "おまけに戻りますか？" : "シーン鑑賞に戻りますか？";
        if (AskYesNo(app.hwnd, question, kConfirmCaption) != IDYES) {
          HideOverlay();
          return true;
        }
        // The music is stopped here along with the rest, because Leave stops just the other three
        // streams.
        for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2})
          app.streams[slot].Stop();
        app.screenPhase = ScreenPhase::Leave;
        app.replayState = ReplayState::Finished;
        // Interact returns before its own clearing of the click when this method gives false, so
        // the click is used up here.
        app.mouse.changed[kLeft] = 0;
        return false;
      }
      app.saveLoadReturnMode = ScreenMode::Game;
      app.screenMode = ScreenMode::Save;
      app.screenPhase = ScreenPhase::Enter;
      StopSkipAndAuto();
      return true;
    case BarSprite::Load:
      app.clickSound.Play(0, 0);
      if (replay) return true;
      app.saveLoadReturnMode = ScreenMode::Game;
      app.screenMode = ScreenMode::LoadFromGame;
      app.screenPhase = ScreenPhase::Enter;
      StopSkipAndAuto();
      // The settings file's page is only taken when it is one of the pages.
      if (app.config.lastSavePage >= 0 && app.config.lastSavePage <= 10)
        app.savePage = app.config.lastSavePage;
      return true;
    case BarSprite::Skip:
      app.clickSound.Play(0, 0);
      app.skipState = app.skipState == SkipState::Off ? SkipState::On : SkipState::Stopping;
      return true;
    case BarSprite::Auto:
      app.clickSound.Play(0, 0);
      app.autoState = app.autoState == SkipState::Off ? SkipState::On : SkipState::Stopping;
      return true;
    case BarSprite::Config:
      if (app.save.messageText[0] == '\0') return true;
      app.clickSound.Play(0, 0);
      app.screenMode = ScreenMode::Config;
      app.screenPhase = ScreenPhase::Enter;
      // Makes the settings screen offer all three way-back buttons and return to this scene's
      // Interact phase, where its message is redrawn.
      app.configReturnMode = ScreenMode::Game;
      app.configFromGame = 1;
      StopSkipAndAuto();
      return true;
    case BarSprite::Backlog:
      app.clickSound.Play(0, 0);
      app.screenMode = ScreenMode::Backlog;
      app.screenPhase = ScreenPhase::Enter;
      StopSkipAndAuto();
      return true;
    case BarSprite::Voice:
      if (app.save.voiceFile[0] != '\0') {
        char voice[sizeof app.save.voiceFile];
        std::memcpy(voice, app.save.voiceFile, sizeof voice);
        voice[sizeof voice - 1] = '\0';
        StreamPlayer& stream = app.streams[StreamSlot::Voice];
        stream.Stop();
        stream.Release();
        DataFile& file = app.streamFiles[kVoiceFile];
        file.Load(voice);
        const int size = file.Size();
        file.ExtractToDisk(true);
        // A voice of 29999 bytes is opened with 1 and 10, one of 30000 bytes with 30 and 2.
        if (size < kLongVoiceBytes)
          stream.Open(&app.soundManager, file.name, SoundChannel::Voice, 1, 10);
        else
          stream.Open(&app.soundManager, file.name, SoundChannel::Voice, 30, 2);
        stream.Play(0, 0);
        stream.SetLoop(0);
      }
      ShowOverlay(BarSprite::Voice, "_c.png");
      return true;
    case BarSprite::Window:
      app.clickSound.Play(0, 0);
      ToggleMessageWindow(false);
      return true;
    default:
      return true;
  }
}

// Brings the pictures of the skip and auto buttons in line with their states. The struct holds
// references, so setting Stopping to Off changes the application's own fields. On acts just while
// the lit picture is not yet shown, which avoids loading it in each frame; an Off state is passed
// over.
void GameScreen::Indicators() {
  GameApplication& app = theApp;
  struct Indicator {
    int& state;
    int& shown;
    int sprite;
  };
  for (Indicator indicator : {Indicator{app.skipState, app.skipIconShown, BarSprite::Skip},
                              Indicator{app.autoState, app.autoIconShown, BarSprite::Auto}}) {
    Layer* sprite = Sprite(indicator.sprite);
    if (sprite == nullptr) continue;
    const BarSpriteInfo& info = kBarSprites[indicator.sprite];
    if (indicator.state == SkipState::On && indicator.shown == 0) {
      sprite->LoadImage(bases_[indicator.sprite] + "_c.png");
      indicator.shown = 1;
    } else if (indicator.state == SkipState::Stopping) {
      sprite->LoadImage(kEmptyImage);
      indicator.state = SkipState::Off;
      indicator.shown = 0;
    } else {
      continue;
    }
    StartSystemMotion(sprite, SystemMotion::Show0ms);
    sprite->X = info.x;
    sprite->Y = info.y;
    StartSystemMotion(Sprite(BarSprite::Overlay), SystemMotion::Hide0ms);
  }
}

// The index moves on only when nothing was erased: if the second of three scripts goes, the third
// slides to index 1 and is stepped next. The size is read anew each round, so scripts appended
// during an update get their turn in the same frame. A finished script whose end action is Delete
// is removed at once.
void GameScreen::StepScripts() {
  std::vector<ScriptObject*>& list = theApp.scriptObjects;
  for (size_t i = 0; i < list.size();) {
    ScriptObject* script = list[i];
    if (script->state == ScriptState::Running || script->state == ScriptState::WaitingForChild) {
      script->Update();
      if (script->state == ScriptState::Finished && script->endAction == ScriptEndAction::Delete)
        script->state = ScriptState::Delete;
    }
    if (script->state == ScriptState::Delete) {
      DeleteScriptObject(script);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void GameScreen::Interact() {
  GameApplication& app = theApp;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys(app);
  // Taken before the toggle below clears the mouse flags, so it stays true after a toggle; the
  // button test has to check toggled as well.
  const bool leftClick = mouse.changed[kLeft] && mouse.released[kLeft];
  // A press, also one whose release came before this frame (a tap).
  const bool rightPress = mouse.changed[kRight] && mouse.pressed[kRight];
  const bool enterReleased = Released(keys, InputButton::Enter);

  // 1. The message-window toggle. A click or Enter that toggles is spent on it and presses no
  // button of the bar.
  bool toggled = false;
  if (app.messageActive >= 1) {
    // While the window is shown, a click or Enter must not hide it, so those two count only when
    // it is already hidden.
    toggled = Released(keys, InputButton::Space) || rightPress ||
              (app.messageHidden == 1 && (leftClick || enterReleased));
    if (toggled) {
      ToggleMessageWindow(true);
      mouse.changed[kLeft] = 0;
      mouse.changed[kRight] = 0;
    }
  }
  // 2. A hidden window holds the whole scene.
  if (app.messageHidden == 1) {
    mouse.changed[kLeft] = 0;
    mouse.changed[kRight] = 0;
    return;
  }

  // 3. Shortcut keys: each stands for a click on its button.
  int shortcut = 0;
  bool voicePressed = false;
  // The first match wins, so one frame gives at most one shortcut. V acts on the press, to show
  // the button held down, and its release hides the overlay; the other keys act on release.
  if (Released(keys, InputButton::KeyS)) shortcut = BarSprite::Save;
  else if (Released(keys, InputButton::KeyL)) shortcut = BarSprite::Load;
  else if (Released(keys, InputButton::KeyA)) shortcut = BarSprite::Auto;
  else if (Released(keys, InputButton::KeyT)) shortcut = BarSprite::Skip;
  else if (Released(keys, InputButton::KeyC)) shortcut = BarSprite::Config;
  else if (Pressed(keys, InputButton::KeyV)) shortcut = BarSprite::Voice, voicePressed = true;
  else if (Released(keys, InputButton::KeyV)) StartSystemMotion(Sprite(BarSprite::Overlay), SystemMotion::Hide0ms);
  else if (mouse.wheel > 0 || Released(keys, InputButton::KeyB)) shortcut = BarSprite::Backlog;
  if (shortcut != 0) {
    const BarSpriteInfo& info = kBarSprites[shortcut];
    // The pointer is set one pixel inside the button, so ButtonUnderPointer finds it and the
    // shortcut goes through the same path as a mouse click. The hover mark set below prevents the
    // hover sound.
    mouse.x = static_cast<int>(std::trunc(info.x + 1.0));
    mouse.y = static_cast<int>(std::trunc(info.y + 1.0));
    app.barHoverShown = shortcut;
    if (voicePressed) {
      app.barPressed = BarSprite::Voice;
      if (app.barPressShown != BarSprite::Voice) {
        ShowOverlay(BarSprite::Voice, "_c.png");
        app.barPressShown = BarSprite::Voice;
      }
    }
  }

  if (app.messageActive >= 1) {
    // 4. The bar's buttons.
    const bool replay = app.replayState == ReplayState::Running;
    const int button = ButtonUnderPointer();
    // A shortcut counts even in a frame that was spent on a toggle, while the mouse and Enter do
    // not.
    const bool click = (!toggled && (leftClick || enterReleased)) || shortcut != 0;
    const bool held = mouse.down[kLeft] || Held(keys, InputButton::Enter);
    if (button != 0 && click) {
      if (!Click(button)) {
        endFrame_ = true;
        return;
      }
      // The scripts were given this same mouse state, so the click is cleared before they are
      // stepped and could take it as theirs.
      mouse.changed[kLeft] = 0;
    } else if (button != 0 && !(replay && button == BarSprite::Load)) {
      if (held) {
        app.barPressed = button;
        if (app.barPressShown != button) {
          ShowOverlay(button, "_c.png");
          app.barPressShown = button;
        }
      } else if (app.barHoverShown != button) {
        ShowOverlay(button, "_o.png");
        app.barHoverShown = button;
        app.barPressed = 0;
        app.overSound.Play(0, 0);
      }
    } else {
      HideOverlay();
    }
    // 5. The skip and auto indicators.
    Indicators();
  }

  // 6. The scripts.
  StepScripts();
}

void GameScreen::Leave() {
  GameApplication& app = theApp;
  app.WriteConfig();
  app.skipState = SkipState::Off;
  app.autoState = SkipState::Off;
  ClearBarState(app);
  // The music stream is left out, so it may play on into the next screen.
  for (int slot : {StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) app.streams[slot].Stop();
  delete app.systemButtons;
  app.systemButtons = nullptr;
  delete app.gameLayers;
  app.gameLayers = nullptr;
  for (ScriptObject* script : app.scriptObjects) DeleteScriptObject(script);
  app.scriptObjects.clear();

  int next = ScreenMode::Title;
  // The extras are asked first, and their mark is reset only when it is used. The gallery's mark
  // goes back to Title on each way out, so a later game does not return to the gallery by mistake.
  if (app.extrasReturnMode == ScreenMode::Game) {
    next = ScreenMode::Extras;
    app.extrasReturnMode = ScreenMode::Extras;
  } else if (app.sceneGalleryReturnMode == ScreenMode::Game) {
    next = ScreenMode::SceneGallery;
  }
  app.screenMode = next;
  app.screenPhase = ScreenPhase::Enter;
  app.sceneGalleryReturnMode = ScreenMode::Title;
}
