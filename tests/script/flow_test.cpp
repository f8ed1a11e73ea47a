// IF / ELSE / ENDIF, the routing of ScpCall with the save and settings flags, sub-scripts side by
// side, the nesting bound, and the ends of a script; the variable commands.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "game/screen_mode.h"
#include "script/command_record.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using FlowTest = ScriptTest;

// Each row runs one IF block and names what must be left behind. In ifResult, 1 stands after a
// condition that held, 2 after one that failed, and 0 once an ENDIF has been executed as a
// command. So `1 <> 2` with an ELSE ends at 1, because the skip that starts at the ELSE swallows
// the ENDIF, while `2 < 2` with an ELSE ends at 0, because the else branch runs on into it.
struct IfCase {
  const char* condition;  // the IF line
  bool withElse;
  const char* ran;        // the variable that the branch that ran defines
  int ifResult;           // after the lines: an ENDIF consumed by a skip leaves it
};

TEST_F(FlowTest, IfRunsOneBranch) {
  const IfCase cases[] = {
      {"#IF,1;\"<=\",2;", false, "then", 0},
      {"#IF,3;\"<=\",2;", false, "after", 2},
      {"#IF,2;\"<\",2;", true, "else", 0},
      {"#IF,1;\"<>\",2;", true, "then", 1},
      {"#IF,2.5;\"==\",2.5;", true, "then", 1},
      {"#IF,2;\"!=\",2;", true, "else", 0},
      {"#IF,3;\">=\",3;", true, "then", 1},
      {"#IF,4;\">\",3;", true, "then", 1},
  };
  int index = 0;
  for (const IfCase& c : cases) {
    // The rows share the names "then", "else" and "after". Without this, a "then" defined by the
    // first row would still be found in the second, where no branch may run.
    ForgetVariables();
    std::vector<std::string> lines = {c.condition, "#VarNum\"then\",1;"};
    if (c.withElse) {
      // The blanks before and after the word are deliberate: a skip looking for its ELSE has to
      // recognise an indented line as well.
      lines.push_back("  #ELSE ;");
      lines.push_back("#VarNum\"else\",1;");
    }
    lines.push_back("#ENDIF;");
    lines.push_back("#VarNum\"after\",1;");
    // Keeps the script in its wait when the step ends. A script that runs out of lines goes into
    // Error, and the check for an empty error text after the loop would then fail.
    lines.push_back("#WaitTime,100;");
    const std::string path = "data/scp/if" + std::to_string(index++) + ".txt";
    WriteScript(path, Lines(lines));
    ScriptObject* script = Start(path);
    Step();
    EXPECT_NE(nullptr, variables->FindNumber(c.ran)) << c.condition;
    EXPECT_NE(nullptr, variables->FindNumber("after")) << c.condition;
    // "after" is defined whichever way the IF goes, so finding it does not tell that the branch
    // was skipped. The count does: 0 for the row whose condition fails without an ELSE, exactly 1
    // for the others.
    const int branches = (variables->FindNumber("then") ? 1 : 0) +
                         (variables->FindNumber("else") ? 1 : 0);
    EXPECT_EQ(std::string(c.ran) == "after" ? 0 : 1, branches) << c.condition;
    EXPECT_EQ(c.ifResult, script->ifResult) << c.condition;
    // The fixture's list must not keep a pointer to a script that the test deletes itself, so the
    // entry goes together with the object.
    scripts.pop_back();
    DeleteScriptObject(script);
  }
  EXPECT_EQ("", ErrorText());
}

// An operator outside the known set stops the script at the IF line itself, before any branch is
// chosen. "=<" is refused although "<=" is accepted, so the order of the two characters matters.
TEST_F(FlowTest, UnknownOperatorsAreBadExpressions) {
  for (const char* op : {"=<", "!", "=", "", "~="}) {
    WriteScript("data/scp/op.txt", Lines({std::string("#IF,1;\"") + op + "\",2;"}));
    ScriptObject* script = Start("data/scp/op.txt");
    Step();
    EXPECT_EQ(ScriptState::Error, script->state) << op;
    // The exact comparison in each round also means that the message of the round before is no
    // longer in the text.
    EXPECT_EQ("1行目：式が間違っています。\n", ErrorText()) << op;
    scripts.pop_back();
    DeleteScriptObject(script);
  }
}

// A bare semicolon line closes a skip just as ELSE or ENDIF does. Here the failed IF skips only
// the first VarNum; the lines after the semicolon run normally, so the ENDIF is executed as a
// command and sets ifResult back to 0 instead of being swallowed with its value left at 2.
TEST_F(FlowTest, ASkipEndsAtALineThatBeginsWithASemicolon) {
  ScriptObject* script = Run(Lines({
      "#IF,1;\">\",2;",
      "#VarNum\"skipped\",1;",
      ";",
      "#VarNum\"after\",1;",
      "#ENDIF;",
      "#WaitTime,100;",
  }));
  Step();
  EXPECT_EQ(nullptr, variables->FindNumber("skipped"));
  EXPECT_NE(nullptr, variables->FindNumber("after"));
  EXPECT_EQ(0, script->ifResult);
}

// A skip has no bound but the end of the script, and getting there is an error rather than a quiet
// finish. The reported line is 3 for a script of two lines, as the search has already gone past
// the last one.
TEST_F(FlowTest, AnUnclosedSkipRunsToTheEnd) {
  ScriptObject* script = Run(Lines({"#IF,1;\">\",2;", "#VarNum\"x\",1;"}));
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("3行目：スクリプトの終端に達しました。\n", ErrorText());
}

// One call of ScpCall: the name given to it, the flags in force at that moment, and the script
// that must really run. The arrays are copied whole into the save and config blocks, so their
// lengths have to fit the fields there.
struct RouteCase {
  const char* path;
  int routeFlags[6];
  int endingInfoShown[3];
  const char* runs;
};

// The called name is replaced according to the flags. B02_04a turns into B02_04b unless
// routeFlags[0] is set. Sce_DG01_09a stays only with flags 2, 3 and 4 set; with 2 and 4 alone it
// becomes 09c, with none 09b. An ending information script gives way to SceGoTitle once its own
// endingInfoShown entry is set: entry 0 for CEInfo, entry 2 for BInfo.
TEST_F(FlowTest, ScpCallRoutesFixedNames) {
  const RouteCase cases[] = {
      {"data/scp/B02_04a.txt", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/B02_04b.txt"},
      {"data/scp/B02_04a.txt", {1, 0, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/B02_04a.txt"},
      {"data/scp/B02_01s02.txt", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/B02_01s03.txt"},
      {"data/scp/B03_02s01.txt", {0, 1, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/B03_02s01.txt"},
      {"data/scp/Sce_DG01_09a.txt", {0, 0, 1, 1, 1, 0}, {0, 0, 0}, "data/scp/Sce_DG01_09a.txt"},
      {"data/scp/Sce_DG01_09a.txt", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/Sce_DG01_09b.txt"},
      {"data/scp/Sce_DG01_09a.txt", {0, 0, 1, 0, 1, 0}, {0, 0, 0}, "data/scp/Sce_DG01_09c.txt"},
      {"data/scp/SceEnd_CEInfo.txt", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, "data/scp/SceEnd_CEInfo.txt"},
      {"data/scp/SceEnd_CEInfo.txt", {0, 0, 0, 0, 0, 0}, {1, 0, 0}, "data/scp/SceGoTitle.txt"},
      {"data/scp/SceEnd_BInfo.txt", {0, 0, 0, 0, 0, 0}, {0, 0, 1}, "data/scp/SceGoTitle.txt"},
  };
  for (const RouteCase& c : cases) {
    // Both arrays are written anew for every row, because a call can change them itself: calling
    // an ending information script marks it as shown.
    std::copy(std::begin(c.routeFlags), std::end(c.routeFlags), theApp.save.routeFlags);
    std::copy(std::begin(c.endingInfoShown), std::end(c.endingInfoShown),
              theApp.config.endingInfoShown);
    ScriptObject* script = Run(Lines({"#VarNum\"a\",1;", std::string("#ScpCall\"") + c.path + "\";"}));
    Step();
    ASSERT_EQ(1u, script->children.size()) << c.path;
    // The child carries the replaced name in path and name alike, and the save block gets the same
    // one. If the save kept the name as written, a resume could start another script than the one
    // that was running.
    EXPECT_STREQ(c.runs, script->children[0]->path) << c.path;
    EXPECT_STREQ(c.runs, script->children[0]->name) << c.path;
    EXPECT_STREQ(c.runs, theApp.save.resumeScript) << c.path;
    EXPECT_EQ(ScriptState::WaitingForChild, script->state);
    // A save from here resumes the called script at its top; the caller keeps its own count.
    EXPECT_EQ(0, theApp.save.savedLineCount) << c.path;
    EXPECT_EQ(2, script->linesRead);
    EXPECT_EQ(ScriptEndAction::Delete, script->children[0]->endAction);
    scripts.pop_back();
    DeleteScriptObject(script);
  }
}

// The two rounds depend on each other. The first call finds endingInfoShown[1] unset, runs the
// information script and sets the entry; the second finds it set and is sent to SceGoTitle.
// Resetting the flags between the rounds would defeat the test.
TEST_F(FlowTest, AnEndingInformationScriptRunsOnlyTheFirstTime) {
  for (const char* runs : {"data/scp/SceEnd_EFInfo.txt", "data/scp/SceGoTitle.txt"}) {
    ScriptObject* script = Run(Lines({"#ScpCall\"data/scp/SceEnd_EFInfo.txt\";"}));
    Step();
    ASSERT_EQ(1u, script->children.size());
    EXPECT_STREQ(runs, script->children[0]->path);
    EXPECT_EQ(1, theApp.config.endingInfoShown[1]);
    scripts.pop_back();
    DeleteScriptObject(script);
  }
}

// Calling certain scripts leaves a mark by name alone. An ending script stores its index plus one
// in endingFlags (CE 1, EF 2, B 3), while a route script stores 1 in its entry of routeFlags. The
// first kind lives in the config block, the second in the save block.
TEST_F(FlowTest, ScpCallSetsTheRouteAndEndingFlags) {
  const struct {
    const char* path;
    int32_t* flag;
    int value;
  } cases[] = {
      {"data/scp/SceEnd_CE.txt", &theApp.config.endingFlags[0], 1},
      {"data/scp/SceEnd_EF.txt", &theApp.config.endingFlags[1], 2},
      {"data/scp/SceEnd_B.txt", &theApp.config.endingFlags[2], 3},
      {"data/scp/Sce_DG01_05s01.txt", &theApp.save.routeFlags[2], 1},
      {"data/scp/B02_02e.txt", &theApp.save.routeFlags[0], 1},
      {"data/scp/B01_01s02a.txt", &theApp.save.routeFlags[5], 1},
  };
  for (const auto& c : cases) {
    ScriptObject* script = Run(Lines({std::string("#ScpCall\"") + c.path + "\";"}));
    Step();
    EXPECT_EQ(c.value, *c.flag) << c.path;
    scripts.pop_back();
    DeleteScriptObject(script);
  }
}

// Follows one call step by step: the parent makes the child and waits, the child runs up to its
// WaitTime, then reaches ExitScp, and is removed one step later. The parent does not lose a step
// at the end, since it goes on in the very step that removes the child.
TEST_F(FlowTest, TheParentGoesOnAfterItsCalledScriptExits) {
  WriteScript("data/scp/sub.txt", Lines({"#VarNum\"sub\",1;", "#WaitTime,0;", "#ExitScp;"}));
  ScriptObject* script = Run(Lines({"#ScpCall\"data/scp/sub.txt\";", "#VarNum\"after\",1;",
                                    "#WaitTime,100;"}));
  // An arbitrary count other than 0, so that the 0 found after the call must have been written by
  // ScpCall.
  theApp.save.savedLineCount = 40;
  Step();
  EXPECT_EQ(ScriptState::WaitingForChild, script->state);
  // A save now resumes the called script at its top.
  EXPECT_STREQ("data/scp/sub.txt", theApp.save.resumeScript);
  EXPECT_EQ(0, theApp.save.savedLineCount);
  Step();  // the sub-script's first call
  EXPECT_NE(nullptr, variables->FindNumber("sub"));
  Step();  // its ExitScp
  EXPECT_EQ(nullptr, variables->FindNumber("after"));
  Step();  // its end: it is deleted and the parent runs on in the same step
  EXPECT_TRUE(script->children.empty());
  EXPECT_EQ(ScriptState::Running, script->state);
  EXPECT_NE(nullptr, variables->FindNumber("after"));
  // And from the end of the call on, the parent at the line after its ScpCall (the resume skips
  // one line fewer than the count).
  EXPECT_STREQ(script->path, theApp.save.resumeScript);
  EXPECT_EQ(2, theApp.save.savedLineCount);
  EXPECT_EQ(3, script->linesRead);
}

// Unlike ScpCall, ScpProcess leaves the parent Running. It still ends the parent's step, which is
// why linesRead is 1 after the first one and "main1" appears only in the second.
TEST_F(FlowTest, ScpProcessRunsBesideItsParent) {
  WriteScript("data/scp/side.txt",
              Lines({"#VarNum\"side1\",1;", "#WaitTime,0;", "#VarNum\"side2\",1;", "#ExitScp;"}));
  ScriptObject* script = Run(Lines({
      "#ScpProcess\"data/scp/side.txt\";",
      "#VarNum\"main1\",1;",
      "#WaitTime,0;",
      "#VarNum\"main2\",1;",
      "#WaitTime,100;",
  }));
  const std::string resume = "data/scp/unchanged.txt";
  // A marker that no script here uses. It must survive to the end, since a script started beside
  // its parent is not a place to resume from.
  std::strcpy(theApp.save.resumeScript, resume.c_str());
  Step();
  EXPECT_EQ(ScriptState::Running, script->state);
  EXPECT_EQ(1, script->linesRead);
  Step();  // both step: the child first, then the parent
  EXPECT_NE(nullptr, variables->FindNumber("side1"));
  EXPECT_NE(nullptr, variables->FindNumber("main1"));
  Step(2);
  EXPECT_NE(nullptr, variables->FindNumber("side2"));
  EXPECT_NE(nullptr, variables->FindNumber("main2"));
  EXPECT_STREQ(resume.c_str(), theApp.save.resumeScript);
  Step(2);
  EXPECT_TRUE(script->children.empty());
}

// Two parents run the same counting child second: one after a child that finishes and is
// removed, one after a child that stays. Frame by frame both counters must have got as far.
TEST_F(FlowTest, RemovingAFinishedChildDoesNotSkipTheNextOne) {
  WriteScript("data/scp/quick.txt", Lines({"#ExitScp;"}));
  WriteScript("data/scp/stays.txt", Lines({"#WaitTime,100;"}));
  for (const std::string counter : {"a", "b"}) {
    // The three variables are separated by waits of 0, so each one defined shows that the counter
    // has been stepped again. The number of them found is a measure of its progress.
    WriteScript("data/scp/counter_" + counter + ".txt",
                Lines({"#WaitTime,0;", "#VarNum\"" + counter + "1\",1;", "#WaitTime,0;",
                       "#VarNum\"" + counter + "2\",1;", "#WaitTime,0;",
                       "#VarNum\"" + counter + "3\",1;", "#WaitTime,100;"}));
  }
  // The counter is the second child here. When quick.txt is removed from in front of it, it moves
  // from index 1 to index 0; a loop that went on to index 1 would leave it out for that frame, and
  // "a" would fall behind "b".
  WriteScript("data/scp/removes.txt",
              Lines({"#ScpProcess\"data/scp/quick.txt\";", "#ScpProcess\"data/scp/counter_a.txt\";",
                     "#WaitTime,100;"}));
  WriteScript("data/scp/keeps.txt",
              Lines({"#ScpProcess\"data/scp/stays.txt\";", "#ScpProcess\"data/scp/counter_b.txt\";",
                     "#WaitTime,100;"}));
  ScriptObject* script = Start("data/scp/removes.txt");
  Start("data/scp/keeps.txt");
  auto counted = [&](const std::string& counter) {
    int count = 0;
    while (count < 3 && variables->FindNumber(counter + std::to_string(count + 1)) != nullptr) {
      ++count;
    }
    return count;
  };
  // Each ScpProcess ends its parent's step, so it takes two steps until both children exist.
  Step(2);
  ASSERT_EQ(2u, script->children.size());
  bool removed = false;
  for (int frame = 3; frame <= 10; ++frame) {
    const size_t before = script->children.size();
    Step();
    // Records that the list really shrank from 2 to 1 during the compared frames. Without it,
    // equal counters would prove nothing about removal.
    removed = removed || (before == 2 && script->children.size() == 1);
    EXPECT_EQ(counted("b"), counted("a")) << "frame " << frame;
  }
  EXPECT_TRUE(removed);
  EXPECT_EQ(1u, script->children.size());
  EXPECT_EQ(3, counted("a"));
}

TEST_F(FlowTest, AScriptThatCallsItselfStopsAtTheNestingBound) {
  WriteScript("data/scp/self.txt", Lines({"#ScpProcess\"data/scp/self.txt\";", "#WaitTime,100;"}));
  ScriptObject* script = Start("data/scp/self.txt");
  Step(kScriptNestingLimit + 3);
  ScriptObject* deepest = script;
  int depth = 0;
  while (!deepest->children.empty()) {
    deepest = deepest->children[0];
    ++depth;
  }
  EXPECT_EQ(kScriptNestingLimit, depth);
  EXPECT_EQ(ScriptState::Error, deepest->state);
  EXPECT_EQ("1行目：スタックオーバーが発生しました。\n", ErrorText());
}

// The child object is made even though its file cannot be read, and it stays in the list in the
// Error state. As it is not removed, the parent is still waiting after five steps and does not
// reach its next line.
TEST_F(FlowTest, AMissingSubScriptLeavesTheParentWaiting) {
  ScriptObject* script = Run(Lines({"#ScpCall\"data/scp/none.txt\";", "#VarNum\"after\",1;"}));
  Step(5);
  EXPECT_EQ(ScriptState::WaitingForChild, script->state);
  ASSERT_EQ(1u, script->children.size());
  EXPECT_EQ(ScriptState::Error, script->children[0]->state);
  EXPECT_EQ("1行目：ファイルが正常に読み込まれていません。\n", ErrorText());
}

TEST_F(FlowTest, TitleBackEndsTheScriptAndLeavesTheScreen) {
  ScriptObject* script = Run(Lines({"#TitleBack;", "#VarNum\"x\",1;"}));
  // Sets a phase other than Leave first, so that the change can only come from the TitleBack
  // command.
  theApp.screenPhase = ScreenPhase::Interact;
  Step(2);
  EXPECT_EQ(ScreenPhase::Leave, theApp.screenPhase);
  EXPECT_EQ(ScriptState::Finished, script->state);
  EXPECT_EQ(nullptr, variables->FindNumber("x"));
  EXPECT_TRUE(script->commandLog.empty());
}

// Despite its name the command does not remove the script: it ends the step, leaves one record in
// the log, and the following line runs in the next step.
TEST_F(FlowTest, DeleteScpOnlyYields) {
  ScriptObject* script = Run(Lines({"#DeleteScp;", "#VarNum\"x\",1;", "#WaitTime,100;"}));
  Step();
  EXPECT_EQ(nullptr, variables->FindNumber("x"));
  ASSERT_EQ(1u, script->commandLog.size());
  EXPECT_EQ(5, script->commandLog[0]->opcode);
  Step();
  EXPECT_NE(nullptr, variables->FindNumber("x"));
}

TEST_F(FlowTest, VariablesAreDefinedOnceAndAssigned) {
  ScriptObject* script = Run(Lines({
      "#VarNum\"x\",2.7;",
      "#VarNum\"y\",-2.7;",
      "#VarNum\"y\",5;",
      "#VarNum\"z\",1;",
      "#VarStr\"z\"\"text\";",
      "#VarSet\"z\"\"other\";",
      "#VarSet\"undefined\",3;",
      "#VarSet\"x\",[x]+0.7;",
      "#VarStr\"s\"\"a\";",
      "#VarStr\"s\"\"b\";",
  }));
  Step();
  EXPECT_EQ(2.7, variables->FindNumber("x")->value);  // 2, then assigned 2.7
  EXPECT_EQ(-2.0, variables->FindNumber("y")->value);
  EXPECT_EQ(1.0, variables->FindNumber("z")->value);
  EXPECT_EQ("other", variables->FindString("z")->value);
  EXPECT_EQ(nullptr, variables->FindNumber("undefined"));
  EXPECT_EQ("a", variables->FindString("s")->value);
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("10行目：すでに定義済みの変数(s)です、再定義はできません\n", ErrorText());
}

// Cutting off -0.5 toward zero yields negative zero in floating point. It compares equal to 0.0,
// so the value check alone would miss it; the sign bit and the formatted text are checked because
// a minus sign could otherwise show up in front of the zeros.
TEST_F(FlowTest, ADefinitionThatTruncatesToZeroIsPlainZero) {
  const char* values[] = {"-0.5", "-0.999", "-0", "0.5", "-(0.25)"};
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(values); ++i) {
    const std::string name = "v" + std::to_string(i);
    lines.push_back("#VarNum\"" + name + "\"," + values[i] + ";");
    // Puts the number into a string through the bracket form, which writes it with three decimals.
    lines.push_back("#VarStr\"t" + name + "\"\"[" + name + "]\";");
  }
  lines.push_back("#WaitTime,100;");
  Run(Lines(lines));
  Step();
  for (size_t i = 0; i < std::size(values); ++i) {
    const std::string name = "v" + std::to_string(i);
    const NumericVariable* number = variables->FindNumber(name);
    ASSERT_NE(nullptr, number) << values[i];
    EXPECT_EQ(0.0, number->value) << values[i];
    EXPECT_FALSE(std::signbit(number->value)) << values[i];
    EXPECT_EQ("0.000", variables->FindString("t" + name)->value) << values[i];
  }
}

}  // namespace
}  // namespace script_test
