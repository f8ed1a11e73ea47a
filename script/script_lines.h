// Reading and sorting the lines of a script file: every line read counts, blank and comment
// lines are passed over, TAB and SPACE are deleted, "}" and ";" close blocks, and "#" and "@"
// lines carry a name of ASCII letters, digits and "_".
#pragma once

#include <string_view>

#include "script/command_call.h"

// Reads the next line into call.line (linesRead and fileLine count it). False after a failure,
// with the error (end of the script, line too long, file not loaded) set for the line that was
// to be read.
bool ReadScriptLine(ScriptObject& script, CommandCall& call);
// An empty line, or one that begins with LF, CR LF or "//" (tested before the blanks go).
bool IsBlankOrComment(const char* line);
// Deletes every single-byte TAB and SPACE, walking by Shift-JIS characters.
void DeleteBlanks(char* line);
// A line whose first byte is "}" or ";".
bool IsBlockEnd(const char* line);
// The name after the "#" or "@" at line[0]; false when it runs to the end of the line. The
// cursor of the call is left after the name.
bool TakeLineName(CommandCall& call, std::string_view& name);
// Sets the error of the call for the line the script stands on.
CommandResult Fail(ScriptObject& script, CommandCall& call, ScriptError error);
