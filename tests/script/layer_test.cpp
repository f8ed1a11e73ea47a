// The layer and motion commands: layers created with their kinds and sizes, images loaded, the
// save block's entries they keep (the Cross and Blind hand-over included), the effects setting
// and skip mode, and motions defined by keyframe blocks.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/effect_setting.h"
#include "game/replay_state.h"
#include "graphics/text_layer.h"
#include "graphics/tiled_texture.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using LayerTest = ScriptTest;

// The two numbers mean different things by command: a size for Layer and SelLayer, but the text
// origin for TextLayer. Names go into the save block in the order of creation, so a layer's index
// is also its entry there.
TEST_F(LayerTest, LayersAreCreatedWithTheirKindsAndSizes) {
  Run(Lines({
      "#Layer\"bg\";",
      "#Layer\"narrow\",,;",
      "#SelLayer\"btn\",200,40;",
      "#TextLayer\"msg\",40,450;",
      "#WaitTime,100;",
  }));
  Step();
  Layer* bg = LayerNamed("bg");
  ASSERT_NE(nullptr, bg);
  EXPECT_EQ(LayerKind::Image, bg->kind);
  EXPECT_EQ(800, bg->areaWidth);
  EXPECT_EQ(600, bg->areaHeight);
  EXPECT_EQ(800, LayerNamed("narrow")->areaWidth);  // an empty width is 0: the renderer's size
  Layer* button = LayerNamed("btn");
  EXPECT_EQ(LayerKind::ChoiceButton, button->kind);
  EXPECT_EQ(1, button->choiceEnabled);
  EXPECT_EQ(0, button->choiceHover);
  EXPECT_EQ(200, button->areaWidth);
  // The cast gives null if the command made a plain Layer, so the assertion below checks the class
  // as well as the name.
  TextLayer* text = dynamic_cast<TextLayer*>(LayerNamed("msg"));
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(40, text->originX);
  EXPECT_EQ(450, text->originY);
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(layers->layers[i]->name, theApp.save.layerName[i]);
}

// Names are shared by all kinds of layer: a TextLayer cannot take the name of an existing Layer.
// The refusal comes before anything is added, so the count stays at 1.
TEST_F(LayerTest, ASecondLayerOfTheSameNameIsRefused) {
  ScriptObject* script = Run(Lines({"#Layer\"bg\";", "#TextLayer\"bg\";"}));
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("2行目：すでに定義されているレイヤーです\n", ErrorText());
  EXPECT_EQ(1u, layers->layers.size());
}

// Sizes beyond the largest texture of the device (2048 on the reference device) are refused
// before anything is made; a width of 9999999999 saturates to the largest int.
TEST_F(LayerTest, ALayerLargerThanTheDeviceHoldsIsRefused) {
  struct SizeCase {
    const char* line;
    bool made;
  };
  // The sizes 2049 and 2048 stand on either side of the bound, and one side over it is enough for
  // a refusal. In the last row the width of -5 selects the screen's size, and the height of 30000
  // is then not held against the bound. The names differ because layers made in earlier rounds
  // stay.
  const SizeCase cases[] = {
      {"#Layer\"a\",9999999999;", false},
      {"#Layer\"b\",30000,30000;", false},
      {"#Layer\"c\",1000000000,1000000000;", false},
      {"#SelLayer\"d\",200,2049;", false},
      {"#Layer\"e\",2048,2048;", true},
      {"#Layer\"f\",-5,30000;", true},  // a size of 0 or less is the screen's
  };
  for (const SizeCase& c : cases) {
    const size_t before = layers->layers.size();
    ScriptObject* script = Run(Lines({c.line, "#WaitTime,100;"}));
    Step();
    EXPECT_EQ(c.made ? before + 1 : before, layers->layers.size()) << c.line;
    EXPECT_EQ(c.made ? "" : "1行目：式が間違っています。\n", ErrorText()) << c.line;
    EXPECT_EQ(c.made ? ScriptState::Running : ScriptState::Error, script->state) << c.line;
  }
  // The largest layer allowed is split into 8 tiles across, which makes 256 pixels for each.
  EXPECT_EQ(8, LayerNamed("e")->texture->tilesAcross);
  EXPECT_EQ(800, LayerNamed("f")->areaWidth);
}

// The layers l32 and l33 exist and work, but have no place in the save block. Loading, drawing and
// a Cross between the two must all leave the block alone, as an index of 32 or 33 would land in
// whatever follows the array.
TEST_F(LayerTest, LayersBeyondThe32SavedEntriesKeepNoEntry) {
  std::vector<std::string> lines;
  for (int i = 0; i < 34; ++i) lines.push_back("#Layer\"l" + std::to_string(i) + "\";");
  lines.push_back("#LayerLoad\"l33\"\"x.png\";");
  lines.push_back("#TextLayerDraw\"l33\"\"sysShow_0ms\";");
  lines.push_back("#LayerDraw\"l32\"\"sysShow_0ms\"\"Cross\"\"l33\";");
  lines.push_back("#WaitTime,100;");
  unsigned char before[sizeof(SaveBlock)];
  // Copied as raw bytes before the script runs, so that padding between the fields is equal too
  // when the whole block is compared.
  std::memcpy(before, &theApp.save, sizeof before);
  Run(Lines(lines));
  Step();
  EXPECT_STREQ("l31", theApp.save.layerName[31]);
  EXPECT_STREQ("x.png", LayerNamed("l33")->imageFile);
  EXPECT_EQ("", ErrorText());
  // Only the names of the first 32 layers were written: nothing else of the block changed,
  // neither the entries of other kinds nor the fields after them.
  SaveBlock expected;
  std::memcpy(&expected, before, sizeof expected);
  for (int i = 0; i < 32; ++i) {
    // The comparison covers the bytes behind the terminator as well, so the expected name needs a
    // cleared field around it.
    std::memset(expected.layerName[i], 0, sizeof expected.layerName[i]);
    std::snprintf(expected.layerName[i], sizeof expected.layerName[i], "l%d", i);
  }
  // These comparisons of single arrays tell which one was hit when something goes wrong; the last
  // one, over the whole block, covers the remaining fields.
  EXPECT_EQ(
      0, std::memcmp(expected.layerMotion, theApp.save.layerMotion, sizeof expected.layerMotion));
  EXPECT_EQ(0, std::memcmp(expected.layerName, theApp.save.layerName, sizeof expected.layerName));
  EXPECT_EQ(0,
            std::memcmp(expected.layerImage, theApp.save.layerImage, sizeof expected.layerImage));
  EXPECT_EQ(0,
            std::memcmp(expected.routeFlags, theApp.save.routeFlags, sizeof expected.routeFlags));
  EXPECT_EQ(0, std::memcmp(&expected, &theApp.save, sizeof expected));
}

// LayerLoad shows the file it is given, but TextLayerLoad picks the box picture by the opacity
// setting: 75 leads to textbox_75. The save block nevertheless keeps the name written in the
// script. The applied opacity and the layer's index, 1 for the second layer, are noted in theApp.
TEST_F(LayerTest, LayerLoadAndTextLayerLoadRecordTheirImages) {
  theApp.config.textWindowOpacity = 75;
  Run(Lines({
      "#Layer\"bg\";",
      "#TextLayer\"box\";",
      "#LayerLoad\"bg\"\"data/bg/room.png\";",
      "#TextLayerLoad\"box\"\"recorded.png\";",
      "#WaitTime,100;",
  }));
  Step();
  EXPECT_STREQ("data/bg/room.png", LayerNamed("bg")->imageFile);
  EXPECT_STREQ("data/bg/room.png", theApp.save.layerImage[0]);
  EXPECT_STREQ("data/if/if06obj_textbox_75.png", LayerNamed("box")->imageFile);
  EXPECT_STREQ("recorded.png", theApp.save.layerImage[1]);
  EXPECT_EQ(75, theApp.textboxOpacityApplied);
  EXPECT_EQ(1, theApp.textboxLayerId);
}

TEST_F(LayerTest, DuringAReplayTheMessageBoxIsTheReplayOne) {
  // Has to be set before the step, because the picture is chosen when TextLayerLoad runs.
  theApp.replayState = ReplayState::Running;
  Run(Lines({"#TextLayer\"box\";", "#TextLayerLoad\"box\"\"r.png\";", "#WaitTime,100;"}));
  Step();
  EXPECT_STREQ("data/if/if06obj_textbox_sce_50.png", LayerNamed("box")->imageFile);
}

// Both layers first get a Cross (to no layer). Then "a" is drawn without a transition parameter:
// it keeps its Cross; "b" with an empty transition text: it has none afterwards. Both motions
// start.
TEST_F(LayerTest, LayerDrawWithoutATransitionStartsTheMotion) {
  Run(Lines({
      "#Layer\"a\";",
      "#Layer\"b\";",
      "#LayerDraw\"a\"\"sysShow_0ms\"\"Cross\";",
      "#LayerDraw\"b\"\"sysShow_0ms\"\"Cross\";",
      "#LayerDraw\"a\"\"sysFadein_500ms\";",
      "#LayerDraw\"b\"\"sysFadein_500ms\"\"\";",
      "#WaitTime,100;",
  }));
  Step(3);
  Layer* a = LayerNamed("a");
  Layer* b = LayerNamed("b");
  KeyframeList* fade = MotionNamed("sysFadein_500ms");
  ASSERT_NE(nullptr, fade);
  for (Layer* layer : {a, b}) {
    SCOPED_TRACE(layer->name);
    // Both layers point at the same KeyframeList: the motion is shared by name, not copied for
    // each layer.
    EXPECT_EQ(fade, layer->keyframeList);
    EXPECT_EQ(0, layer->END);  // the fade runs
    EXPECT_EQ(0, layer->instant);
  }
  EXPECT_EQ(TransitionKind::Cross, a->transition);
  EXPECT_EQ(TransitionKind::None, b->transition);
  EXPECT_STREQ("sysFadein_500ms", theApp.save.layerMotion[0]);
  EXPECT_STREQ("sysFadein_500ms", theApp.save.layerMotion[1]);
  EXPECT_STREQ("", theApp.save.layerMotion[2]);  // the layer after it gets no entry
}

// With the effects setting off, LayerDraw still starts the motion it names but marks the layer
// instant. Skip mode leads to the same mark, which the Blind test below checks.
TEST_F(LayerTest, WithEffectsOffOrWhileSkippingMotionsAreInstant) {
  theApp.config.effects = EffectSetting::Off;
  Run(Lines({"#Layer\"a\";", "#LayerDraw\"a\"\"sysFadein_500ms\";", "#WaitTime,100;"}));
  Step();
  EXPECT_EQ(1, LayerNamed("a")->instant);
}

// "from" is layer 3 and "to" is layer 5; the others are there to keep the two indices apart from 0
// and from each other. The Cross exchanges the saved images, so entry 3 holds old.png and entry 5
// new.png. The motion goes to entry 5, and entry 3 gets sysHide_0ms. A save made during the effect
// therefore describes its outcome.
TEST_F(LayerTest, ACrossHandsTheSavedEntriesOver) {
  Run(Lines({
      "#Layer\"l0\";", "#Layer\"l1\";", "#Layer\"l2\";", "#Layer\"from\";", "#Layer\"l4\";",
      "#Layer\"to\";",
      "#LayerLoad\"from\"\"new.png\";",
      "#LayerLoad\"to\"\"old.png\";",
      "#LayerDraw\"from\"\"sysFadein_500ms\"\"Cross\"\"to\";",
      "#WaitTime,100;",
  }));
  Step();
  Layer* from = LayerNamed("from");
  EXPECT_EQ(TransitionKind::Cross, from->transition);
  EXPECT_EQ(5, from->transitionTarget);
  EXPECT_STREQ("sysHide_0ms", theApp.save.layerMotion[3]);
  EXPECT_STREQ("sysFadein_500ms", theApp.save.layerMotion[5]);
  EXPECT_STREQ("old.png", theApp.save.layerImage[3]);
  EXPECT_STREQ("new.png", theApp.save.layerImage[5]);
}

// An unknown target becomes -1, which must not be used as an index into the save block. No
// hand-over takes place: entry 0 keeps its own image and receives the motion, and the other
// entries stay untouched.
TEST_F(LayerTest, ACrossToAMissingTargetWritesNoEntryForIt) {
  Run(Lines({"#Layer\"from\";", "#LayerLoad\"from\"\"new.png\";",
             "#LayerDraw\"from\"\"sysShow_0ms\"\"Cross\"\"nobody\";", "#WaitTime,100;"}));
  const SaveBlock before = theApp.save;
  Step();
  EXPECT_EQ(-1, LayerNamed("from")->transitionTarget);
  EXPECT_STREQ("sysShow_0ms", theApp.save.layerMotion[0]);
  EXPECT_STREQ("new.png", theApp.save.layerImage[0]);
  for (int i = 1; i < 32; ++i) EXPECT_STREQ("", theApp.save.layerMotion[i]) << i;
  (void)before;
}

TEST_F(LayerTest, ATransitionOrTargetTooLongForItsFieldCountsAsAbsent) {
  const std::string tooLong(64, 't');
  Run(Lines({"#Layer\"a\";", "#Layer\"b\";",
             "#LayerDraw\"a\"\"sysShow_0ms\"\"Cross\"\"b\";",
             "#WaitTime,0;",
             "#LayerDraw\"a\"\"sysShow_0ms\"\"" + tooLong + "\";",
             "#LayerDraw\"b\"\"sysShow_0ms\"\"Blind\"\"" + tooLong + "\",3;",
             "#WaitTime,100;"}));
  Step();
  Layer* a = LayerNamed("a");
  Layer* b = LayerNamed("b");
  // Puts both layers into a known state by hand: their motions count as ended, "a" has its Cross
  // to layer 1, and "b" gets 7 as a marker for a target that nothing overwrites.
  a->END = 1;
  a->transition = TransitionKind::Cross;  // as the first LayerDraw left it
  a->transitionTarget = 1;
  b->END = 1;
  b->transitionTarget = 7;
  ScriptObject* script = scripts.back();
  // Runs the script alone. A full step would let the layer group work on the layers too, and the
  // values checked below could then come from there.
  script->Update();
  EXPECT_EQ(TransitionKind::Cross, a->transition);  // kept: no transition was read
  EXPECT_EQ(1, a->transitionTarget);
  EXPECT_EQ(TransitionKind::Blind, b->transition);
  EXPECT_EQ(7, b->transitionTarget);  // the target was not read: it stays
  // The 3 behind the overlong target is still read as the pattern, so a name that does not fit
  // does not shift the numbers after it.
  EXPECT_EQ(3, b->blindPattern);
  EXPECT_EQ("", ErrorText());
}

// The first five numbers go to pattern, count, delay, width and accel; the rest fill blindExtra
// from its start. So 6, 7 and 8 become entries 0, 1 and 2. The saved motions are exchanged as soon
// as the command runs, while the hand-over of the image itself is still pending.
TEST_F(LayerTest, ABlindTakesItsNumbersAndIsShownWholeWhileSkipping) {
  ScriptObject* script = Run(Lines({
      "#Layer\"from\";", "#Layer\"to\";",
      "#LayerDraw\"from\"\"sysShow_0ms\"\"Blind\"\"to\",3,12,2,40,1,6,7,8,1,10,11,12,13,14,15,16;",
      "#WaitTime,0;",
      "#LayerDraw\"from\"\"sysShow_0ms\"\"Blind\"\"to\",3,12;",
      "#WaitTime,100;",
  }));
  script->Update();  // before the group hands the image over
  Layer* from = LayerNamed("from");
  EXPECT_EQ(TransitionKind::Blind, from->transition);
  EXPECT_EQ(3, from->blindPattern);
  EXPECT_EQ(12, from->blindCount);
  EXPECT_EQ(2, from->blindDelay);
  EXPECT_EQ(40, from->blindWidth);
  EXPECT_EQ(1, from->blindAccel);
  EXPECT_EQ(8, from->blindExtra[2]);
  EXPECT_EQ(HandOverState::Pending, from->handOver);
  EXPECT_STREQ("sysHide_0ms", theApp.save.layerMotion[0]);
  EXPECT_STREQ("sysShow_0ms", theApp.save.layerMotion[1]);
  // Skip mode is switched on for the whole program; the script takes it over into its own skipping
  // field at its next update.
  theApp.skipState = 1;
  from->END = 1;  // as when the effect has been drawn to its end
  script->Update();  // skip mode on, then the second LayerDraw
  EXPECT_EQ(1, script->skipping);
  EXPECT_EQ(TransitionKind::Blind, from->transition);
  // The second LayerDraw asks for 12 again, yet the count becomes 0 under skip mode, and together
  // with the instant mark the picture appears at once.
  EXPECT_EQ(0, from->blindCount);
  EXPECT_EQ(1, from->instant);
}

// LayerDraw sets the transition and writes the save entries first, and looks up the motion last.
// An unknown name therefore stops the script with the entries already exchanged: the name is
// stored in entry 1 and x.png has moved there from entry 0. Looking the motion up earlier would
// change what a save contains after this error.
TEST_F(LayerTest, AMissingMotionIsReportedAfterItsEntries) {
  ScriptObject* script = Run(Lines({"#Layer\"a\";", "#Layer\"b\";", "#LayerLoad\"a\"\"x.png\";",
                                    "#LayerDraw\"a\"\"nomotion\"\"Cross\"\"b\";"}));
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("4行目：モーションが定義されていません\n", ErrorText());
  Layer* a = LayerNamed("a");
  EXPECT_EQ(TransitionKind::Cross, a->transition);
  EXPECT_EQ(1, a->transitionTarget);
  EXPECT_EQ(nullptr, a->keyframeList);  // no motion was started
  // The hand-over's entries were written before the error.
  EXPECT_STREQ("sysHide_0ms", theApp.save.layerMotion[0]);
  EXPECT_STREQ("nomotion", theApp.save.layerMotion[1]);
  EXPECT_STREQ("", theApp.save.layerImage[0]);
  EXPECT_STREQ("x.png", theApp.save.layerImage[1]);
}

TEST_F(LayerTest, MoveAddsItsKeyframesAndKeepsAMotionOfThatName) {
  ScriptObject* script = Run(Lines({
      "#Move\"walk\"",
      "  , 0 , \"X\" , 1.5 ;",
      "// a comment",
      "",
      ",10,\"x\",1;",
      ",20,\"A\",1;",
      "}",
      "#Move\"walk\"",
      ",30,\"END\",1;",
      ";",
      "#Move\"broken\"",
      ",1,;",
  }));
  Step();
  KeyframeList* walk = MotionNamed("walk");
  ASSERT_NE(nullptr, walk);
  ASSERT_EQ(3u, walk->entries.size());
  EXPECT_EQ(1.5, walk->entries[0].value);
  EXPECT_EQ(20, walk->entries[1].frame);
  EXPECT_EQ(30, walk->entries[2].frame);
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("12行目：文字列が見つかりません。「\"」で文字列を囲んでいない可能性があります\n",
            ErrorText());
}

}  // namespace
}  // namespace script_test
