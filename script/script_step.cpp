// The per-frame step of a script object: its sub-scripts, an open choice, skip and auto mode,
// the player's clicks, the click-wait icon and the waits, then the command loop.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "game/effect_setting.h"
#include "game/game_application.h"
#include "game/skip_state.h"
#include "game/voice_mode.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/text_layer.h"
#include "script/choice_step.h"
#include "script/script_object.h"
#include "script/script_state_helpers.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kFadeInMotion = 6;  // "sysFadein_250ms"
constexpr char kSkipIndicator[] = "lay_if05";
constexpr char kSkipIndicatorImage[] = "data/if/if06btn_skip_c.png";

bool KeyReleased(const KeyRecord* keys, InputButton button) {
  const int i = static_cast<int>(button);
  return keys != nullptr && keys->btnTrig[i] != 0 && keys->btnUp[i] != 0;
}

bool KeyHeld(const KeyRecord* keys, InputButton button) {
  const int i = static_cast<int>(button);
  return keys != nullptr && keys->btnDown[i] != 0;
}

// Null when the group is missing or the name is not found, so callers can leave the indicator
// alone.
Layer* SystemButton(const char* name) {
  LayerGroup* group = theApp.systemButtons;
  if (group == nullptr) return nullptr;
  const int id = group->FindLayerByName(name);
  return id >= 0 ? group->layers[static_cast<size_t>(id)] : nullptr;
}

Layer* ClickIcon() {
  LayerGroup* group = theApp.systemButtons;
  if (group == nullptr || group->layers.empty()) return nullptr;
  return group->layers[0];
}

void StopVoiceWhenPlaying() {
  if (theApp.save.voicePlaying == 1) theApp.streams[StreamSlot::Voice].Stop();
}

// waitSeconds is not part of this test, so a plain timed wait neither shows the click icon nor
// takes a click.
bool NothingPending(const ScriptObject& script) {
  return script.clicksLeft <= 0 && script.inputTimeout <= 0.0 && script.typing <= 0;
}

// skipping remembers that the layers are already set, so the flags and the voice stop are handled
// once on entry, while typing and clicksLeft are cleared on every frame. SkipState::Stopping
// matches neither branch and changes nothing here.
void StepSkipMode(ScriptObject& script) {
  if (theApp.skipState == SkipState::Off) {
    SetSkipOnLayers(script, false);
    script.skipping = 0;
  } else if (theApp.skipState == SkipState::On) {
    if (script.skipping != 1) {
      SetSkipOnLayers(script, true);
      script.skipping = 1;
      StopVoiceWhenPlaying();
    }
    script.typing = 0;
    script.clicksLeft = 0;
  }
}

// Letting Ctrl go ends its skip and puts the skip indicator out.
void ReleaseCtrl(ScriptObject& script) {
  SetSkipOnLayers(script, false);
  script.skipping = 0;
  theApp.autoWaiting = 0;
  theApp.autoCounter = 0;
  if (Layer* indicator = SystemButton(kSkipIndicator)) indicator->LoadImage(kEmptyImageFile);
}

void StepCtrlKey(ScriptObject& script) {
  if (KeyReleased(script.keys, InputButton::Ctrl)) {
    ReleaseCtrl(script);
  } else if (KeyHeld(script.keys, InputButton::Ctrl)) {
    if (script.skipping != 1) {
      SetSkipOnLayers(script, true);
      Layer* indicator = SystemButton(kSkipIndicator);
      if (indicator != nullptr && std::strcmp(indicator->imageFile, kSkipIndicatorImage) != 0) {
        indicator->LoadImage(kSkipIndicatorImage);
      }
      script.skipping = 1;
      StopVoiceWhenPlaying();
    }
    script.typing = 0;
    script.clicksLeft = 0;
  } else if (theApp.skipState == SkipState::Off) {
    // Ctrl is up and skip mode is off, so nothing skips: the light that Ctrl lit goes out also
    // when its release came while no script was stepped (the window hidden, the help screen
    // open).
    Layer* indicator = SystemButton(kSkipIndicator);
    if (indicator != nullptr && std::strcmp(indicator->imageFile, kSkipIndicatorImage) == 0) {
      indicator->LoadImage(kEmptyImageFile);
    }
  }
}

void AdvanceAuto(ScriptObject& script) {
  script.clicksLeft = 0;
  script.inputTimeout = 0.0;
  script.typing = 0;
  theApp.autoWaiting = 0;
}

void StepAutoMode(ScriptObject& script) {
  if (theApp.autoState == SkipState::Off) return;
  const int autoWait = theApp.config.autoWait;
  if (theApp.autoWaiting == 0) {
    if (MessageMotionFinished(script)) theApp.autoWaiting = 1;
  } else if (theApp.save.voiceMode == VoiceMode::Long) {
    if (theApp.streams[StreamSlot::Voice].playing) return;
    if (theApp.autoCounter > autoWait) {
      AdvanceAuto(script);
      theApp.autoCounter = 0;
    } else {
      ++theApp.autoCounter;
    }
  } else {
    ++theApp.autoWaiting;
    // The wait comes from the settings file: in 64 bits the extra second cannot overflow.
    int64_t threshold = autoWait;
    if (theApp.save.voiceMode == VoiceMode::Short || theApp.config.effects != EffectSetting::On) {
      threshold = static_cast<int64_t>(autoWait) + 60;
    }
    if (theApp.autoWaiting > threshold) AdvanceAuto(script);
  }
}

// The first click on a typing message completes its text; a click on a finished one counts.
void CompleteTyping(ScriptObject& script) {
  for (int k = 0; k < kMessageEntryCount; ++k) {
    // Motion 0 ends the list of used entries. clicksLeft is untouched here, so a click that only
    // completed the text leaves the wait in place for another click.
    if (script.messageMotion[k] == 0) {
      theApp.autoWaiting = 0;
      return;
    }
    Layer* layer = ScriptLayer(script, script.messageLayer[k]);
    KeyframeList* list = ScriptMotionList(script, script.messageMotion[k]);
    if (layer == nullptr || list == nullptr) continue;
    // The text was complete before the click, so the click counts. With clicksLeft 1 it drops to 0
    // and this same Update can go on to the commands.
    if (layer->IsFinished()) {
      --script.clicksLeft;
      script.typing = 0;
      return;
    }
    if (TextLayer* text = dynamic_cast<TextLayer*>(layer)) text->StartTextMotion(list, -1);
  }
}

void StepClick(ScriptObject& script) {
  const MouseState* mouse = script.mouse;
  const bool mouseClick = mouse != nullptr && mouse->changed[0] != 0 && mouse->released[0] != 0;
  if (!mouseClick && !KeyReleased(script.keys, InputButton::Enter)) return;
  // Done before the rectangle test, so a click anywhere stops skipping, even one that does not
  // count for the message. Enter is tested at the mouse position too, or at 0, 0 without a mouse.
  if (theApp.skipState != SkipState::Off) theApp.skipState = SkipState::Stopping;
  script.skipping = 0;
  const int x = mouse != nullptr ? mouse->x : 0;
  const int y = mouse != nullptr ? mouse->y : 0;
  if (x < script.clickRect[0] || x > script.clickRect[2] || y < script.clickRect[1] ||
      y > script.clickRect[3]) {
    return;
  }
  if (NothingPending(script)) {
    script.clicksLeft = 0;
    script.inputTimeout = 0.0;
    script.typing = 0;
  } else if (script.typing >= 1) {
    // Only the click that brings typing to 0 reaches the text; with typing 2 the first click just
    // counts down.
    if (--script.typing == 0) CompleteTyping(script);
  } else {
    --script.clicksLeft;
  }
}

// The frame and delay live in theApp, so all scripts share one icon animation. Frame -1 means not
// started: the icon appears only once the message motion has finished while something is still
// pending.
void StepClickIcon(ScriptObject& script) {
  if (NothingPending(script)) {
    theApp.clickIconFrame = -1;
    theApp.clickIconDelay = 0;
    return;
  }
  Layer* icon = ClickIcon();
  if (theApp.clickIconFrame == -1) {
    if (!MessageMotionFinished(script) || icon == nullptr) return;
    if (KeyframeList* list = ScriptMotionList(script, kFadeInMotion)) icon->StartMotion(list);
    icon->X = 760;
    icon->Y = 538;
    icon->hitWidth = 32;
    icon->hitHeight = 29;
    theApp.clickIconFrame = 0;
    theApp.clickIconDelay = 1;
  } else if (theApp.clickIconFrame >= 0) {
    // The delay runs from 1 to 7, so the picture changes every 7 steps. SX goes from 0 to 203 in
    // steps of 29 and starts over after 8 frames.
    if (theApp.clickIconDelay > 6) {
      if (icon != nullptr) icon->SX = 29.0 * theApp.clickIconFrame;
      theApp.clickIconDelay = 0;
      theApp.clickIconFrame = (theApp.clickIconFrame + 1) % 8;
    }
    ++theApp.clickIconDelay;
  }
}

// The called script has ended and its caller goes on with the line after its ScpCall: from
// here a save resumes the caller there (the resume skips one line fewer than the count).
void ResumeAfterCall(const ScriptObject& caller) {
  static_assert(sizeof caller.path == sizeof theApp.save.resumeScript);
  SaveBlock& save = theApp.save;
  std::memcpy(save.resumeScript, caller.path, sizeof caller.path);
  save.resumeScript[sizeof save.resumeScript - 1] = '\0';
  save.savedLineCount = caller.linesRead + 1;
}

void StepChildren(ScriptObject& script) {
  const std::vector<ScriptObject*> present = script.children;
  for (ScriptObject* child : present) {
    auto place = std::find(script.children.begin(), script.children.end(), child);
    if (place == script.children.end()) continue;
    if (child->state == ScriptState::Running || child->state == ScriptState::WaitingForChild) {
      child->Update();
      if (child->state == ScriptState::Finished && child->endAction == ScriptEndAction::Delete) {
        child->state = ScriptState::Delete;
        script.children.erase(std::find(script.children.begin(), script.children.end(), child));
        if (child->called == 1) ResumeAfterCall(script);
        DeleteScriptObject(child);
        script.state = ScriptState::Running;
      }
    } else if (child->state == ScriptState::Delete) {
      script.children.erase(place);
      DeleteScriptObject(child);
    }
  }
}

}  // namespace

int ScriptObject::Update() {
  StepChildren(*this);
  if (state != ScriptState::Running) return static_cast<int>(state);

  if (choiceMode >= 1) {
    // Skip is not stepped while choosing, but letting Ctrl go still ends the skip it held.
    if (KeyReleased(keys, InputButton::Ctrl)) ReleaseCtrl(*this);
    RunChoiceStep(*this);
  } else {
    StepSkipMode(*this);
    StepCtrlKey(*this);
    // The icon and the auto wait are shared by all scripts; a script beside its parent would
    // count them a second time each frame.
    if (beside == 0) StepAutoMode(*this);
    if (theApp.save.choicePending == 1) {
      clicksLeft = 0;
      inputTimeout = 0.0;
      typing = 0;
    }
    StepClick(*this);
  }
  if (beside == 0) StepClickIcon(*this);

  if (endState == static_cast<int>(ScriptState::Finished)) {
    state = ScriptState::Finished;
    return static_cast<int>(state);
  }
  if (choiceMode >= 1) return static_cast<int>(state);

  if (waitSeconds > 0.0) {
    if (waitTimer.PeekLap() >= waitSeconds) {
      waitSeconds = 0.0;
      waitTimer.Lap();
    }
    return static_cast<int>(state);
  }
  if (typing >= 1) return static_cast<int>(state);
  if (inputTimeout > 0.0 && clicksLeft <= 0) {
    inputTimeout = 0.0;
    clicksLeft = 0;
    if (layers != nullptr) {
      for (Layer* layer : layers->layers) layer->END = 1;
    }
    if (RunCommands() == -1) state = ScriptState::Error;
    return static_cast<int>(state);
  }
  if (inputTimeout > 0.0 && clicksLeft > 0) {
    if (waitTimer.PeekLap() >= inputTimeout) {
      clicksLeft = 0;
      inputTimeout = 0.0;
      waitTimer.Lap();
    }
    return static_cast<int>(state);
  }
  if (clicksLeft >= 1) return static_cast<int>(state);
  if (RunCommands() == -1) state = ScriptState::Error;
  return static_cast<int>(state);
}
