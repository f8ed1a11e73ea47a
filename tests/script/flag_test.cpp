// The flag, interface and window commands: the picture and scene flags inside their tables only,
// IFMode with the button bar, the message box, the caption, and MovieLoad.
#include <cstring>
#include <memory>
#include <string>

#include "platform/user/state.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using FlagTest = ScriptTest;

struct FlagCase {
  const char* line;
  int32_t* written;  // null: nothing may change
};

TEST_F(FlagTest, PictureAndSceneFlagsAreWrittenOnlyInsideTheirTables) {
  ConfigBlock& config = theApp.config;
  const FlagCase cases[] = {
      {"#CGFlag;", &config.cgFlags[1][0]},
      {"#CGFlag,12,3;", &config.cgFlags[12][3]},
      {"#CGFlag,99,29;", &config.cgFlags[99][29]},
      {"#CGFlag,100,2;", &config.sceneFlags[0][2]},  // the place stored files hold it in
      {"#SCEFlag,5;", &config.sceneFlags[5][0]},
      {"#SCEFlag,199,29;", &config.sceneFlags[199][29]},
      {"#CGFlag,0;", nullptr},
      {"#CGFlag,101;", nullptr},
      {"#CGFlag,-1;", nullptr},
      {"#CGFlag,5,30;", nullptr},
      {"#CGFlag,5,-1;", nullptr},
      {"#CGFlag,99999999999,99999999999;", nullptr},
      {"#SCEFlag,0;", nullptr},
      {"#SCEFlag,200;", nullptr},
      {"#SCEFlag,5,30;", nullptr},
  };
  for (const FlagCase& c : cases) {
    auto before = std::make_unique<ConfigBlock>(config);
    ScriptObject* script = Run(Lines({c.line, "#WaitTime,100;"}));
    Step();
    if (c.written != nullptr) {
      EXPECT_EQ(1, *c.written) << c.line;
      *c.written = 0;
    }
    EXPECT_EQ(0, std::memcmp(before.get(), &config, sizeof config)) << c.line;
    DeleteScriptObject(script);
    scripts.pop_back();
  }
}

TEST_F(FlagTest, IfModeShowsOrHidesTheButtonBar) {
  ScriptObject* script = Run(Lines({
      "#TextLayer\"msg\";", "#MsgMove\"type\",3;", ",9,\"END\",1;", "}",
      "#MsgDraw,0,\"msg\"\"type\";", "typing", "}",
      "#IFMode,1;", "#WaitTime,0;", "#IFMode,0;", "#WaitTime,100;"}));
  Step();
  EXPECT_EQ(1, theApp.messageActive);
  EXPECT_EQ(0, script->typing);  // the message no longer waits for its click
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(&motions->motions[4]->keyframeList, systemButtons->layers[i]->keyframeList) << i;
  }
  EXPECT_EQ(nullptr, systemButtons->layers[8]->keyframeList);
  Step(15);  // the message layer's motion holds the loop until it has finished
  EXPECT_EQ(0, theApp.messageActive);
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(&motions->motions[5]->keyframeList, systemButtons->layers[i]->keyframeList) << i;
  }
}

TEST_F(FlagTest, MsgBoxShowsAnInformationBox) {
  Run(Lines({"#MsgBox\"お知らせ\";", "#WaitTime,100;"}));
  platform::testing::QueueMessageBoxAnswer(IDOK);
  Step();
  const auto boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("お知らせ", boxes[0].text);
  EXPECT_EQ("情報", boxes[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_OK), boxes[0].flags);
  EXPECT_EQ(nullptr, boxes[0].owner);
}

TEST_F(FlagTest, SetCaptionSetsTheWindowText) {
  Run(Lines({"#SetCaption\"第一章\";", "#WaitTime,100;"}));
  Step();
  platform::detail::Window* window = platform::detail::FindWindowRecord(testDevice->window);
  ASSERT_NE(nullptr, window);
  // The window system holds the caption in UTF-8.
  EXPECT_STREQ(reinterpret_cast<const char*>(u8"第一章"), SDL_GetWindowTitle(window->sdl));
}

TEST_F(FlagTest, MovieLoadOnlyReadsItsParameters) {
  ScriptObject* script = Run(Lines({"#MovieLoad\"op.mpg\",640,480;", "#MovieLoad,1;"}));
  Step();
  ASSERT_EQ(2u, script->commandLog.size());
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("2行目：文字列が見つかりません。「\"」で文字列を囲んでいない可能性があります\n",
            ErrorText());
}

}  // namespace
}  // namespace script_test
