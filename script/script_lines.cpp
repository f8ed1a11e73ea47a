/*
 * Fetches script lines into a CommandCall and tells what kind of line each one is. ReadScriptLine
 * fills call.line and sets the cursor to its start; the tests and TakeLineName then work on that
 * buffer. A failure is kept in the call as an error with its line number.
 */
#include "script/script_lines.h"

#include <cstring>

#include "framework/data_file.h"
#include "framework/sjis_text.h"
#include "script/script_object.h"

bool ReadScriptLine(ScriptObject& script, CommandCall& call) {
  const int result =
      script.file != nullptr ? script.file->ReadLine(call.line, kScriptLineSize) : 3;
  call.cursor = call.line;
  if (result == 0) {
    ++script.linesRead;
    ++script.fileLine;
    return true;
  }
  call.line[0] = '\0';
  call.error = result == 1   ? ScriptError::EndOfScript
               : result == 2 ? ScriptError::LineTooLong
                             : ScriptError::FileNotLoaded;
  call.errorLine = script.fileLine + 1;
  return false;
}

bool IsBlankOrComment(const char* line) {
  return line[0] == '\0' || line[0] == '\n' || (line[0] == '\r' && line[1] == '\n') ||
         (line[0] == '/' && line[1] == '/');
}

void DeleteBlanks(char* line) {
  // No second byte of a two-byte character is a TAB or a SPACE, so a line without those bytes
  // has nothing to delete.
  if (std::strchr(line, '\t') != nullptr) ReplaceMbcsChar(line, "\t", "");
  if (std::strchr(line, ' ') != nullptr) ReplaceMbcsChar(line, " ", "");
}

bool IsBlockEnd(const char* line) { return line[0] == '}' || line[0] == ';'; }

bool TakeLineName(CommandCall& call, std::string_view& name) {
  // Skips the marker byte, so the line must not be empty.
  const char* start = call.line + 1;
  const char* p = start;
  while (IsAsciiAlnum(*p) || *p == '_') ++p;
  name = std::string_view(start, static_cast<size_t>(p - start));
  call.cursor = p;
  // "#top:" gives "top" with the cursor on ":"; "#top" alone sets the same name but returns false.
  return *p != '\0';
}

CommandResult Fail(ScriptObject& script, CommandCall& call, ScriptError error) {
  call.error = error;
  call.errorLine = script.fileLine;
  return CommandResult::Fail;
}
