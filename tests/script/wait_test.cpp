// The waits on the virtual clock (InputWait with clicks and timeouts, InputWait2, WaitTime,
// MoveWait, Reset) and what the step does to them: skip mode, the Ctrl key and auto mode.
#include <string>

#include "game/effect_setting.h"
#include "game/skip_state.h"
#include "game/voice_mode.h"
#include "platform/testing/platform.h"
#include "script_fixture.h"

namespace script_test {
namespace {

class WaitTest : public ScriptTest {
 protected:
  // A script that waits with `wait` and then defines the variable "done".
  ScriptObject* RunWait(const std::string& wait) {
    return Run(Lines({wait, "#VarNum\"done\",1;", "#WaitTime,100;"}));
  }
  bool Done() { return variables->FindNumber("done") != nullptr; }
};

TEST_F(WaitTest, InputWaitWithoutParametersTakesOneClickAnywhereOnTheScreen) {
  ScriptObject* script = RunWait("#InputWait;");
  Step();
  EXPECT_EQ(1, script->clicksLeft);
  EXPECT_EQ(0, script->clickRect[0]);
  EXPECT_EQ(600, script->clickRect[3]);
  Step(30);
  EXPECT_FALSE(Done());
  Click(801, 300);  // outside: only skip mode would stop
  EXPECT_FALSE(Done());
  Click(800, 600);  // the far corner counts
  EXPECT_TRUE(Done());
}

TEST_F(WaitTest, TwoClicksAreTwoClicks) {
  RunWait("#InputWait,2;");
  Step();
  Click(10, 10);
  EXPECT_FALSE(Done());
  Click(10, 10);
  EXPECT_TRUE(Done());
}

TEST_F(WaitTest, AClickBeforeTheTimeoutContinuesAtOnceAndFinishesTheMotions) {
  Layer* moving = layers->CreateLayer("moving", 0, 0);
  ScriptObject* script = RunWait("#InputWait,1,2;");
  Step();
  moving->END = 0;
  moving->REALTIME = 1;  // does not hold the loop
  Step(10);
  EXPECT_FALSE(Done());
  Click(10, 10);
  EXPECT_TRUE(Done());
  EXPECT_EQ(1, moving->END);
  EXPECT_EQ(0.0, script->inputTimeout);
}

TEST_F(WaitTest, ATimeoutWithoutAClickContinuesInTheFollowingStep) {
  Layer* moving = layers->CreateLayer("moving", 0, 0);
  RunWait("#InputWait,1,2;");
  Step();
  moving->END = 0;
  moving->REALTIME = 1;
  int frames = 0;
  while (!Done() && frames < 400) {
    Step();
    ++frames;
  }
  // 2 s are 125 frames of 16 ms; the wait ends in the step that reaches them, the loop runs in
  // the next one, and the motions are left running.
  EXPECT_EQ(126, frames);
  EXPECT_EQ(0, moving->END);
  moving->END = 1;
}

TEST_F(WaitTest, NoClicksWithATimeoutEndsInTheNextStep) {
  RunWait("#InputWait,0,3;");
  Step();
  EXPECT_FALSE(Done());
  Step();
  EXPECT_TRUE(Done());
}

TEST_F(WaitTest, InputWait2WaitsOnlyWithEffectsOn) {
  theApp.config.effects = EffectSetting::Off;
  RunWait("#InputWait2;");
  Step();
  EXPECT_TRUE(Done());

  ForgetVariables();
  theApp.config.effects = EffectSetting::On;
  WriteScript("data/scp/on.txt", Lines({"#InputWait2;", "#VarNum\"done\",1;"}));
  ScriptObject* on = Start("data/scp/on.txt");
  DeleteScriptObject(scripts.front());  // the first script is no longer stepped
  scripts.erase(scripts.begin());
  Step(5);
  EXPECT_FALSE(Done());
  EXPECT_EQ(1, on->clicksLeft);
  Click(1, 1);
  EXPECT_TRUE(Done());
}

TEST_F(WaitTest, WaitTimeHoldsForItsDurationOnTheClock) {
  RunWait("#WaitTime,0.5;");
  Step();
  int frames = 0;
  while (!Done() && frames < 100) {
    Step();
    ++frames;
  }
  // 0.5 s is reached 32 frames (512 ms) after the command; the loop runs one step later.
  EXPECT_EQ(33, frames);
}

TEST_F(WaitTest, WaitTimeZeroHoldsForNoTimeButEndsTheCall) {
  RunWait("#WaitTime,0;");
  Step();
  EXPECT_FALSE(Done());
  Step();
  EXPECT_TRUE(Done());
}

TEST_F(WaitTest, AClickDuringWaitTimeOnlyStopsSkipMode) {
  ScriptObject* script = RunWait("#WaitTime,1;");
  Step();
  theApp.skipState = SkipState::On;
  Step();
  Click(5, 5);
  EXPECT_EQ(SkipState::Stopping, theApp.skipState);
  EXPECT_GT(script->waitSeconds, 0.0);
  EXPECT_FALSE(Done());
}

TEST_F(WaitTest, ResetStopsSkipAndAutoModeAndClearsTheSkipFlags) {
  Layer* layer = layers->CreateLayer("a", 0, 0);
  ScriptObject* script = Run(Lines({"#InputWait;", "#Reset;", "#InputWait;"}));
  theApp.skipState = SkipState::On;
  theApp.autoState = SkipState::On;
  Step();  // skip mode sets SKIP and ends the click wait
  EXPECT_EQ(1, layer->SKIP);
  EXPECT_EQ(1, script->skipping);
  Step();  // Reset
  EXPECT_EQ(0, layer->SKIP);
  EXPECT_EQ(0, script->skipping);
  EXPECT_EQ(SkipState::Stopping, theApp.skipState);
  EXPECT_EQ(SkipState::Stopping, theApp.autoState);
}

TEST_F(WaitTest, MoveWaitResumesWhenTheMotionHasFinished) {
  ScriptObject* script = Run(Lines({
      "#Layer\"slow\";",
      "#Layer\"clock\";",
      "#Move\"sixty\"",
      ",60,\"END\",1;",
      "}",
      "#Move\"realtime\"",
      ",0,\"REALTIME\",1;",
      ",600,\"END\",1;",
      "}",
      "#TextLayerDraw\"clock\"\"realtime\";",
      "#TextLayerDraw\"slow\"\"sixty\";",
      "#MoveWait;",
      "#VarNum\"done\",1;",
  }));
  Step();
  Layer* slow = LayerNamed("slow");
  ASSERT_NE(nullptr, slow);
  int frames = 0;
  while (slow->END == 0 && frames < 200) {
    EXPECT_FALSE(Done()) << frames;
    Step();
    ++frames;
  }
  EXPECT_EQ(60, frames);
  EXPECT_FALSE(Done());
  Step();  // the first step that finds it finished
  EXPECT_TRUE(Done());
  EXPECT_EQ(0, LayerNamed("clock")->END);  // still running, REALTIME: it does not hold
  (void)script;
}

TEST_F(WaitTest, SkipModeEndsClickWaitsAndAClickStopsIt) {
  Layer* layer = layers->CreateLayer("a", 0, 0);
  ScriptObject* script = RunWait("#InputWait,5;");
  theApp.skipState = SkipState::On;
  Step();
  EXPECT_EQ(5, script->clicksLeft);
  Step();  // skip mode ends the wait and the loop runs on in the same step
  EXPECT_TRUE(Done());
  EXPECT_EQ(1, layer->SKIP);
  Click(1, 1);
  EXPECT_EQ(SkipState::Stopping, theApp.skipState);
  EXPECT_EQ(0, script->skipping);
}

TEST_F(WaitTest, HoldingCtrlSkipsAndShowsTheIndicator) {
  Layer* layer = layers->CreateLayer("a", 0, 0);
  ScriptObject* script = RunWait("#InputWait;");
  Step();
  HoldKey(InputButton::Ctrl, true);
  Step();
  EXPECT_EQ(1, script->skipping);
  EXPECT_EQ(1, layer->SKIP);
  Layer* indicator = systemButtons->layers[4];  // "lay_if05"
  EXPECT_STREQ("data/if/if06btn_skip_c.png", indicator->imageFile);
  Step();
  EXPECT_TRUE(Done());
  theApp.autoWaiting = 7;
  HoldKey(InputButton::Ctrl, false);
  Step();
  EXPECT_EQ(0, script->skipping);
  EXPECT_EQ(0, layer->SKIP);
  EXPECT_EQ(0, theApp.autoWaiting);
  EXPECT_STREQ("data/dmy/null.png", indicator->imageFile);
}

struct AutoCase {
  int effects;
  int voiceMode;
  int steps;  // the step after the one that found the message finished in which it advances
};

TEST_F(WaitTest, AutoModeAdvancesAfterItsWait) {
  const AutoCase cases[] = {
      {EffectSetting::On, VoiceMode::None, 300},
      {EffectSetting::Off, VoiceMode::None, 360},
      {EffectSetting::On, VoiceMode::Short, 360},
      {EffectSetting::On, VoiceMode::Long, 302},
  };
  Layer* message = layers->CreateLayer("msg", 0, 0);
  for (const AutoCase& c : cases) {
    theApp.config.effects = c.effects;
    theApp.save.voiceMode = c.voiceMode;
    theApp.autoState = SkipState::On;
    theApp.autoWaiting = 0;
    theApp.autoCounter = 0;
    ScriptObject* script = Start("data/scp/none.txt");
    script->messageLayer[0] = message->id;
    script->clicksLeft = 1;
    script->Update();  // finds the message finished
    ASSERT_EQ(1, theApp.autoWaiting);
    int steps = 0;
    while (script->clicksLeft > 0 && steps < 1000) {
      script->Update();
      ++steps;
    }
    EXPECT_EQ(c.steps, steps) << c.effects << " " << c.voiceMode;
    scripts.pop_back();
    DeleteScriptObject(script);
  }
}

// A script started beside its parent (ScpProcess) that waits for nothing leaves the click-wait
// icon and the auto wait to the parent: both go as they go without it. (Two wait lengths: with
// both scripts counting, which one reaches the end of the wait first depends on its parity.)
TEST_F(WaitTest, AScriptBesideTheParentLeavesItTheIconAndTheAutoWait) {
  WriteScript("data/scp/side.txt", Lines({"#WaitTime,100;"}));
  Layer* message = layers->CreateLayer("msg", 0, 0);  // its motion has finished
  Layer* icon = systemButtons->layers[0];
  struct Seen {
    int iconFrame;
    double iconSX;
    double iconAlpha;
    int autoSteps;
  };
  for (const int autoWait : {300, 301}) {
    SCOPED_TRACE(autoWait);
    Seen seen[2] = {};
    for (int beside = 0; beside < 2; ++beside) {
      theApp.autoState = SkipState::Off;
      theApp.autoWaiting = 0;
      theApp.autoCounter = 0;
      theApp.clickIconFrame = -1;
      theApp.clickIconDelay = 0;
      theApp.config.autoWait = autoWait;
      theApp.config.effects = EffectSetting::On;
      theApp.save.voiceMode = VoiceMode::None;
      ForgetVariables();
      ScriptObject* script =
          Run(Lines({beside == 1 ? "#ScpProcess\"data/scp/side.txt\";" : "#WaitTime,0;",
                     "#InputWait;", "#InputWait;", "#VarNum\"done\",1;", "#WaitTime,100;"}));
      script->messageLayer[0] = message->id;
      Step(2);  // the first InputWait waits
      ASSERT_EQ(1, script->clicksLeft);
      ASSERT_EQ(static_cast<size_t>(beside), script->children.size());
      Step(40);
      seen[beside].iconFrame = theApp.clickIconFrame;
      seen[beside].iconSX = icon->SX;
      seen[beside].iconAlpha = icon->A;

      Click(10, 10);  // on to the second InputWait, which auto mode ends
      ASSERT_EQ(1, script->clicksLeft);
      theApp.autoState = SkipState::On;
      while (!Done() && seen[beside].autoSteps < 1000) {
        Step();
        ++seen[beside].autoSteps;
      }
      scripts.pop_back();
      DeleteScriptObject(script);
    }
    EXPECT_EQ(seen[0].iconFrame, seen[1].iconFrame);
    EXPECT_EQ(seen[0].iconSX, seen[1].iconSX);
    EXPECT_EQ(seen[0].iconAlpha, seen[1].iconAlpha);
    EXPECT_EQ(seen[0].autoSteps, seen[1].autoSteps);
    // Without the side script: the icon faded in and cycles; the wait is the setting's.
    EXPECT_GT(seen[0].iconFrame, 0);
    EXPECT_GT(seen[0].iconSX, 0.0);
    EXPECT_GT(seen[0].iconAlpha, 0.5);
    EXPECT_GE(seen[0].autoSteps, autoWait);
  }
}

}  // namespace
}  // namespace script_test
