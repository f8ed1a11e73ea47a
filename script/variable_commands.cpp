// VarStr and VarNum define script variables, VarSet assigns them.
#include <cmath>

#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_lines.h"
#include "script/script_object.h"
#include "script/variable_table.h"

namespace {

// These codes serve twice: as the opcode of the log record and as the op that tells the two
// setters whether to define or assign.
constexpr int kVarSet = 131;
constexpr int kVarStr = 132;
constexpr int kVarNum = 133;

}  // namespace

int ScriptObject::SetStringVariable(VariableTable* table, int op, const char* name,
                                    const char* value) {
  // A null table counts as done, so VarStr and VarNum go on without an error when the script has
  // no variables.
  if (table == nullptr || (op != kVarStr && op != kVarSet)) return 0;
  StringVariable* variable = table->FindString(name);
  if (op == kVarStr) {
    if (variable != nullptr) return -1;
    table->strings.push_back(new StringVariable{name, value});
    return 0;
  }
  if (variable == nullptr) return -1;
  variable->value = value;
  return 0;
}

int ScriptObject::SetNumericVariable(VariableTable* table, int op, const char* name,
                                     double value) {
  if (table == nullptr || (op != kVarNum && op != kVarSet)) return 0;
  NumericVariable* variable = table->FindNumber(name);
  if (op == kVarNum) {
    if (variable != nullptr) return -1;
    // A value between -1 and 0 truncates to -0, which would read "-0.000" in a text.
    double whole = std::trunc(value);
    // -0.0 compares equal to 0.0, so this replaces it with plain zero: -0.5 is stored as 0, while
    // -1.7 stays -1.
    if (whole == 0.0) whole = 0.0;
    table->numbers.push_back(new NumericVariable{name, whole});
    return 0;
  }
  if (variable == nullptr) return -1;
  // Assignment keeps the fraction: after VarNum with 2.9 the variable holds 2, after VarSet with
  // 2.9 it holds 2.9.
  variable->value = value;
  return 0;
}

// The name is taken first because the kind of variable it finds decides whether the next parameter
// is read as a text or as a number. Strings are searched first, so a name shared by both kinds
// assigns the string. An unknown name changes nothing and leaves the value parameter unread.
CommandResult RunVarSet(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kVarSet);
  char name[kScriptLineSize];
  if (!TakeString(script, call, record, name, kScriptLineSize)) return CommandResult::Fail;
  if (script.variables == nullptr) return CommandResult::Next;
  if (script.variables->FindString(name) != nullptr) {
    char value[kScriptLineSize];
    if (!TakeString(script, call, record, value, kScriptLineSize)) return CommandResult::Fail;
    // The result can be ignored: the lookup above has just found the variable, so the assignment
    // cannot give -1.
    ScriptObject::SetStringVariable(script.variables, kVarSet, name, value);
  } else if (script.variables->FindNumber(name) != nullptr) {
    double value = 0.0;
    if (!TakeNumber(script, call, record, 0.0, value)) return CommandResult::Fail;
    ScriptObject::SetNumericVariable(script.variables, kVarSet, name, value);
  }
  return CommandResult::Next;
}

// Both parameters are taken before the table is touched, so a failed read defines nothing.
CommandResult RunVarStr(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kVarStr);
  char name[kScriptLineSize];
  char value[kScriptLineSize];
  if (!TakeString(script, call, record, name, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeString(script, call, record, value, kScriptLineSize)) return CommandResult::Fail;
  if (ScriptObject::SetStringVariable(script.variables, kVarStr, name, value) != 0) {
    // The message for VariableDefined names the variable, so the name goes into the call along
    // with the error.
    call.errorName = name;
    return Fail(script, call, ScriptError::VariableDefined);
  }
  return CommandResult::Next;
}

CommandResult RunVarNum(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kVarNum);
  char name[kScriptLineSize];
  double value = 0.0;
  if (!TakeString(script, call, record, name, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeNumber(script, call, record, 0.0, value)) return CommandResult::Fail;
  // The result is not tested: defining an existing number keeps its old value and the script goes
  // on, whereas VarStr stops with an error.
  ScriptObject::SetNumericVariable(script.variables, kVarNum, name, value);
  return CommandResult::Next;
}
