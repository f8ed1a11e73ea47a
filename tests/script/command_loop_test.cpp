// The command loop: the line rules, the error messages with the line of the file they name, the
// label search, the motion check, the end of a script and the resume of a saved game.
#include <cstring>
#include <string>

#include "game/skip_state.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using CommandLoopTest = ScriptTest;

struct ErrorCase {
  std::vector<std::string> lines;
  const char* message;  // with the line number it names
};

TEST_F(CommandLoopTest, ErrorsNameTheLineOfTheFileAndShowTheirText) {
  const std::string name64(64, 'n');
  const ErrorCase cases[] = {
      {{"#VarNum\"a\",1;"}, "2行目：スクリプトの終端に達しました。\n"},
      {{"//", "", std::string(255, 'x')}, "3行目：バッファオーバーです(命令が長すぎます)。\n"},
      {{"#Reset"}, "1行目：有効な命令ではありません。命令を確認して下さい。\n"},
      {{"@here;", "#MsgBox;"},
       "2行目：文字列が見つかりません。「\"」で文字列を囲んでいない可能性があります\n"},
      {{"#MsgBox\"abc"}, "1行目：「\"」が閉じられていない可能性があります。\n"},
      {{"#Layer\"" + name64 + "\";"},
       "1行目：バッファーオーバーが発生しました。危険回避の為、値を取得しませんでした。\n"},
      {{"#WaitTime,[a;"}, "1行目：スタックオーバーが発生しました。\n"},
      {{"//", "#WaitTime,1/0;"}, "2行目：式が間違っています。\n"},
      {{"#IFMode;"}, "1行目：パラメータが見つかりません\n"},
      {{"#WaitTime,12"}, "1行目：パラメータを解析できません。\n"},
      {{"#WaitTime,1%0;"}, "1行目：(DIV/0)が発生しました。(０で割ることはできません)\n"},
      {{"#VarStr\"s\"\"1\";", "#VarStr\"s\"\"2\";"},
       "2行目：すでに定義済みの変数(s)です、再定義はできません\n"},
      {{"#MsgBox\"[a\";"}, "1行目：書式が間違っています\n"},
      {{"#Layer\"L\";", "#Layer\"L\";"}, "2行目：すでに定義されているレイヤーです\n"},
      {{"#LayerLoad\"none\"\"f.png\";"}, "1行目：レイヤーが定義されていません\n"},
      {{"#Layer\"L\";", "#TextLayerDraw\"L\"\"nomotion\";"},
       "2行目：モーションが定義されていません\n"},
      {{"#IF,1;\"=\",1;"}, "1行目：式が間違っています。\n"},
  };
  int index = 0;
  for (const ErrorCase& c : cases) {
    const std::string path = "data/scp/error" + std::to_string(index++) + ".txt";
    WriteScript(path, Lines(c.lines));
    ScriptObject* script = Start(path);
    Step();
    EXPECT_EQ(ScriptState::Error, script->state) << c.message;
    EXPECT_EQ(c.message, ErrorText());
    for (Layer* layer : layers->layers) layer->name[0] = '\0';  // the next case starts afresh
  }
}

TEST_F(CommandLoopTest, AMissingFileIsReportedOnTheFirstLine) {
  ScriptObject* script = Start("data/scp/missing.txt");
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("1行目：ファイルが正常に読み込まれていません。\n", ErrorText());
}

TEST_F(CommandLoopTest, AnErrorAfterEarlierCallsNamesTheLineOfTheFile) {
  std::vector<std::string> lines;
  for (int i = 0; i < 117; ++i) lines.push_back(i % 2 == 0 ? "// filler" : "@label;");
  lines.push_back("#WaitTime,0;");  // line 118 ends the first call
  lines.push_back("#VarNum\"a\",1;");
  lines.push_back("#VarNum\"b\",1;");
  lines.push_back("#Reset");  // line 121, the third line of the second call
  ScriptObject* script = Run(Lines(lines));
  Step();
  EXPECT_EQ(ScriptState::Running, script->state);
  // Comments and labels do not end a call, so the first step took 118 lines. This one reads three
  // more, and 118 + 3 gives the 121 of the message.
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("121行目：有効な命令ではありません。命令を確認して下さい。\n", ErrorText());
  EXPECT_EQ(3, script->lineNumber);  // the count of the call itself is kept as it was
}

TEST_F(CommandLoopTest, LinesLoseTheirBlanksAndNamesAreExact) {
  // The first six lines must not yield. `#reset;` differs from Reset in case only and is passed
  // over, as are the unknown name and the bare `#;`. Blanks are dropped before a name is matched,
  // so both the spaced VarNum and `#Reset ;` run.
  ScriptObject* script = Run(Lines({
      "#reset;",
      "\t  #VarNum \"x\" , 1 ;",
      "  // not a comment once indented, and ignored",
      "plain text is ignored",
      "#Unknown_Command1;",
      "#;",
      "#Reset ;",
      "#VarNum\"after\",1;",
      "#ExitScp;",
  }));
  theApp.skipState = SkipState::On;
  Step();
  EXPECT_EQ(SkipState::Stopping, theApp.skipState);  // the Reset ran and yielded
  EXPECT_NE(nullptr, variables->FindNumber("x"));
  EXPECT_EQ(nullptr, variables->FindNumber("after"));
  EXPECT_EQ(7, script->lineNumber);
  Step(2);
  EXPECT_NE(nullptr, variables->FindNumber("after"));
  EXPECT_EQ(ScriptState::Finished, script->state);
  EXPECT_EQ("", ErrorText());
}

TEST_F(CommandLoopTest, ALineOf254BytesIsReadAndOneOf255IsTooLong) {
  // Two slashes and 252 letters make 254 bytes. One more is an error even in a comment, so the
  // length is checked before the comment is dropped.
  const std::string comment254 = "//" + std::string(252, 'c');
  ScriptObject* ok = Run(Lines({comment254, "#ExitScp;"}));
  Step(2);
  EXPECT_EQ(ScriptState::Finished, ok->state);
  WriteScript("data/scp/long.txt", Lines({comment254 + "c", "#ExitScp;"}));
  ScriptObject* tooLong = Start("data/scp/long.txt");
  Step();
  EXPECT_EQ(ScriptState::Error, tooLong->state);
  EXPECT_EQ("1行目：バッファオーバーです(命令が長すぎます)。\n", ErrorText());
}

TEST_F(CommandLoopTest, ALabelJumpSkipsToItsLabel) {
  ScriptObject* script = Run(Lines({
      "@end;",
      "#LabelJump\"end\";",
      "#VarNum\"skipped\",1;",
      "@other;",
      "#VarNum\"skipped2\",1;",
      "@end;",
      "#VarNum\"after\",1;",
      "#LabelJump\"nowhere\";",
      "@nowhere",
  }));
  Step();
  EXPECT_EQ(nullptr, variables->FindNumber("skipped"));
  EXPECT_EQ(nullptr, variables->FindNumber("skipped2"));
  EXPECT_NE(nullptr, variables->FindNumber("after"));
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("9行目：有効な命令ではありません。命令を確認して下さい。\n", ErrorText());
}

TEST_F(CommandLoopTest, ALabelAboveTheJumpIsNeverFound) {
  ScriptObject* script = Run(Lines({"@top;", "#LabelJump\"top\";", "#VarNum\"x\",1;"}));
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ(nullptr, variables->FindNumber("x"));
  EXPECT_EQ("4行目：スクリプトの終端に達しました。\n", ErrorText());
}

TEST_F(CommandLoopTest, RunningMotionsHoldTheLoop) {
  Layer* still = layers->CreateLayer("still", 0, 0);
  Layer* realtime = layers->CreateLayer("clock", 0, 0);
  Layer* message = layers->CreateLayer("MSG1Lay", 0, 0);
  // Each WaitTime of 0 ends one call, so linesRead rises by one for each step in which the loop is
  // not held.
  ScriptObject* script = Run(Lines({"#WaitTime,0;", "#WaitTime,0;", "#WaitTime,0;"}));
  still->END = 0;
  Step();
  EXPECT_EQ(0, script->linesRead);
  still->END = 1;
  realtime->END = 0;
  realtime->REALTIME = 1;
  Step();
  EXPECT_EQ(1, script->linesRead);  // a REALTIME layer does not hold it
  // The exemption for REALTIME does not reach the layer named MSG1Lay: with the same two values as
  // the clock layer it stops the loop for all three steps.
  message->END = 0;
  message->REALTIME = 1;
  Step(3);
  EXPECT_EQ(1, script->linesRead);  // the message layer does, REALTIME or not
  message->END = 1;
  Step();
  EXPECT_EQ(2, script->linesRead);
  realtime->END = 1;
}

TEST_F(CommandLoopTest, AfterExitScpNothingIsRead) {
  ScriptObject* script = Run(Lines({"#ExitScp;", "#VarNum\"x\",1;"}));
  Step();
  EXPECT_EQ(ScriptState::Running, script->state);  // the next step marks it
  Step();
  EXPECT_EQ(ScriptState::Finished, script->state);
  EXPECT_EQ(1, script->linesRead);
  // A direct call on the finished script returns 0 and leaves the count alone, so RunCommands
  // itself keeps to the end.
  EXPECT_EQ(0, script->RunCommands());
  EXPECT_EQ(1, script->linesRead);
  EXPECT_EQ(nullptr, variables->FindNumber("x"));
}

TEST_F(CommandLoopTest, AResumedScriptSkipsItsSavedLinesAndRestoresTheLayers) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 10; ++i) lines.push_back("#VarNum\"early" + std::to_string(i) + "\",1;");
  lines.push_back("#VarNum\"eleventh\",[missing];");
  lines.push_back("#WaitTime,0;");
  ScriptObject* script = Run(Lines(lines));

  // Restoring writes images and motions into layers that already exist, and it happens in the
  // first step, so they must be made before it.
  Layer* background = layers->CreateLayer("bg", 0, 0);
  Layer* button = layers->CreateLayer("btn", 0, 0);
  button->kind = LayerKind::ChoiceButton;
  layers->CreateLayer("unsaved", 0, 0);
  std::strcpy(theApp.save.layerName[0], "bg");
  std::strcpy(theApp.save.layerMotion[0], "sysShow_0ms");
  std::strcpy(theApp.save.layerImage[0], "data/bg/room.png");
  std::strcpy(theApp.save.layerName[1], "btn");
  std::strcpy(theApp.save.layerMotion[1], "sysShow_0ms");
  std::strcpy(theApp.save.layerImage[1], "data/sel/a_n.png");
  std::strcpy(theApp.save.layerName[3], "unsaved");  // after the empty entry 2: not restored
  theApp.save.resumeFlag = 1;
  theApp.save.savedLineCount = 10;

  Step();
  EXPECT_EQ(0, theApp.save.resumeFlag);
  EXPECT_EQ(nullptr, variables->FindNumber("early10"));
  EXPECT_NE(nullptr, variables->FindNumber("eleventh"));
  EXPECT_EQ(12, script->linesRead);
  EXPECT_STREQ("data/bg/room.png", background->imageFile);
  EXPECT_STREQ("data/sel/a_n.png", button->imageFile);
  EXPECT_EQ(&motions->motions[4]->keyframeList, background->keyframeList);
  EXPECT_EQ(&motions->motions[5]->keyframeList, button->keyframeList);  // buttons start hidden
  EXPECT_STREQ("", layers->layers[2]->imageFile);
}

TEST_F(CommandLoopTest, AResumeBeyondTheEndIsTheEndOfTheScript) {
  ScriptObject* script = Run(Lines({"#VarNum\"a\",1;"}));
  theApp.save.resumeFlag = 1;
  // Passing five lines of a one-line file meets its end during the skip: `a` stays undefined, and
  // the line after the last, 2, is named.
  theApp.save.savedLineCount = 5;
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ(nullptr, variables->FindNumber("a"));
  EXPECT_EQ("2行目：スクリプトの終端に達しました。\n", ErrorText());
}

}  // namespace
}  // namespace script_test
