/*
 * Turns the text of a script line into typed values for the commands. Each Take function runs a
 * reader of the script object from call.cursor, so a command must call them in the order in which
 * its parameters stand on the line. A value that was read goes to out and into the record's log. A
 * negative result is mapped to a ScriptError and passed to Fail, except where an absent number has
 * a fallback or the string is optional.
 */
#include "script/command_params.h"

#include <cstring>

#include "graphics/saturate.h"
#include "script/command_record.h"
#include "script/script_lines.h"
#include "script/script_object.h"

ScriptError StringParamError(int result) {
  switch (result) {
    case -1:
      return ScriptError::StringNotFound;
    case -2:
      return ScriptError::StringNotClosed;
    case -3:
      return ScriptError::BufferOverflow;
    case -4:
      return ScriptError::BadFormat;
    default:
      return ScriptError::Unknown;
  }
}

// The -1 arrives here from mandatory numbers only, as TakeNumber and TakeInt answer it with their
// fallback.
ScriptError NumberParamError(int result) {
  switch (result) {
    case -1:
      return ScriptError::ParameterNotFound;
    case -2:
      return ScriptError::ParameterUnparsable;
    case -3:
      return ScriptError::NoParameter;
    case -4:
      return ScriptError::StackOverflow;
    case -6:
      return ScriptError::BadExpression;
    case -7:
      return ScriptError::DivideByZero;
    default:
      return ScriptError::Unknown;
  }
}

int TakeOptionalString(ScriptObject& script, CommandCall& call, CommandRecord* record, char* out,
                       int fieldSize) {
  // As large as a whole line, so that a text too long for the field is measured here before out is
  // touched.
  char text[kScriptLineSize];
  int result = script.ReadStringParam(text, call.cursor, kScriptLineSize, '"');
  // The result is the length without the terminator, which needs a byte too: a field of 64 takes
  // 63 bytes and refuses 64.
  if (result >= fieldSize) result = -3;
  if (result < 0) {
    out[0] = '\0';
    return result;
  }
  std::memcpy(out, text, static_cast<size_t>(result) + 1);
  script.LogString(record, out);
  return result;
}

bool TakeString(ScriptObject& script, CommandCall& call, CommandRecord* record, char* out,
                int fieldSize) {
  const int result = TakeOptionalString(script, call, record, out, fieldSize);
  if (result >= 0) return true;
  Fail(script, call, StringParamError(result));
  return false;
}

bool TakeNumber(ScriptObject& script, CommandCall& call, CommandRecord* record, double fallback,
                double& out) {
  double value = fallback;
  const int result = script.EvaluateExpression(&value, call.cursor, ',');
  if (result == -1) {
    // Set again because the evaluator was given the address of value.
    value = fallback;
  } else if (result < 0) {
    Fail(script, call, NumberParamError(result));
    return false;
  }
  out = value;
  script.LogNumber(record, value);
  return true;
}

bool TakeMandatoryNumber(ScriptObject& script, CommandCall& call, CommandRecord* record,
                         double& out) {
  double value = 0.0;
  const int result = script.EvaluateExpression(&value, call.cursor, ',');
  if (result < 0) {
    Fail(script, call, NumberParamError(result));
    return false;
  }
  out = value;
  script.LogNumber(record, value);
  return true;
}

bool TakeInt(ScriptObject& script, CommandCall& call, CommandRecord* record, int fallback,
             int& out) {
  double value = fallback;
  const int result = script.EvaluateExpression(&value, call.cursor, ',');
  if (result == -1) {
    value = fallback;
  } else if (result < 0) {
    Fail(script, call, NumberParamError(result));
    return false;
  }
  // The log gets the truncated number: 2.9 is stored and logged as 2.
  out = SaturateToInt(value);
  script.LogNumber(record, out);
  return true;
}

bool TakeMandatoryInt(ScriptObject& script, CommandCall& call, CommandRecord* record, int& out) {
  double value = 0.0;
  if (!TakeMandatoryNumber(script, call, record, value)) return false;
  out = SaturateToInt(value);
  // TakeMandatoryNumber has just logged the untruncated value, so the last logged number is
  // overwritten to match out.
  if (record != nullptr && !record->numericParams.empty()) {
    record->numericParams.back()->value = out;
  }
  return true;
}
