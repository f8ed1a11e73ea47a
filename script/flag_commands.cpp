// Short commands: the event-picture and scene flags of the settings block, the message mode with
// the in-game button bar, a message box, the window caption, and MovieLoad, which only reads.
#include "game/game_application.h"
#include "game/gallery_flags.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/windows.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_object.h"
#include "script/script_state_helpers.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kCgFlag = 129;
constexpr int kSceneFlag = 130;
constexpr int kMovieLoad = 138;
constexpr int kMsgBox = 139;
constexpr int kIfMode = 141;
constexpr int kSetCaption = 143;
constexpr int kShowMotion = 4;  // "sysShow_0ms"
constexpr int kHideMotion = 5;  // "sysHide_0ms"

// Reads the record number and the variation.
bool TakeFlagPlace(ScriptObject& script, CommandCall& call, int opcode, int& record, int& variation) {
  // One log record serves both numbers. The && stops at the first failed read, so a bad record
  // number leaves the variation unread; the fallbacks are record 1 and variation 0.
  CommandRecord* log = script.LogCommand(opcode);
  return TakeInt(script, call, log, 1, record) && TakeInt(script, call, log, 0, variation);
}

}  // namespace

CommandResult RunCgFlag(ScriptObject& script, CommandCall& call) {
  int picture = 1;
  int variation = 0;
  if (!TakeFlagPlace(script, call, kCgFlag, picture, variation)) return CommandResult::Fail;
  // A null pointer means that this place has no flag to set. The command then changes nothing and
  // still succeeds, so the script goes on.
  if (int32_t* flag = PictureFlag(theApp.config, picture, variation)) *flag = 1;
  return CommandResult::Next;
}

CommandResult RunSceFlag(ScriptObject& script, CommandCall& call) {
  int scene = 1;
  int variation = 0;
  if (!TakeFlagPlace(script, call, kSceneFlag, scene, variation)) return CommandResult::Fail;
  if (int32_t* flag = SceneFlag(theApp.config, scene, variation)) *flag = 1;
  return CommandResult::Next;
}

CommandResult RunIfMode(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kIfMode);
  int mode = 0;
  if (!TakeMandatoryInt(script, call, record, mode)) return CommandResult::Fail;
  // Stored without clamping: RunMsgDraw treats any nonzero value as active, while the button bar
  // below needs 1 or more to be shown.
  theApp.messageActive = mode;
  if (mode <= 0) theApp.streams[StreamSlot::Voice].Stop();
  KeyframeList* list = ScriptMotionList(script, mode >= 1 ? kShowMotion : kHideMotion);
  LayerGroup* bar = theApp.systemButtons;
  if (bar != nullptr && list != nullptr) {
    // Starts at 1 because layer 0 is not part of this show and hide; RunMsgDraw hides that one
    // itself. The size test covers a shorter bar: with five layers, only indexes 1 to 4 get the
    // motion.
    for (size_t i = 1; i <= 7 && i < bar->layers.size(); ++i) bar->layers[i]->StartMotion(list);
  }
  // Cleared in both directions, so no message counts as still being typed after a mode change.
  script.typing = 0;
  return CommandResult::Next;
}

CommandResult RunMsgBox(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kMsgBox);
  char text[kScriptLineSize];
  if (!TakeString(script, call, record, text, kScriptLineSize)) return CommandResult::Fail;
  // The call is modal and returns only when the box is closed, so the next script line waits for
  // the player. With no owner given, the game window is not disabled meanwhile.
  MessageBoxA(nullptr, text, "情報", MB_OK);
  return CommandResult::Next;
}

CommandResult RunSetCaption(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kSetCaption);
  char text[kScriptLineSize];
  if (!TakeString(script, call, record, text, kScriptLineSize)) return CommandResult::Fail;
  // The result is ignored: a caption that Windows refuses does not stop the script.
  SetWindowTextA(script.window, text);
  return CommandResult::Next;
}

CommandResult RunMovieLoad(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kMovieLoad);
  char file[kScriptLineSize];
  int width = 0;
  int height = 0;
  // The order is file, width, height, and an unreadable parameter fails the command. 800 and 600
  // are the fallbacks for the two sizes.
  if (!TakeString(script, call, record, file, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeInt(script, call, record, 800, width)) return CommandResult::Fail;
  if (!TakeInt(script, call, record, 600, height)) return CommandResult::Fail;
  return CommandResult::Next;
}
