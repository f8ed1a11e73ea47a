// Commands that build and drive the picture: create layers, load their images, start motions on
// them (LayerDraw optionally with a Cross or Blind hand-over to another layer) and define
// motions from keyframe blocks. Each keeps the save block's entries of the layers it touches.
#include <cmath>
#include <cstring>
#include <string>

#include "game/effect_setting.h"
#include "game/game_application.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion_keywords.h"
#include "graphics/motion_library.h"
#include "graphics/saturate.h"
#include "graphics/sprite_renderer.h"
#include "graphics/text_layer.h"
#include "graphics/transition.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/keyframe_block.h"
#include "script/script_lines.h"
#include "script/script_object.h"
#include "script/script_state_helpers.h"
#include "script/textbox_picture.h"

namespace {

// Creates layers, gives them images, starts motions on them and turns blocks of script lines into
// keyframes. Layers and motions are found by name in the script's layer group and motion library,
// so a layer must exist before it is loaded or drawn, and a motion before a draw can start it.
// Names, images and motions are also copied into the save block by layer id. RunLayerDraw can set
// up a hand-over as well, and then exchanges the saved images of the two layers.
constexpr int kLayerDraw = 111;
constexpr int kTextLayerDraw = 112;
constexpr int kLayerLoad = 115;
constexpr int kTextLayerLoad = 116;
constexpr int kLayer = 119;
constexpr int kSelLayer = 120;
constexpr int kTextLayer = 121;
constexpr int kMove = 126;
// Must match the first dimension of the arrays that SavedEntry and SetSaved take. A layer with id
// 32 or above is still created but gets no save entry.
constexpr int kSavedLayerCount = 32;
constexpr char kHideMotionName[] = "sysHide_0ms";

// The save entry of a layer id, or null for an id without one.
char* SavedEntry(char (&entries)[32][64], int id) {
  if (id < 0 || id >= kSavedLayerCount) return nullptr;
  return entries[id];
}

void SetSaved(char (&entries)[32][64], int id, const char* text) {
  char* entry = SavedEntry(entries, id);
  if (entry == nullptr) return;
  // The entry is cleared first, so text must not point into it. At most 63 bytes follow, leaving
  // the last of the 64 as terminator: a path of 70 bytes is stored as its first 63.
  std::memset(entry, 0, 64);
  std::memcpy(entry, text, strnlen(text, 63));
}

bool EffectsShown(const ScriptObject& script) {
  return theApp.config.effects == EffectSetting::On && script.skipping == 0;
}

int FindLayer(ScriptObject& script, const char* name) {
  // The result -1 covers both an unknown name and a script without layers; SetSaved ignores that
  // id.
  return script.layers != nullptr ? script.layers->FindLayerByName(name) : -1;
}

int FindMotion(ScriptObject& script, const char* name) {
  return script.motions != nullptr ? script.motions->FindByName(name) : -1;
}

// The path of a file the script names.
std::string ScriptFilePath(const char* file) {
  // In path mode 2, "a.png" becomes the program directory followed by "game/a.png"; otherwise the
  // name is used as written.
  if (theApp.pathMode == 2) return theApp.programDirectory + "game/" + file;
  return file;
}

// The layer that a command's first string names (its id in `id`), once its second string has been
// read into `second`; null when the command has failed (a string missing, or no such layer).
Layer* TakeLayerAndString(ScriptObject& script, CommandCall& call, CommandRecord* record, int& id,
                          char (&second)[kScriptNameSize]) {
  char layerName[kScriptNameSize];
  // Both strings are taken before the lookup, so a missing second string is reported as a
  // parameter error even when the layer is unknown too.
  if (!TakeString(script, call, record, layerName, kScriptNameSize)) return nullptr;
  if (!TakeString(script, call, record, second, kScriptNameSize)) return nullptr;
  id = FindLayer(script, layerName);
  Layer* layer = ScriptLayer(script, id);
  if (layer == nullptr) Fail(script, call, ScriptError::LayerUndefined);
  return layer;
}

// Layer, SelLayer and TextLayer: the name and the two numbers, then the new layer.
CommandResult CreateNamedLayer(ScriptObject& script, CommandCall& call, int opcode,
                               bool choiceButton, bool text) {
  CommandRecord* record = script.LogCommand(opcode);
  char name[kScriptNameSize];
  int first = 0;
  int second = 0;
  if (!TakeString(script, call, record, name, kScriptNameSize)) return CommandResult::Fail;
  if (!TakeInt(script, call, record, 800, first)) return CommandResult::Fail;
  if (!TakeInt(script, call, record, 600, second)) return CommandResult::Fail;
  if (script.layers == nullptr) return Fail(script, call, ScriptError::LayerUndefined);
  // Later commands address a layer by its name, so a duplicate is refused before anything is
  // created.
  if (FindLayer(script, name) >= 0) return Fail(script, call, ScriptError::LayerDefined);
  // An image layer as large as its device cannot hold is refused: its texture would take more
  // than the device has. A size of 0 or less is the renderer's (see Layer::Layer).
  if (!text && first > 0 && second > 0 && !script.layers->renderer->CanHold(first, second)) {
    return Fail(script, call, ScriptError::BadExpression);
  }
  // A text layer gets the two script numbers plus a fixed 800 and 200; an image layer gets the two
  // numbers alone.
  Layer* layer = text ? script.layers->CreateTextLayer(name, first, second, 800, 200)
                      : script.layers->CreateLayer(name, first, second);
  if (choiceButton) {
    layer->kind = LayerKind::ChoiceButton;
    layer->choiceEnabled = 1;
    layer->choiceHover = 0;
    layer->choicePress = 0;
    script.LogNumber(record, 1);
  }
  SetSaved(theApp.save.layerName, layer->id, name);
  return CommandResult::Next;
}

}  // namespace

CommandResult RunLayer(ScriptObject& script, CommandCall& call) {
  return CreateNamedLayer(script, call, kLayer, false, false);
}

CommandResult RunSelLayer(ScriptObject& script, CommandCall& call) {
  return CreateNamedLayer(script, call, kSelLayer, true, false);
}

CommandResult RunTextLayer(ScriptObject& script, CommandCall& call) {
  return CreateNamedLayer(script, call, kTextLayer, false, true);
}

CommandResult RunLayerLoad(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kLayerLoad);
  char file[kScriptNameSize];
  int id = -1;
  Layer* layer = TakeLayerAndString(script, call, record, id, file);
  if (layer == nullptr) return CommandResult::Fail;
  const std::string path = ScriptFilePath(file);
  layer->LoadImage(path);
  // Saves the path handed to LoadImage, including any program directory, not the bare name from
  // the script.
  SetSaved(theApp.save.layerImage, id, path.c_str());
  return CommandResult::Next;
}

CommandResult RunTextLayerLoad(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kTextLayerLoad);
  char recorded[kScriptNameSize];
  int id = -1;
  Layer* layer = TakeLayerAndString(script, call, record, id, recorded);
  if (layer == nullptr) return CommandResult::Fail;
  const int opacity = theApp.config.textWindowOpacity;
  // The picture follows the configured opacity, not the file the script names; that name goes only
  // into the command log and the save entry.
  layer->LoadImage(TextboxPicture(opacity));
  theApp.textboxOpacityApplied = opacity;
  theApp.textboxLayerId = id;
  SetSaved(theApp.save.layerImage, id, recorded);
  return CommandResult::Next;
}

CommandResult RunTextLayerDraw(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kTextLayerDraw);
  char motionName[kScriptNameSize];
  int id = -1;
  Layer* layer = TakeLayerAndString(script, call, record, id, motionName);
  if (layer == nullptr) return CommandResult::Fail;
  KeyframeList* list = ScriptMotionList(script, FindMotion(script, motionName));
  // Checked before StartMotion and SetSaved, so an undefined motion changes neither the layer nor
  // its entry.
  if (list == nullptr) return Fail(script, call, ScriptError::MotionUndefined);
  layer->StartMotion(list);
  SetSaved(theApp.save.layerMotion, id, motionName);
  return CommandResult::Next;
}

CommandResult RunLayerDraw(ScriptObject& script, CommandCall& call) {
  SaveBlock& save = theApp.save;
  CommandRecord* record = script.LogCommand(kLayerDraw);
  char motionName[kScriptNameSize];
  int id = -1;
  Layer* layer = TakeLayerAndString(script, call, record, id, motionName);
  if (layer == nullptr) return CommandResult::Fail;
  KeyframeList* list = ScriptMotionList(script, FindMotion(script, motionName));
  // Has to come before the hand-over below, which replaces this entry with the hide motion.
  SetSaved(save.layerMotion, id, motionName);

  char transition[kScriptNameSize];
  // A result of 0 is an empty text that was read. When the reader fails, the block is passed over
  // and the layer keeps its earlier transition settings.
  if (TakeOptionalString(script, call, record, transition, kScriptNameSize) >= 0) {
    const TransitionKind kind = TransitionKindByName(transition);
    layer->transition = kind;
    if (kind != TransitionKind::None) layer->Restart();

    char targetName[kScriptNameSize];
    // An absent target name leaves transitionTarget unchanged, while an unknown one sets it to -1.
    int target = -1;
    if (TakeOptionalString(script, call, record, targetName, kScriptNameSize) >= 0) {
      target = FindLayer(script, targetName);
      layer->transitionTarget = target;
    }
    int n[16] = {};
    for (int& value : n) {
      double number = 0.0;
      // Unlike in TakeNumber, a missing or faulty number counts as 0 and does not fail the
      // command. All 16 are read and logged whatever the kind: ",3,1;" gives n[0] = 3, n[1] = 1
      // and 0 for the rest.
      if (script.EvaluateExpression(&number, call.cursor, ',') < 0) number = 0.0;
      value = SaturateToInt(number);
      script.LogNumber(record, value);
    }

    if (kind == TransitionKind::Blind) {
      layer->blindPattern = n[0];
      layer->blindCount = n[1];
      layer->blindDelay = n[2];
      layer->blindWidth = n[3];
      layer->blindAccel = n[4];
      layer->blindExtra[0] = n[5];
      layer->blindExtra[1] = n[6];
      layer->blindExtra[2] = n[7];
      layer->handOver = static_cast<HandOverState>(n[8]);
      layer->ClearTransitionState();
    }
    Layer* targetLayer = ScriptLayer(script, target);
    if (kind != TransitionKind::None && targetLayer != nullptr) {
      // The hand-over will move the image to the target: the two entries exchange.
      char ownImage[kScriptNameSize];
      char targetImage[kScriptNameSize];
      std::memcpy(ownImage, layer->imageFile, sizeof ownImage);
      std::memcpy(targetImage, targetLayer->imageFile, sizeof targetImage);
      ownImage[kScriptNameSize - 1] = '\0';
      targetImage[kScriptNameSize - 1] = '\0';
      // If layer 3 has a.png and target 5 has b.png, entry 3 ends with b.png and the hide motion,
      // entry 5 with a.png and this command's motion.
      SetSaved(save.layerImage, id, targetImage);
      SetSaved(save.layerImage, target, ownImage);
      SetSaved(save.layerMotion, id, kHideMotionName);
      SetSaved(save.layerMotion, target, motionName);
    }
    // Must follow the assignment from n[1], which would otherwise bring the count back.
    if (kind == TransitionKind::Blind && !EffectsShown(script)) layer->blindCount = 0;
  }

  // Set on each draw that gets this far, so a layer made instant during skipping does not stay so.
  layer->instant = EffectsShown(script) ? 0 : 1;
  if (list == nullptr) return Fail(script, call, ScriptError::MotionUndefined);
  layer->StartMotion(list);
  return CommandResult::Next;
}

CommandResult RunMove(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kMove);
  char name[kScriptNameSize];
  if (!TakeString(script, call, record, name, kScriptNameSize)) return CommandResult::Fail;
  if (script.motions == nullptr) return Fail(script, call, ScriptError::MotionUndefined);
  const int id = script.motions->FindByName(name);
  // A known name reuses its motion, and the new keyframes go into the existing list, which is not
  // cleared here.
  Motion* motion =
      id >= 0 ? script.motions->motions[static_cast<size_t>(id)] : script.motions->Add(name);
  return ReadKeyframeBlock(script, call, record, motion->keyframeList, false);
}

CommandResult ReadKeyframeBlock(ScriptObject& script, CommandCall& call, CommandRecord* record,
                                KeyframeList& list, bool wholeValues) {
  for (;;) {
    // Each read replaces call.line, so callers must have taken their own parameters from the
    // command line before entering.
    if (!ReadScriptLine(script, call)) return CommandResult::Fail;
    if (IsBlockEnd(call.line)) {
      ++script.lineNumber;
      return CommandResult::Next;
    }
    if (IsBlankOrComment(call.line)) {
      ++script.lineNumber;
      continue;
    }
    DeleteBlanks(call.line);
    call.cursor = call.line;
    double frame = 0.0;
    double value = 0.0;
    char keyword[kScriptLineSize];
    if (!TakeMandatoryNumber(script, call, record, frame)) return CommandResult::Fail;
    if (!TakeString(script, call, record, keyword, kScriptLineSize)) return CommandResult::Fail;
    if (!TakeMandatoryNumber(script, call, record, value)) return CommandResult::Fail;
    // The frame is always truncated, the value only on request: 10.9 and 12.7 give frame 10 with
    // 12.7, or with 12 when wholeValues is set.
    if (wholeValues) value = SaturateToInt(value);
    list.Add(SaturateToInt(frame), FindMotionKeyword(keyword), value);
  }
}
