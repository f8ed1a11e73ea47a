// The command loop: reads the lines of the script and runs the commands on them until one
// yields, the script ends or an error stops it.
#include <cstring>
#include <string>
#include <string_view>

#include "framework/data_file.h"
#include "game/game_application.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/layer_kind.h"
#include "graphics/motion_library.h"
#include "platform/windows.h"
#include "script/command_table.h"
#include "script/script_lines.h"
#include "script/script_object.h"

namespace {

// An index into the motion library, so it depends on the order in which the motions are held
// there.
constexpr int kHideMotion = 5;  // "sysHide_0ms"

// A layer whose motion holds the loop: one that has not finished and is not REALTIME, or the
// message layer whatever its time mode.
bool HoldsLoop(const Layer& layer) {
  return layer.END == 0 && (layer.REALTIME == 0 || std::strcmp(layer.name, "MSG1Lay") == 0);
}

// Brings the game layers back to the saved picture.
void RestoreSavedLayers(MotionLibrary* motions) {
  SaveBlock& save = theApp.save;
  LayerGroup* group = theApp.gameLayers;
  for (int i = 0; i < 32; ++i) {
    char layerName[64];
    char motionName[64];
    std::memcpy(layerName, save.layerName[i], sizeof layerName);
    std::memcpy(motionName, save.layerMotion[i], sizeof motionName);
    // The copies are cut at 63 bytes, so a saved field that fills all its 64 bytes still ends.
    layerName[63] = '\0';
    motionName[63] = '\0';
    if (layerName[0] == '\0') break;
    if (group == nullptr) continue;
    const int layerId = group->FindLayerByName(layerName);
    if (layerId < 0) continue;
    Layer* layer = group->layers[static_cast<size_t>(layerId)];
    char image[64];
    std::memcpy(image, save.layerImage[i], sizeof image);
    image[63] = '\0';
    layer->LoadImage(image);
    if (motions == nullptr) continue;
    const int motionId = motions->FindByName(motionName);
    if (motionId < 0) continue;
    // A choice button starts the hide motion in place of its saved one, though the saved name must
    // still have been found above.
    const int start = layer->kind == LayerKind::ChoiceButton ? kHideMotion : motionId;
    // Guards the fixed index: a library with fewer than 6 motions has no entry 5.
    if (start < static_cast<int>(motions->motions.size())) {
      layer->StartMotion(&motions->motions[static_cast<size_t>(start)]->keyframeList);
    }
  }
}

}  // namespace

// Returns 0 when the call ends without an error, also when a layer held it back, and -1 once an
// error has been shown.
int ScriptObject::RunCommands() {
  if (layers != nullptr) {
    for (const Layer* layer : layers->layers) {
      if (HoldsLoop(*layer)) return 0;
    }
  }
  lineNumber = 1;
  CommandCall call;

  if (theApp.save.resumeFlag == 1) {
    // Resuming reads the saved number of lines without running them, which brings the script to
    // the place of the save; the layers are then restored from the save, since no command has set
    // them.
    linesRead = 0;
    bool readFailed = false;
    const int count = theApp.save.savedLineCount;
    for (int i = 0; i < count; ++i) {
      if (!ReadScriptLine(*this, call)) {
        readFailed = true;
        break;
      }
    }
    theApp.save.resumeFlag = 0;
    linesRead = count;
    RestoreSavedLayers(motions);
    (void)readFailed;  // a failed read has left its error in the call, and no line runs
  }

  const int finished = static_cast<int>(ScriptState::Finished);
  while (call.error == ScriptError::None && endState != finished) {
    if (!ReadScriptLine(*this, call)) break;
    if (IsBlankOrComment(call.line)) {
      ++lineNumber;
      continue;
    }
    DeleteBlanks(call.line);
    // While a label is sought, the commands in between are read but not run.
    if (chosenChoice > 0 || labelJumpActive > 0) {
      if (call.line[0] != '@') {
        ++lineNumber;
        continue;
      }
      std::string_view label;
      if (!TakeLineName(call, label)) {
        Fail(*this, call, ScriptError::InvalidCommand);
        break;
      }
      // A label jump comes before a pick: chosenChoice is not compared until the jump has found
      // its label. For a pick of 2 the label is that of choices[1], and once it matches, the next
      // line runs normally.
      if (labelJumpActive == 1) {
        if (label == jumpLabel) labelJumpActive = 0;
      } else if (chosenChoice > 0 && chosenChoice <= kChoiceCount) {
        if (label == choices[chosenChoice - 1].label) chosenChoice = 0;
      }
      continue;
    }
    // Outside a search a label line does nothing.
    if (call.line[0] == '@') continue;
    if (call.line[0] == '#') {
      std::string_view commandName;
      if (!TakeLineName(call, commandName)) {
        Fail(*this, call, ScriptError::InvalidCommand);
        break;
      }
      // An unknown command name is no error; its line is passed over like plain text.
      if (CommandHandler handler = FindCommand(commandName)) {
        const CommandResult result = handler(*this, call);
        // Without an error in the call, the end of this method would return 0 and show no message
        // for the failed command.
        if (result == CommandResult::Fail && call.error == ScriptError::None) {
          Fail(*this, call, ScriptError::Unknown);
        }
        if (result != CommandResult::Next) break;
      }
    }
    ++lineNumber;
  }
  // Starts the numbering of logged parameters afresh for the next call, after an error too.
  paramCounter = 0;

  if (call.error == ScriptError::None) return 0;
  const std::string message = ScriptErrorMessage(call.error, call.errorLine, call.errorName);
  MessageBoxA(nullptr, message.c_str(), kScriptErrorCaption, MB_OK);
  return -1;
}
