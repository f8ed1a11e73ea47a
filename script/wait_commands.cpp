// Commands that hold a script: for clicks (InputWait, InputWait2), for a time (WaitTime) or for
// the running motions (MoveWait); Reset ends a time wait and switches skip and auto mode off.
// Each yields; the script's step (script_step.cpp) ends the wait.
#include <cstring>

#include "game/effect_setting.h"
#include "game/game_application.h"
#include "game/skip_state.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_object.h"

namespace {

constexpr int kInputWait = 107;
constexpr int kWaitTime = 108;

}  // namespace

CommandResult RunInputWait(ScriptObject& script, CommandCall& call) {
  script.clicksLeft = 0;
  script.inputTimeout = 0.0;
  std::memset(script.clickRect, 0, sizeof script.clickRect);
  CommandRecord* record = script.LogCommand(kInputWait);
  if (!TakeInt(script, call, record, 1, script.clicksLeft)) return CommandResult::Fail;
  if (!TakeNumber(script, call, record, 0.0, script.inputTimeout)) return CommandResult::Fail;
  const int defaults[4] = {0, 0, 800, 600};
  for (int i = 0; i < 4; ++i) {
    if (!TakeInt(script, call, record, defaults[i], script.clickRect[i])) {
      return CommandResult::Fail;
    }
  }
  script.waitTimer.Start();
  return CommandResult::Yield;
}

CommandResult RunInputWait2(ScriptObject& script, CommandCall& call) {
  if (theApp.config.effects == EffectSetting::Off) return CommandResult::Next;
  return RunInputWait(script, call);
}

CommandResult RunWaitTime(ScriptObject& script, CommandCall& call) {
  script.waitSeconds = 0.0;
  CommandRecord* record = script.LogCommand(kWaitTime);
  if (!TakeNumber(script, call, record, 1.0, script.waitSeconds)) return CommandResult::Fail;
  script.waitTimer.Start();
  return CommandResult::Yield;
}

CommandResult RunReset(ScriptObject& script, CommandCall& call) {
  script.waitSeconds = 0.0;
  if (script.layers != nullptr) {
    for (Layer* layer : script.layers->layers) layer->SKIP = 0;
  }
  script.skipping = 0;
  theApp.skipState = SkipState::Stopping;
  theApp.autoState = SkipState::Stopping;
  return CommandResult::Yield;
}

CommandResult RunMoveWait(ScriptObject& script, CommandCall& call) { return CommandResult::Yield; }
