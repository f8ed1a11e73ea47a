/*
 * Links command names to the functions that run them. The command loop passes the name after '#'
 * to FindCommand, which searches the table from the top, and then calls the handler it gets back.
 */
#include "script/command_table.h"

#include "script/commands.h"

// Keep kCommandCount equal to the number of rows: too many rows don't compile, and too few leave
// null names that FindCommand can't compare.
const std::array<CommandEntry, kCommandCount> CommandTable = {{
    {"InputWait", RunInputWait},
    {"WaitTime", RunWaitTime},
    {"Reset", RunReset},
    {"MsgDraw", RunMsgDraw},
    {"MoveWait", RunMoveWait},
    {"LayerDraw", RunLayerDraw},
    {"TextLayerDraw", RunTextLayerDraw},
    {"BGMDraw", RunBgmDraw},
    {"SEDraw", RunSeDraw},
    {"LayerLoad", RunLayerLoad},
    {"TextLayerLoad", RunTextLayerLoad},
    {"BGMLoad", RunBgmLoad},
    {"SELoad", RunSeLoad},
    {"Layer", RunLayer},
    {"SelLayer", RunSelLayer},
    {"TextLayer", RunTextLayer},
    {"SelectWait", RunSelectWait},
    {"MsgMove", RunMsgMove},
    {"Move", RunMove},
    {"LabelJump", RunLabelJump},
    {"ELSE", RunElse},
    {"ENDIF", RunEndIf},
    {"IF", RunIf},
    {"CGFlag", RunCgFlag},
    {"SCEFlag", RunSceFlag},
    {"VarSet", RunVarSet},
    {"VarStr", RunVarStr},
    {"VarNum", RunVarNum},
    {"ScpCall", RunScpCall},
    {"ExitScp", RunExitScp},
    {"DeleteScp", RunDeleteScp},
    {"InputWait2", RunInputWait2},
    {"MovieLoad", RunMovieLoad},
    {"MsgBox", RunMsgBox},
    {"ScpProcess", RunScpProcess},
    {"IFMode", RunIfMode},
    {"TitleBack", RunTitleBack},
    {"SetCaption", RunSetCaption},
}};

CommandHandler FindCommand(std::string_view name) {
  for (const CommandEntry& entry : CommandTable) {
    // Whole names are compared, so "IF" doesn't match "IFMode".
    if (name == entry.name) return entry.handler;
  }
  return nullptr;
}
