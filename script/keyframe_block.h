// The keyframe block of Move and MsgMove: the lines after the command up to a line beginning
// with "}" or ";", each a frame, a quoted motion keyword and a value.
#pragma once

#include "script/command_call.h"

class CommandRecord;
class KeyframeList;

// Adds the keyframes of the block to the list; `wholeValues` truncates each value to an
// integer. Names that are not motion keywords add nothing. Fail on a line that cannot be read
// or a parameter error.
CommandResult ReadKeyframeBlock(ScriptObject& script, CommandCall& call, CommandRecord* record,
                                KeyframeList& list, bool wholeValues);
