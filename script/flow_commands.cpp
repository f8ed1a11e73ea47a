// Commands that choose which lines run: the label jump, IF / ELSE / ENDIF, the sub-scripts
// (ScpCall with the scenario's routing of fixed file names, ScpProcess) and the ends of a script.
#include <cstring>
#include <string_view>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_lines.h"
#include "script/script_object.h"

namespace {

// Runs the commands that decide which line or script comes next. The handlers keep their flow
// state on the ScriptObject and tell the loop how to go on through their CommandResult. RunIf
// leaves its outcome in ifResult, which RunElse reads and RunEndIf clears, while SkipBranch reads
// past the lines of a branch not taken. RunScpCall sends its file name through RouteScript, where
// flags may swap it, and starts a child that the parent waits for; RunScpProcess starts one
// without routing or waiting.
constexpr int kLabelJump = 127;
constexpr int kIf = 128;
constexpr int kScpCall = 134;
constexpr int kExitScp = 136;
constexpr int kDeleteScp = 5;
constexpr int kScpProcess = 140;

// Skips the lines of a branch that does not run, up to a line beginning with "}" or ";", an
// ENDIF line or, when `elseEnds`, an ELSE line; that line is consumed with the skip.
CommandResult SkipBranch(ScriptObject& script, CommandCall& call, bool elseEnds) {
  for (;;) {
    if (!ReadScriptLine(script, call)) return CommandResult::Fail;
    if (IsBlockEnd(call.line) || IsBlankOrComment(call.line)) {
      ++script.lineNumber;
      if (IsBlockEnd(call.line)) return CommandResult::Next;
      continue;
    }
    DeleteBlanks(call.line);
    if (call.line[0] != '#') continue;
    std::string_view name;
    // A "#" line must yield a name even inside a skipped branch; otherwise the command fails.
    if (!TakeLineName(call, name)) return Fail(script, call, ScriptError::InvalidCommand);
    if (name == "ENDIF" || (elseEnds && name == "ELSE")) {
      ++script.lineNumber;
      return CommandResult::Next;
    }
  }
}

// The scenario's routing of the scripts that ScpCall runs.
void RouteScript(char (&path)[kScriptNameSize]) {
  SaveBlock& save = theApp.save;
  ConfigBlock& config = theApp.config;
  // This view keeps the length of the incoming name, so it is compared only before the first
  // replace; later checks use strcmp on the current content.
  const std::string_view given = path;

  struct FlagRow {
    const char* path;
    int32_t* flag;
    int32_t value;
  };
  // Asking for one of these files sets its flag before the replacements below read the flags.
  // B02_02e.txt sets routeFlags[0] to 1, so a later call of B02_04a.txt keeps its name instead of
  // becoming B02_04b.txt.
  const FlagRow flagRows[] = {
      {"data/scp/SceEnd_CE.txt", &config.endingFlags[0], 1},
      {"data/scp/SceEnd_EF.txt", &config.endingFlags[1], 2},
      {"data/scp/SceEnd_B.txt", &config.endingFlags[2], 3},
      {"data/scp/Sce_DG01_05s01.txt", &save.routeFlags[2], 1},
      {"data/scp/Sce_DG01_06s01.txt", &save.routeFlags[3], 1},
      {"data/scp/Sce_DG01_07s01.txt", &save.routeFlags[4], 1},
      {"data/scp/B02_05as02.txt", &save.routeFlags[1], 1},
      {"data/scp/B02_02e.txt", &save.routeFlags[0], 1},
      {"data/scp/B01_01s02a.txt", &save.routeFlags[5], 1},
  };
  for (const FlagRow& row : flagRows) {
    if (given == row.path) {
      *row.flag = row.value;
      break;
    }
  }

  auto replace = [&path](const char* to) {
    // Clearing the whole buffer ends the new name and drops the tail of a longer old one;
    // RunScpCall copies all of path into the save block.
    std::memset(path, 0, sizeof path);
    std::memcpy(path, to, std::strlen(to));
  };
  auto is = [&path](const char* name) { return std::strcmp(path, name) == 0; };

  if (is("data/scp/B02_01s02.txt") && save.routeFlags[5] == 0) replace("data/scp/B02_01s03.txt");
  if (is("data/scp/B02_04a.txt") && save.routeFlags[0] == 0) replace("data/scp/B02_04b.txt");
  if (is("data/scp/B03_02s01.txt") && save.routeFlags[1] == 0) replace("data/scp/B03_02s02.txt");
  if (is("data/scp/Sce_DG01_09a.txt")) {
    // Flags 1, 1, 1 keep 09a; 0, 0, 0 give 09b; a mix such as 1, 0, 1 is neither all nor none and
    // gives 09c.
    const bool all = save.routeFlags[2] == 1 && save.routeFlags[3] == 1 && save.routeFlags[4] == 1;
    const bool none = save.routeFlags[2] == 0 && save.routeFlags[3] == 0 && save.routeFlags[4] == 0;
    if (none) {
      replace("data/scp/Sce_DG01_09b.txt");
    } else if (!all) {
      replace("data/scp/Sce_DG01_09c.txt");
    }
  }
  struct InfoRow {
    const char* path;
    int entry;
  };
  const InfoRow infoRows[] = {
      {"data/scp/SceEnd_EFInfo.txt", 1},
      {"data/scp/SceEnd_CEInfo.txt", 0},
      {"data/scp/SceEnd_BInfo.txt", 2},
  };
  for (const InfoRow& row : infoRows) {
    if (is(row.path)) {
      // Tested before the mark is set, so the first call shows the info script and later ones go
      // to the title script.
      if (config.endingInfoShown[row.entry] > 0) replace("data/scp/SceGoTitle.txt");
      config.endingInfoShown[row.entry] = 1;
    }
  }
}

// A running sub-script of `parent` on that file, with the parent's links; `beside` for one that
// runs beside its parent rather than in its place.
ScriptObject* StartChild(ScriptObject& parent, const char* path, bool beside = false) {
  ScriptObject* child =
      new ScriptObject(parent.window, path, path, ScriptEndAction::Delete, parent.layers,
                       parent.tag, parent.mouse, parent.keys, parent.variables, parent.motions);
  child->depth = parent.depth + 1;
  // A child of a script that runs beside its parent counts as beside too, even when ScpCall starts
  // it.
  child->beside = beside || parent.beside != 0 ? 1 : 0;
  child->state = ScriptState::Running;
  parent.children.push_back(child);
  return child;
}

}  // namespace

CommandResult RunLabelJump(ScriptObject& script, CommandCall& call) {
  // Only arms the jump: flag and label are left on the script, and no line is searched for here.
  script.labelJumpActive = 1;
  CommandRecord* record = script.LogCommand(kLabelJump);
  if (!TakeString(script, call, record, script.jumpLabel, kScriptNameSize)) {
    return CommandResult::Fail;
  }
  return CommandResult::Next;
}

CommandResult RunIf(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kIf);
  double a = 0.0;
  double b = 0.0;
  char op[kScriptLineSize];
  if (!TakeMandatoryNumber(script, call, record, a)) return CommandResult::Fail;
  if (!TakeString(script, call, record, op, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeMandatoryNumber(script, call, record, b)) return CommandResult::Fail;
  bool holds = false;
  // Testing op[0] first sends an empty operator to BadExpression without looking at op[1]. A lone
  // "=" or "!" ends there too, as those need the second "=".
  if (op[0] != '\0' && op[1] == '=') {
    switch (op[0]) {
      case '!':
        holds = a != b;
        break;
      case '<':
        holds = a <= b;
        break;
      case '=':
        holds = a == b;
        break;
      case '>':
        holds = a >= b;
        break;
      default:
        return Fail(script, call, ScriptError::BadExpression);
    }
  } else if (op[0] == '<') {
    holds = a < b;
  } else if (op[0] == '>') {
    holds = a > b;
  } else {
    return Fail(script, call, ScriptError::BadExpression);
  }
  if (holds) {
    script.ifResult = 1;
    return CommandResult::Next;
  }
  // With 3, "<=" and 2 the comparison is false: ifResult becomes 2 and the skip may stop at an
  // ELSE, whose branch then runs without RunElse being called.
  script.ifResult = 2;
  return SkipBranch(script, call, true);
}

CommandResult RunElse(ScriptObject& script, CommandCall& call) {
  // The value is 1 when the true branch has run down to its ELSE; passing false keeps a further
  // ELSE from ending the skip.
  if (script.ifResult == 1) return SkipBranch(script, call, false);
  return CommandResult::Next;
}

CommandResult RunEndIf(ScriptObject& script, CommandCall& call) {
  script.ifResult = 0;
  return CommandResult::Next;
}

CommandResult RunScpCall(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kScpCall);
  char path[kScriptNameSize] = {};
  if (!TakeString(script, call, record, path, kScriptNameSize)) return CommandResult::Fail;
  // Checked before RouteScript, so a refused call leaves the route and ending flags as they were.
  if (script.depth >= kScriptNestingLimit) return Fail(script, call, ScriptError::StackOverflow);
  RouteScript(path);
  StartChild(script, path)->called = 1;
  script.state = ScriptState::WaitingForChild;
  // From here a save resumes the called script, which has read none of its lines yet.
  std::memcpy(theApp.save.resumeScript, path, sizeof path);
  theApp.save.savedLineCount = 0;
  return CommandResult::Yield;
}

CommandResult RunScpProcess(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kScpProcess);
  char path[kScriptNameSize] = {};
  if (!TakeString(script, call, record, path, kScriptNameSize)) return CommandResult::Fail;
  if (script.depth >= kScriptNestingLimit) return Fail(script, call, ScriptError::StackOverflow);
  // Unlike ScpCall, this leaves the parent's state and the script that a save resumes unchanged.
  StartChild(script, path, true);
  return CommandResult::Yield;
}

CommandResult RunExitScp(ScriptObject& script, CommandCall& call) {
  script.LogCommand(kExitScp);
  // Only the end state is noted here; script.state is not touched.
  script.endState = static_cast<int>(ScriptState::Finished);
  return CommandResult::Yield;
}

CommandResult RunDeleteScp(ScriptObject& script, CommandCall& call) {
  script.LogCommand(kDeleteScp);
  return CommandResult::Yield;
}

CommandResult RunTitleBack(ScriptObject& script, CommandCall& call) {
  script.endState = static_cast<int>(ScriptState::Finished);
  theApp.screenPhase = ScreenPhase::Leave;
  return CommandResult::Yield;
}
