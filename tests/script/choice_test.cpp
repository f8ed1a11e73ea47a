// Choices by mouse and by keyboard: the cursor, the hover and pressed looks, the pick and its
// label, the streams stopped by Enter, the choice-stop setting, buttons not yet shown, centred
// buttons, and the limits of a choice block.
#include <filesystem>
#include <string>

#include "game/config_button.h"
#include "game/skip_state.h"
#include "sound/ogg_file.h"
#include "sound/stream_slot.h"
#include "support/ogg_files.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// Builds a script with three buttons and one label for each, and runs it until the choice is open.
// Tests then move the mouse or press keys, step the script, and ask Ran() which label was reached.
class ChoiceTest : public ScriptTest {
 protected:
  // Three buttons of 200 × 40 at x 100 (or centred on x 400 with `align` 1), y 100, 200, 300.
  ScriptObject* RunChoice(int align = 0, const char* extraLines = nullptr,
                          const char* firstImage = "data/sel/one_n.png") {
    // With align 1 the X value is the button's centre, so a width of 200 around 400 covers x 300
    // to 499.
    const std::string x = align == 1 ? "400" : "100";
    std::vector<std::string> lines;
    const char* names[] = {"b1", "b2", "b3"};
    const std::string images[] = {firstImage, "data/sel/two_n.png", "data/sel/three_n.png"};
    for (int i = 0; i < 3; ++i) {
      lines.push_back(std::string("#SelLayer\"") + names[i] + "\",200,40;");
      lines.push_back(std::string("#LayerLoad\"") + names[i] + "\"\"" + images[i] + "\";");
      lines.push_back("#Move\"p" + std::to_string(i) + "\"");
      lines.push_back(",0,\"X\"," + x + ";");
      lines.push_back(",0,\"Y\"," + std::to_string(100 * (i + 1)) + ";");
      // A has to be above 0 here, because a button whose A is 0 can be neither hovered nor picked.
      lines.push_back(",0,\"A\",1;");
      lines.push_back(",0,\"ALIGNX\"," + std::to_string(align) + ";");
      lines.push_back(",1,\"END\",1;");
      lines.push_back("}");
      lines.push_back(std::string("#LayerDraw\"") + names[i] + "\"\"p" + std::to_string(i) + "\";");
    }
    lines.push_back("#MoveWait;");
    lines.push_back("#SelectWait;");
    // A choice line holds the layer, the label to jump to, a number, a value and the text, as
    // TheBlockFillsTheEntries reads them back.
    lines.push_back("\"b1\"\"one\",1,1.5,\"First\";");
    // The comment must not use up an entry: b2 is still expected at index 1.
    lines.push_back("// a comment in the block");
    lines.push_back("\"b2\"\"two\",2,2.5,\"Second\";");
    lines.push_back("\"b3\"\"three\",3,3.5,\"Third\";");
    // Extra lines go inside the block, after the three regular choices and before its closing
    // brace.
    if (extraLines != nullptr) lines.push_back(extraLines);
    lines.push_back("}");
    // Runs only if the script carries on past the block without jumping to a label.
    lines.push_back("#VarNum\"none\",1;");
    for (const char* label : {"one", "two", "three"}) {
      // Each label sets a variable of its own name and then jumps to the end. Without that jump,
      // picking one would run on into two and three and set their variables as well.
      lines.push_back(std::string("@") + label + ";");
      lines.push_back(std::string("#VarNum\"") + label + "\",1;");
      lines.push_back("#LabelJump\"end\";");
    }
    lines.push_back("@end;");
    lines.push_back("#WaitTime,100;");
    ScriptObject* script = Run(Lines(lines));
    Step(4);
    // Every test relies on the choice being open at this point.
    EXPECT_EQ(1, script->choiceMode);
    return script;
  }
  // The variable exists only after its label has run, so its presence is enough and its value does
  // not matter.
  bool Ran(const char* label) { return variables->FindNumber(label) != nullptr; }
  // Sets the key state and runs one step, so a press and a release are seen in separate steps.
  void Enter(bool down) {
    HoldKey(InputButton::Enter, down);
    Step();
  }
};

TEST_F(ChoiceTest, TheBlockFillsTheEntries) {
  ScriptObject* script = RunChoice();
  // This is the index of the last entry, so three choices give 2. A cursor of -1 means that no
  // button is selected.
  EXPECT_EQ(2, theApp.choiceLast);
  EXPECT_EQ(-1, theApp.choiceCursor);
  EXPECT_EQ(1, theApp.save.choicePending);
  const ChoiceEntry& second = script->choices[1];
  EXPECT_EQ(1, second.layerFound);
  EXPECT_EQ(1, second.layerId);
  EXPECT_EQ(2, second.number);
  EXPECT_EQ(2.5, second.value);
  EXPECT_STREQ("two", second.label);
  EXPECT_STREQ("Second", second.text);
  EXPECT_EQ(0, script->choices[3].layerFound);
}

TEST_F(ChoiceTest, UpAndDownMoveTheCursorAndWrap) {
  RunChoice();
  // From no selection Up goes to the first button, not the last. The next Up wraps from 0 to 2,
  // and Down wraps from 2 back to 0.
  PressDirection(InputDirection::Up);
  EXPECT_EQ(0, theApp.choiceCursor);
  PressDirection(InputDirection::Up);
  EXPECT_EQ(2, theApp.choiceCursor);
  PressDirection(InputDirection::Down);
  EXPECT_EQ(0, theApp.choiceCursor);
  // Moving the mouse to a spot outside all buttons also drops a cursor set by the keyboard.
  MoveMouse(5, 5);
  Step();
  EXPECT_EQ(-1, theApp.choiceCursor);
}

TEST_F(ChoiceTest, TheMouseHoversPressesAndPicks) {
  ScriptObject* script = RunChoice();
  Layer* third = LayerNamed("b3");
  // The third button covers y 300 to 339.
  MoveMouse(150, 310);
  Step();
  EXPECT_EQ(1, third->choiceHover);
  // The looks are found by the ending of the image name: _n is normal, _o hovered and _c pressed.
  EXPECT_STREQ("data/sel/three_o.png", third->imageFile);
  // Holding the mouse button changes the look only; the pick is checked after the full click
  // further down.
  mouse.down[0] = 1;
  Step();
  EXPECT_EQ(1, third->choicePress);
  EXPECT_STREQ("data/sel/three_c.png", third->imageFile);
  MoveMouse(150, 10);  // off the button: the normal look again
  Step();
  EXPECT_EQ(0, third->choiceHover);
  EXPECT_STREQ("data/sel/three_n.png", third->imageFile);
  MoveMouse(150, 210);
  Step();
  Click(150, 210);
  EXPECT_EQ(0, script->choiceMode);
  EXPECT_EQ(1, script->choices[1].chosen);
  // The picked button is left at 2, as against 1 while it is merely held.
  EXPECT_EQ(2, LayerNamed("b2")->choicePress);
  EXPECT_EQ(0, theApp.save.choicePending);
  EXPECT_EQ(-1, theApp.choiceLast);
  // The click closes the choice, and the script needs one more step before the label's lines have
  // run.
  Step();
  EXPECT_TRUE(Ran("two"));
  EXPECT_FALSE(Ran("none"));
  EXPECT_FALSE(Ran("one"));
  EXPECT_FALSE(Ran("three"));
}

TEST_F(ChoiceTest, EnterPicksTheCursorButtonAndStopsTheVoiceAndEffects) {
  std::filesystem::create_directories("data/se");
  ASSERT_TRUE(
      sound_test::WriteOgg("data/se/loop.ogg", 1, 8000, sound_test::Signal(1, 8000, 8000, 1)));
  for (int slot : {StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) {
    StreamPlayer& stream = theApp.streams[slot];
    ASSERT_TRUE(stream.Open(&theApp.soundManager, "data/se/loop.ogg", 1, 4, 2)) << slot;
    stream.SetLoop(OggLoopFlag::Whole);
    stream.Play(0, 0);
  }
  RunChoice();
  PressDirection(InputDirection::Down);
  PressDirection(InputDirection::Down);
  EXPECT_EQ(1, theApp.choiceCursor);
  EXPECT_EQ(1, LayerNamed("b2")->choiceHover);
  EXPECT_EQ(0, LayerNamed("b1")->choiceHover);
  Enter(true);
  EXPECT_EQ(1, LayerNamed("b2")->choicePress);
  for (int slot : {StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) {
    EXPECT_EQ(1, theApp.streams[slot].playing.load()) << slot << ": playing until the pick";
  }
  Enter(false);
  for (int slot : {StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2}) {
    EXPECT_EQ(0, theApp.streams[slot].playing.load()) << slot << ": stopped by the pick";
  }
  Step();
  EXPECT_TRUE(Ran("two"));
  EXPECT_FALSE(Ran("one"));
}

TEST_F(ChoiceTest, CentredButtonsAreHitOnlyUnderTheKeyboardCursor) {
  RunChoice(1);
  Layer* first = LayerNamed("b1");
  PressDirection(InputDirection::Down);  // the first button
  EXPECT_EQ(1, first->choiceHover);
  EXPECT_EQ(0, LayerNamed("b2")->choiceHover);
  EXPECT_EQ(0, LayerNamed("b3")->choiceHover);
  // The keyboard cursor puts its point 2 to the right of the left edge: 400 - 200 / 2 + 2 = 302.
  EXPECT_EQ(302, first->choicePointX);
  // With the mouse: x 300 is the left edge, x 500 is past the right one.
  MoveMouse(300, 100);
  Step();
  EXPECT_EQ(1, first->choiceHover);
  MoveMouse(500, 100);
  Step();
  EXPECT_EQ(0, first->choiceHover);
  // The last point inside the button: 300 + 200 - 1 = 499 and 100 + 40 - 1 = 139.
  MoveMouse(499, 139);
  Step();
  EXPECT_EQ(1, first->choiceHover);
}

TEST_F(ChoiceTest, AButtonNotYetShownCannotBePicked) {
  ScriptObject* script = RunChoice();
  // Set after the choice has opened, so the entry exists and only the layer's A keeps it from
  // being picked.
  LayerNamed("b2")->A = 0.0;
  Click(150, 210);
  EXPECT_EQ(1, script->choiceMode);
  EXPECT_EQ(0, LayerNamed("b2")->choiceHover);
  Click(150, 310);  // the button after it still can
  EXPECT_EQ(0, script->choiceMode);
  EXPECT_EQ(1, script->choices[2].chosen);
}

TEST_F(ChoiceTest, TheChoiceStopSettingEndsSkipAndAutoMode) {
  for (bool stop : {false, true}) {
    theApp.configButtonState[ConfigButton::ChoiceStop] = stop ? 'c' : 'n';
    ScriptObject* script = RunChoice();
    theApp.skipState = SkipState::On;
    theApp.autoState = SkipState::On;
    // A wait still running when the button is clicked. Without the stop setting it holds the
    // script back, so the label has not run yet.
    script->waitSeconds = 3.0;
    Click(150, 110);
    EXPECT_EQ(stop ? SkipState::Stopping : SkipState::On, theApp.skipState) << stop;
    EXPECT_EQ(stop ? SkipState::Stopping : SkipState::On, theApp.autoState) << stop;
    // A pending wait is cleared with stop, so the label runs at once.
    EXPECT_EQ(stop, Ran("one")) << stop;
    // Both passes share one fixture, so the first has to be undone by hand. The pointer is taken
    // out of scripts right after the object is deleted, so that nothing uses it again.
    DeleteScriptObject(script);
    scripts.pop_back();
    // The old layers stay in the list, and blanking their names keeps the next pass from finding
    // them as b1 to b3.
    for (Layer* layer : layers->layers) layer->name[0] = '\0';
    // Otherwise a variable set in one pass could make Ran() true in the next.
    ForgetVariables();
    theApp.skipState = SkipState::Off;
    theApp.autoState = SkipState::Off;
  }
}

TEST_F(ChoiceTest, AShortImageNameLoadsNoLooks) {
  // The name is too short to carry an ending such as _n.png. The button still reacts to the mouse
  // but keeps its only image.
  RunChoice(0, nullptr, "a.png");
  MoveMouse(150, 110);
  Step();
  Layer* first = LayerNamed("b1");
  EXPECT_EQ(1, first->choiceHover);
  EXPECT_STREQ("a.png", first->imageFile);
}

TEST_F(ChoiceTest, LinesAfterTheFifthAreReadAndIgnored) {
  // Three regular lines and three extra make six. The block keeps five, so the last index is 4 and
  // the entry there has number 5; the sixth is dropped without an error.
  ScriptObject* script = RunChoice(
      0, "\"b1\"\"x\",4,0,\"4\";\r\n\"b1\"\"x\",5,0,\"5\";\r\n\"b1\"\"x\",6,0,\"6\";");
  EXPECT_EQ(4, theApp.choiceLast);
  EXPECT_EQ(5, script->choices[4].number);
  EXPECT_EQ("", ErrorText());
}

// The second entry's button exists and is shown, but the missing first one ends the visit
// before it: neither the mouse nor the keyboard reaches it.
TEST_F(ChoiceTest, AMissingFirstButtonMakesNothingPickable) {
  ScriptObject* script =
      Run(Lines({"#SelLayer\"b2\",200,40;", "#LayerLoad\"b2\"\"data/sel/two_n.png\";", "#Move\"p\"",
                 ",0,\"X\",100;", ",0,\"Y\",200;", ",0,\"A\",1;", ",1,\"END\",1;", "}",
                 "#LayerDraw\"b2\"\"p\";", "#MoveWait;", "#SelectWait;", "\"none\"\"a\",1,1,\"t\";",
                 "\"b2\"\"b\",2,2,\"u\";", "}", "@a;", "#VarNum\"a\",1;", "@b;", "#VarNum\"b\",1;",
                 "#WaitTime,100;"}));
  Step(4);
  ASSERT_EQ(1, script->choiceMode);
  ASSERT_EQ(1, script->choices[1].layerFound);
  Layer* button = LayerNamed("b2");
  ASSERT_GT(button->A, 0.0);
  MoveMouse(150, 210);
  Step();
  EXPECT_EQ(0, button->choiceHover);
  Click(150, 210);
  PressDirection(InputDirection::Down);
  PressDirection(InputDirection::Down);
  Enter(true);
  Enter(false);
  Step();
  EXPECT_EQ(1, script->choiceMode);
  EXPECT_EQ(0, button->choicePress);
  EXPECT_FALSE(Ran("a"));
  EXPECT_FALSE(Ran("b"));
}

TEST_F(ChoiceTest, AGameSavedAtAChoiceShowsItsMessageAtOnceAndReopensIt) {
  ScriptObject* script = Run(Lines({
      "#TextLayer\"MSG1Lay\";", "#MsgMove\"type\",3;", ",1,\"END\",1;", "}",
      "#SelLayer\"b1\";",
      "#MsgDraw,1,\"MSG1Lay\"\"type\";", "question", "}",
      "#InputWait;",
      "#SelectWait;", "\"b1\"\"a\",1,1,\"t\";", "}",
  }));
  // Set after the script is loaded but before its first step, as if a saved game had been restored
  // while a choice was open.
  theApp.save.choicePending = 1;
  Step(3);
  EXPECT_EQ(0, script->typing);  // shown at once, and the click wait was ended
  EXPECT_EQ(0, script->clicksLeft);
  // The script has passed the message and the click wait by itself, and the flag stays set because
  // the choice is open again.
  EXPECT_EQ(1, script->choiceMode);
  EXPECT_EQ(1, theApp.save.choicePending);
}

}  // namespace
}  // namespace script_test
