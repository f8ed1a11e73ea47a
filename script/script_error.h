// The interpreter's errors and the texts of their message boxes.
#pragma once

#include <string>

enum class ScriptError : int {
  None = 0,
  EndOfScript = 1,
  LineTooLong = 2,
  FileNotLoaded = 3,
  InvalidCommand = 4,
  StringNotFound = 5,
  StringNotClosed = 6,
  BufferOverflow = 7,
  StackOverflow = 8,
  StackUnderflow = 9,
  BadExpression = 10,
  ParameterNotFound = 11,
  ParameterUnparsable = 12,
  NoParameter = 13,
  DivideByZero = 14,
  UndefinedVariable = 15,
  VariableDefined = 16,
  VariableUndefined = 17,
  BadFormat = 18,
  LayerDefined = 19,
  LayerUndefined = 20,
  MotionDefined = 21,
  MotionUndefined = 22,
  Blank = 9998,
  Unknown = 9999,
};

// The caption of the error box.
extern const char kScriptErrorCaption[];

// The text of an error (it begins with "行目：" and ends with a line feed); `variable` is named
// in the texts of VariableDefined and VariableUndefined.
std::string ScriptErrorText(ScriptError error, const std::string& variable = std::string());
// The whole message: the decimal line number, then the text.
std::string ScriptErrorMessage(ScriptError error, int line,
                               const std::string& variable = std::string());
