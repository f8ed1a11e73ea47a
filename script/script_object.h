// One running script file. The game screen steps its top-level scripts once per frame with
// Update; a script steps its own sub-scripts the same way. One step handles the sub-scripts, an
// open choice, skip and auto mode, the player's clicks, the click-wait icon and the waits, and
// when nothing holds the script it runs the command loop, which executes lines until a command
// yields (command_loop.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/perf_timer.h"
#include "platform/win_types.h"
#include "script/choice_entry.h"

class CommandRecord;
class DataFile;
class LayerGroup;
class MotionLibrary;
class VariableTable;
struct KeyRecord;
struct MouseState;

enum class ScriptState : int {
  Created = 0,
  Running = 2,
  WaitingForChild = 3,
  Finished = 4,
  Delete = 5,
  Error = 6,
};

// What the owner does with a script that has become Finished.
enum class ScriptEndAction : int {
  Keep = 1,    // it stays in the list (top-level scripts)
  Delete = 3,  // the owner deletes it and removes it from its list (sub-scripts)
};

inline constexpr int kScriptNameSize = 64;      // names, paths and labels hold at most 63 bytes
inline constexpr int kMessageEntryCount = 8;    // messageLayer and messageMotion
inline constexpr int kScriptNestingLimit = 1024;  // sub-scripts below one top-level script

class ScriptObject final {
 public:
  // Zeroes the state, copies name and path (at most 63 bytes each), makes the file and loads
  // path into it (a failed load is reported when the first line is read). State Created.
  ScriptObject(HWND window, const char* name, const char* path, ScriptEndAction endAction,
               LayerGroup* layers, int tag, MouseState* mouse, KeyRecord* keys,
               VariableTable* variables, MotionLibrary* motions);
  // Deletes every child, every command-log record, and closes and deletes the file.
  ~ScriptObject();
  ScriptObject(const ScriptObject&) = delete;
  ScriptObject& operator=(const ScriptObject&) = delete;

  // Zeroes the links (file included) and the line counters. Nothing calls it.
  virtual void ResetRunState();
  // Zeroes name, path and every lifecycle, wait, choice, flow and message field. Nothing calls it.
  virtual void ResetNames();

  // One step (script_step.cpp); returns the state after it.
  int Update();
  // Executes lines until a command yields, the script ends or an error stops it: 0, or -1 after
  // an error, whose message box has then been shown (command_loop.cpp).
  int RunCommands();

  // The parameter readers (parameters.cpp). The cursor is left after what they consumed.
  // A quoted text: its length, or -1 absent, -2 not closed, -3 longer than size - 1 bytes,
  // -4 a "[" without its "]".
  int ReadStringParam(char* out, const char*& cursor, int size, char quote);
  // An expression introduced by `introducer`: 0 zero, 1 positive, 2 negative with the value in
  // *out; -1 absent, -2 not terminated, -4 a "[" without its "]", -6 malformed or "/" by zero,
  // -7 "%" by zero.
  int EvaluateExpression(double* out, const char*& cursor, char introducer);
  // A new record of that code, appended to the command log.
  CommandRecord* LogCommand(int opcode);
  // Appends a parameter to a record with the next running index of this call.
  void LogNumber(CommandRecord* record, double value);
  void LogString(CommandRecord* record, const char* text);

  // Define (op 132, VarStr) or assign (op 131, VarSet) a string variable: 0 done, -1 it exists
  // (define) or does not (assign); any other op does nothing and gives 0.
  static int SetStringVariable(VariableTable* table, int op, const char* name, const char* value);
  // The same for numbers with op 133 (VarNum); a definition truncates the value toward zero.
  static int SetNumericVariable(VariableTable* table, int op, const char* name, double value);

  // Links, not owned.
  HWND window;
  LayerGroup* layers;
  MouseState* mouse;
  KeyRecord* keys;
  VariableTable* variables;
  MotionLibrary* motions;
  int tag;  // given by the creator and handed on to sub-scripts; nothing reads it

  // Owned.
  DataFile* file;
  std::vector<ScriptObject*> children;       // running sub-scripts, in creation order
  std::vector<CommandRecord*> commandLog;
  PerfTimer waitTimer;

  char name[kScriptNameSize];
  char path[kScriptNameSize];

  ScriptEndAction endAction;
  ScriptState state;
  int endState;  // ScriptState::Finished once ExitScp or TitleBack ran, else 0

  int lineNumber;  // lines of the current call that the loop passed over or finished, from 1
  int linesRead;   // lines read from the top of the file; MsgDraw saves it
  int fileLine;    // lines read from the top of the file; error messages name this line

  // Waits.
  int clicksLeft;
  int clickRect[4];  // x1, y1, x2, y2, inclusive
  double inputTimeout;
  double waitSeconds;
  int typing;
  int skipping;

  // Choices.
  int choiceMode;
  int chosenChoice;  // 1-based entry whose label is searched for, else 0
  ChoiceEntry choices[kChoiceCount];

  // Flow.
  int labelJumpActive;
  char jumpLabel[kScriptNameSize];
  int ifResult;  // 1 after a true IF, 2 after a false one, 0 after ENDIF
  int depth;     // 0 for a top-level script, the parent's depth + 1 for a sub-script
  // 1 for a script that ScpProcess started, and for every sub-script below it: it runs beside a
  // parent that keeps the click-wait icon and the auto wait, and leaves both alone.
  int beside;
  int called;    // 1 for a sub-script started by ScpCall, whose parent goes on after it

  // Message.
  int messageLayer[kMessageEntryCount];
  int messageMotion[kMessageEntryCount];

  // Running number of the parameters logged in the current command-loop call.
  int paramCounter;
};

// Destroys a script object and frees its memory: what its owners call.
void DeleteScriptObject(ScriptObject* script);
