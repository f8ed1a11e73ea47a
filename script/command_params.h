// How the commands take their parameters: read from the cursor of the call, logged in the
// command's record, and turned into the call's error when a reader fails.
#pragma once

#include "script/command_call.h"

class CommandRecord;

// The errors of the reader results.
ScriptError StringParamError(int result);
ScriptError NumberParamError(int result);

// A mandatory quoted text for a field of fieldSize bytes (64 for names, paths, labels and
// file names; 256 for texts): a text that does not fit is "value not taken", as one beyond the
// reader's buffer. False with the error set.
bool TakeString(ScriptObject& script, CommandCall& call, CommandRecord* record, char* out,
                int fieldSize);
// An optional quoted text: the reader's result, -3 for a text too long for the field; on a
// failure out is empty. Logged when read.
int TakeOptionalString(ScriptObject& script, CommandCall& call, CommandRecord* record, char* out,
                       int fieldSize);
// A number that takes `fallback` when absent; false with the error set for the other failures.
bool TakeNumber(ScriptObject& script, CommandCall& call, CommandRecord* record, double fallback,
                double& out);
// A number without default: absent is ParameterNotFound.
bool TakeMandatoryNumber(ScriptObject& script, CommandCall& call, CommandRecord* record,
                         double& out);
// As TakeNumber, truncated toward zero (saturating at the int range) and logged so.
bool TakeInt(ScriptObject& script, CommandCall& call, CommandRecord* record, int fallback,
             int& out);
bool TakeMandatoryInt(ScriptObject& script, CommandCall& call, CommandRecord* record, int& out);
