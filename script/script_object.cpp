/*
 * Builds, clears and destroys the object that runs one script. The constructor starts it in state
 * Created, copies the name and path into fixed fields and loads the file from the copied path. The
 * destructor frees what the object owns, sub-scripts first; each goes through DeleteScriptObject,
 * which runs this same destructor, so the tree below goes too. The linked window, layers, input
 * and tables are left alone, as the object does not own them.
 */
#include "script/script_object.h"

#include <cstring>

#include "framework/data_file.h"
#include "script/command_record.h"

namespace {

// Copies at most 63 bytes of text into a 64-byte field.
void CopyName(char (&field)[kScriptNameSize], const char* text) {
  // The zero fill supplies the terminator: an 80-byte text keeps its first 63 bytes and field[63]
  // stays 0. A null text leaves an empty string.
  std::memset(field, 0, sizeof field);
  if (text == nullptr) return;
  const size_t length = strnlen(text, kScriptNameSize - 1);
  std::memcpy(field, text, length);
}

}  // namespace

ScriptObject::ScriptObject(HWND window_, const char* name_, const char* path_,
                           ScriptEndAction endAction_, LayerGroup* layers_, int tag_,
                           MouseState* mouse_, KeyRecord* keys_, VariableTable* variables_,
                           MotionLibrary* motions_)
    : window(window_),
      layers(layers_),
      mouse(mouse_),
      keys(keys_),
      variables(variables_),
      motions(motions_),
      tag(tag_),
      file(nullptr),
      endAction(endAction_),
      state(ScriptState::Created),
      endState(0),
      lineNumber(0),
      linesRead(0),
      fileLine(0),
      clicksLeft(0),
      clickRect{},
      inputTimeout(0.0),
      waitSeconds(0.0),
      typing(0),
      skipping(0),
      choiceMode(0),
      chosenChoice(0),
      choices{},
      labelJumpActive(0),
      jumpLabel{},
      ifResult(0),
      depth(0),
      beside(0),
      called(0),
      messageLayer{},
      messageMotion{},
      paramCounter(0) {
  CopyName(name, name_);
  CopyName(path, path_);
  file = new DataFile();
  // This is the member, not path_, so it must be filled first, and a path over 63 bytes is loaded
  // in its shortened form.
  file->Load(path);
}

ScriptObject::~ScriptObject() {
  for (ScriptObject* child : children) DeleteScriptObject(child);
  children.clear();
  for (CommandRecord* record : commandLog) delete record;
  commandLog.clear();
  // ResetRunState can leave this pointer null, hence the test.
  if (file != nullptr) {
    file->Close();
    delete file;
    file = nullptr;
  }
}

void ScriptObject::ResetRunState() {
  window = nullptr;
  layers = nullptr;
  mouse = nullptr;
  keys = nullptr;
  variables = nullptr;
  motions = nullptr;
  tag = 0;
  file = nullptr;
  lineNumber = 0;
  linesRead = 0;
  fileLine = 0;
}

void ScriptObject::ResetNames() {
  std::memset(name, 0, sizeof name);
  std::memset(path, 0, sizeof path);
  endAction = ScriptEndAction{0};
  state = ScriptState::Created;
  endState = 0;
  clicksLeft = 0;
  std::memset(clickRect, 0, sizeof clickRect);
  inputTimeout = 0.0;
  waitSeconds = 0.0;
  typing = 0;
  skipping = 0;
  choiceMode = 0;
  chosenChoice = 0;
  std::memset(choices, 0, sizeof choices);
  labelJumpActive = 0;
  std::memset(jumpLabel, 0, sizeof jumpLabel);
  ifResult = 0;
  called = 0;
  std::memset(messageLayer, 0, sizeof messageLayer);
  std::memset(messageMotion, 0, sizeof messageMotion);
}

void DeleteScriptObject(ScriptObject* script) { delete script; }
