// Choices: SelectWait reads up to five choice lines and opens the choice; the choice step moves
// the keyboard cursor, hovers, presses and picks the buttons; the command loop then searches for
// the picked entry's label.
#include <cstring>
#include <string>

#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "game/config_button.h"
#include "game/game_application.h"
#include "game/skip_state.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/saturate.h"
#include "script/choice_step.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_lines.h"
#include "script/script_object.h"
#include "script/script_state_helpers.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kSelectWait = 124;
constexpr size_t kLookSuffixLength = 6;  // "_n.png", "_o.png", "_c.png"

// Reads one choice line into the entry.
bool ReadChoiceLine(ScriptObject& script, CommandCall& call, CommandRecord* record,
                    ChoiceEntry& entry) {
  // The calls follow the order of the line: layer name, label, number, value, text. The first one
  // that fails has already put its error in the call, and the entry stays partly filled.
  char layerName[kScriptNameSize];
  double number = 0.0;
  if (!TakeString(script, call, record, layerName, kScriptNameSize)) return false;
  if (!TakeString(script, call, record, entry.label, kChoiceTextSize)) return false;
  if (!TakeMandatoryNumber(script, call, record, number)) return false;
  if (!TakeMandatoryNumber(script, call, record, entry.value)) return false;
  if (!TakeString(script, call, record, entry.text, kChoiceTextSize)) return false;
  // An unknown name, or a script without a layer group, gives -1 and so layerFound 0, at which
  // RunChoiceStep stops its walk: the entries after this one get no step either.
  entry.layerId = script.layers != nullptr ? script.layers->FindLayerByName(layerName) : -1;
  entry.layerFound = entry.layerId >= 0 ? 1 : 0;
  entry.number = SaturateToInt(number);
  return true;
}

// Loads the look of a button: its image name with the last 6 bytes replaced.
void LoadLook(Layer& layer, const char* suffix) {
  // strnlen keeps within the field even if no terminator is there. "yes_n.png" has 9 bytes, so 3
  // are kept and "_o.png" makes it "yes_o.png"; a name under 6 bytes keeps its present image.
  const size_t length = strnlen(layer.imageFile, sizeof layer.imageFile);
  if (length < kLookSuffixLength) return;
  std::string name(layer.imageFile, length - kLookSuffixLength);
  name += suffix;
  layer.LoadImage(name);
}

bool KeyPressed(const KeyRecord* keys, InputDirection direction) {
  const int i = static_cast<int>(direction);
  return keys != nullptr && keys->dirTrig[i] != 0 && keys->dirDown[i] != 0;
}

bool ButtonReleased(const KeyRecord* keys, InputButton button) {
  const int i = static_cast<int>(button);
  return keys != nullptr && keys->btnTrig[i] != 0 && keys->btnUp[i] != 0;
}

bool ButtonHeld(const KeyRecord* keys, InputButton button) {
  const int i = static_cast<int>(button);
  return keys != nullptr && keys->btnDown[i] != 0;
}

// A cursor of -1 means that the mouse points. The first Up or Down then lands on entry 0, and
// later ones wrap: with choiceLast 2, Up from 0 goes to 2 and Down from 2 goes to 0.
void MoveCursor(ScriptObject& script) {
  int& cursor = theApp.choiceCursor;
  const int last = theApp.choiceLast;
  if (KeyPressed(script.keys, InputDirection::Up)) {
    if (cursor == -1) {
      cursor = 0;
    } else if (--cursor < 0) {
      cursor = last;
    }
  } else if (KeyPressed(script.keys, InputDirection::Down)) {
    if (cursor == -1) {
      cursor = 0;
    } else if (++cursor > last) {
      cursor = 0;
    }
  }
  // Tested after the keys, so a mouse that moves in the same step takes over from them.
  if (script.mouse != nullptr && script.mouse->moved != 0) cursor = -1;
}

void Pick(ScriptObject& script, int i, Layer& layer) {
  layer.choicePress = 2;
  script.choices[i].chosen = 1;
  // Also ends the loop of RunChoiceStep, whose condition reads choiceMode, so one step picks at
  // most one button.
  script.choiceMode = 0;
  // Counted from 1 because 0 stands for no pick; the command loop takes the 1 off again to find
  // the label.
  script.chosenChoice = i + 1;
  theApp.clickSound.Play(0, 0);
  if (theApp.configButtonState[ConfigButton::ChoiceStop] == 'c') {
    script.waitSeconds = 0.0;
    SetSkipOnLayers(script, false);
    theApp.skipState = SkipState::Stopping;
    theApp.autoState = SkipState::Stopping;
    script.skipping = 0;
  }
  theApp.choiceLast = -1;
  theApp.choiceCursor = -1;
  theApp.save.choicePending = 0;
}

}  // namespace

CommandResult RunSelectWait(ScriptObject& script, CommandCall& call) {
  script.choiceMode = 1;
  CommandRecord* record = script.LogCommand(kSelectWait);
  // Clears what an earlier choice left: the step walks the entries until one has layerFound 0, so
  // an old entry behind a shorter new list would still act as a button.
  std::memset(script.choices, 0, sizeof script.choices);
  int count = 0;
  bool readFailed = false;
  for (;;) {
    if (!ReadScriptLine(script, call)) {
      // A failed read still passes through the setup after the loop before Fail is returned,
      // whereas a bad choice line returns at once.
      readFailed = true;
      break;
    }
    if (IsBlockEnd(call.line)) {
      ++script.lineNumber;
      break;
    }
    if (IsBlankOrComment(call.line)) {
      ++script.lineNumber;
      continue;
    }
    if (count >= kChoiceCount) continue;  // lines after the fifth are read and ignored
    DeleteBlanks(call.line);
    // A choice line has no command name in front, so the parameter readers start at its first
    // byte.
    call.cursor = call.line;
    if (!ReadChoiceLine(script, call, record, script.choices[count])) return CommandResult::Fail;
    ++count;
  }
  // The index of the last entry, where the cursor wraps: 2 for three lines, -1 for none.
  theApp.choiceLast = count - 1;
  script.waitTimer.Start();
  theApp.choiceCursor = -1;
  theApp.save.choicePending = 1;
  return readFailed ? CommandResult::Fail : CommandResult::Yield;
}

void RunChoiceStep(ScriptObject& script) {
  MoveCursor(script);
  const MouseState* mouse = script.mouse;
  const bool mouseDown = mouse != nullptr && mouse->down[0] != 0;
  const bool mouseReleased = mouse != nullptr && mouse->changed[0] != 0 && mouse->released[0] != 0;
  for (int i = 0; i < kChoiceCount && script.choiceMode != 0; ++i) {
    ChoiceEntry& entry = script.choices[i];
    // Entries are filled from the front, so the first one without a layer ends the list.
    if (entry.layerFound == 0) break;
    Layer* found = ScriptLayer(script, entry.layerId);
    // Passes over this button alone; the ones after it still get their step.
    if (found == nullptr || found->A <= 0.0) continue;
    Layer& layer = *found;

    // The button's rectangle from its position, size and alignment.
    const int width = layer.areaWidth;
    const int height = layer.areaHeight;
    double left = layer.X;
    double top = layer.Y;
    // The halves are integer divisions: a width of 101 moves left by 50 for ALIGNX 1 and by 101
    // for ALIGNX 2. Other values leave left at X.
    if (layer.ALIGNX == 1) left -= width / 2;
    if (layer.ALIGNX == 2) left -= width;
    if (layer.ALIGNY == 1) top -= height / 2;
    if (layer.ALIGNY == 2) top -= height;

    // Mouse and keyboard share one hit test through this point. With the keyboard in use, the
    // point is put 2 inside the corner of the button under the cursor and 2 outside that of the
    // others: for left 300, x is 302 or 298.
    int x = 0;
    int y = 0;
    const int cursor = theApp.choiceCursor;
    if (cursor == -1) {
      x = mouse != nullptr ? mouse->x : 0;
      y = mouse != nullptr ? mouse->y : 0;
    } else if (cursor == i) {
      x = SaturateToInt(left + 2);
      y = SaturateToInt(top + 2);
    } else {
      x = SaturateToInt(left - 2);
      y = SaturateToInt(top - 2);
    }
    layer.choicePointX = x;
    layer.choicePointY = y;
    layer.areaX = layer.X;
    layer.areaY = layer.Y;

    // The right and bottom edges are outside: left 300 and width 200 take x from 300 to 499, so
    // buttons that touch don't both answer.
    const bool hit = left <= x && x < left + width && top <= y && y < top + height;
    if (!hit) {
      // The normal image is loaded only on the step in which the point leaves, not on each step
      // outside. Clearing choicePress lets a later press show its look again.
      if (layer.choiceHover == 1) {
        LoadLook(layer, "_n.png");
        layer.choiceHover = 0;
        layer.choicePress = 0;
      }
      continue;
    }
    if (layer.choiceHover == 0) {
      LoadLook(layer, "_o.png");
      layer.choiceHover = 1;
      theApp.overSound.Play(0, 0);
    }
    // With the cursor on an entry the point is not the mouse's, so the mouse button must not count
    // here.
    if (mouseDown && cursor == -1 && layer.choicePress == 0) {
      LoadLook(layer, "_c.png");
      layer.choicePress = 1;
    }
    // Enter has no cursor test: it also works on the button under the mouse.
    if (ButtonHeld(script.keys, InputButton::Enter) && layer.choicePress == 0) {
      LoadLook(layer, "_c.png");
      layer.choicePress = 1;
    }
    if (mouseReleased && cursor == -1) {
      Pick(script, i, layer);
    } else if (ButtonReleased(script.keys, InputButton::Enter)) {
      // Only a pick by Enter stops these three streams; a pick by mouse leaves them alone.
      theApp.streams[StreamSlot::Voice].Stop();
      theApp.streams[StreamSlot::Se1].Stop();
      theApp.streams[StreamSlot::Se2].Stop();
      Pick(script, i, layer);
    }
  }
}
