// The script commands, by family; command_table.cpp maps their names to them.
#pragma once

#include "script/command_call.h"

// Waits (wait_commands.cpp).
CommandResult RunInputWait(ScriptObject& script, CommandCall& call);
// Each handler here has the same signature, so the name table can hold them uniformly; it returns
// Next to go on with the following line, Yield to hand control back, or Fail when an error stops
// the command.
CommandResult RunInputWait2(ScriptObject& script, CommandCall& call);
CommandResult RunWaitTime(ScriptObject& script, CommandCall& call);
CommandResult RunReset(ScriptObject& script, CommandCall& call);
CommandResult RunMoveWait(ScriptObject& script, CommandCall& call);

// Choices (choice_commands.cpp).
CommandResult RunSelectWait(ScriptObject& script, CommandCall& call);

// Control flow and sub-scripts (flow_commands.cpp).
CommandResult RunLabelJump(ScriptObject& script, CommandCall& call);
// Sees an ELSE line reached by running into it; the ELSE that ends a failed IF is consumed by
// RunIf's own skip.
CommandResult RunElse(ScriptObject& script, CommandCall& call);
CommandResult RunEndIf(ScriptObject& script, CommandCall& call);
CommandResult RunIf(ScriptObject& script, CommandCall& call);
// Puts the caller into WaitingForChild, while RunScpProcess starts a child and leaves the caller's
// state as it was.
CommandResult RunScpCall(ScriptObject& script, CommandCall& call);
CommandResult RunExitScp(ScriptObject& script, CommandCall& call);
CommandResult RunDeleteScp(ScriptObject& script, CommandCall& call);
CommandResult RunScpProcess(ScriptObject& script, CommandCall& call);
CommandResult RunTitleBack(ScriptObject& script, CommandCall& call);

// Variables (variable_commands.cpp).
CommandResult RunVarSet(ScriptObject& script, CommandCall& call);
CommandResult RunVarStr(ScriptObject& script, CommandCall& call);
CommandResult RunVarNum(ScriptObject& script, CommandCall& call);

// Messages (message_commands.cpp).
CommandResult RunMsgDraw(ScriptObject& script, CommandCall& call);
// Shares ReadKeyframeBlock with RunMove, but asks it for whole values where RunMove keeps
// fractions.
CommandResult RunMsgMove(ScriptObject& script, CommandCall& call);

// Layers and motions (layer_commands.cpp).
CommandResult RunLayerDraw(ScriptObject& script, CommandCall& call);
// Takes no transition, unlike RunLayerDraw, and checks the motion before it changes the layer or
// its save entry.
CommandResult RunTextLayerDraw(ScriptObject& script, CommandCall& call);
CommandResult RunLayerLoad(ScriptObject& script, CommandCall& call);
// Chooses the picture from the text window opacity; the string given by the script goes to the
// save entry instead.
CommandResult RunTextLayerLoad(ScriptObject& script, CommandCall& call);
CommandResult RunLayer(ScriptObject& script, CommandCall& call);
CommandResult RunSelLayer(ScriptObject& script, CommandCall& call);
CommandResult RunTextLayer(ScriptObject& script, CommandCall& call);
CommandResult RunMove(ScriptObject& script, CommandCall& call);

// Sounds (sound_commands.cpp).
CommandResult RunBgmDraw(ScriptObject& script, CommandCall& call);
CommandResult RunSeDraw(ScriptObject& script, CommandCall& call);
CommandResult RunBgmLoad(ScriptObject& script, CommandCall& call);
CommandResult RunSeLoad(ScriptObject& script, CommandCall& call);

// Flags, the interface and the window (flag_commands.cpp).
CommandResult RunCgFlag(ScriptObject& script, CommandCall& call);
CommandResult RunSceFlag(ScriptObject& script, CommandCall& call);
CommandResult RunMovieLoad(ScriptObject& script, CommandCall& call);
CommandResult RunMsgBox(ScriptObject& script, CommandCall& call);
// The mode stored here decides whether RunMsgDraw reads its text block.
CommandResult RunIfMode(ScriptObject& script, CommandCall& call);
CommandResult RunSetCaption(ScriptObject& script, CommandCall& call);
