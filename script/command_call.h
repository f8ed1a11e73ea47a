// The working state of one call of the command loop, which the commands read their parameters
// from and report their errors into, and the form of a command.
#pragma once

#include <string>

#include "script/script_error.h"

class ScriptObject;

inline constexpr int kScriptLineSize = 256;  // a line holds at most 254 bytes and its end

struct CommandCall {
  char line[kScriptLineSize] = {};
  const char* cursor = line;  // where the next parameter reader starts
  ScriptError error = ScriptError::None;
  int errorLine = 0;
  std::string errorName;  // the variable named by VariableDefined
};

// How a command leaves the loop: on with the next line, end the call, or end it with the error
// set in the call.
enum class CommandResult { Next, Yield, Fail };

using CommandHandler = CommandResult (*)(ScriptObject& script, CommandCall& call);
