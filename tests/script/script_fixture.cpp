/*
 * Runs scenario scripts against real layers, motions and variables on a virtual clock, with
 * recorded message boxes and test audio. SetUp builds these objects and hands them to the global
 * theApp; Run writes a script file and Start makes a running script of it. Step is the frame loop:
 * it moves the clock, updates the scripts and then the layers, and clears the input that lasts one
 * frame. The input helpers fill the mouse and key state, and some of them call Step themselves.
 * TearDown takes everything down again, the scripts before the objects they point to.
 */
#include "script_fixture.h"

#include <cstring>

#include "game/config_block.h"
#include "game/index_cycler.h"
#include "game/system_motions.h"
#include "platform/testing/dsound.h"
#include "sound/stream_slot.h"

namespace script_test {

// Puts no line break after the last line, so the script has exactly as many lines as the list;
// line numbers in error texts can be counted from it.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void ScriptTest::SetUp() {
  platform::testing::UseVirtualClock(true);
  platform::testing::UseScriptedMessageBoxes(true);
  // The handler does nothing, so a script error does not fail a test by itself; it shows up when
  // the test reads ErrorText.
  platform::testing::SetUnexpectedMessageBoxHandler([](const platform::testing::MessageBoxRecord&) {});
  platform::testing::UseTestAudioBackend(8000, 2);
  folder = std::make_unique<ScratchFolder>("script");
  testDevice = std::make_unique<TestDevice>(D3DDEVTYPE_REF, 800, 600);
  ASSERT_TRUE(testDevice->Ready());

  theApp.ResetRuntime();
  theApp.save = SaveBlock{};
  theApp.config = ConfigBlock{};
  FillConfigDefaults(theApp.config);
  // Derived from the configuration, so it has to follow the call that fills in the defaults.
  DeriveConfigButtonState(theApp.config, theApp.configButtonState);
  theApp.fontFaces = {"ＭＳ ゴシック", "ＭＳ 明朝"};
  theApp.gothicFaceIndex = 0;
  theApp.minchoFaceIndex = 1;
  theApp.messageActive = 1;
  theApp.choiceCursor = -1;
  theApp.choiceLast = -1;
  theApp.clickIconFrame = -1;
  theApp.pathMode = 1;
  ASSERT_TRUE(theApp.soundManager.Create(nullptr));

  layers = new LayerGroup(testDevice->device, 800, 600, &mouse, &keys);
  systemButtons = new LayerGroup(testDevice->device, 800, 600, &mouse, &keys);
  // Makes lay_if01 to lay_if10 in order, so lay_if01 is at position 0, where the tests look for
  // the click icon.
  for (int i = 1; i <= 10; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "lay_if%02d", i);
    systemButtons->CreateLayer(name, 64, 64);
  }
  motions = new MotionLibrary();
  // Added before any script runs, so the system motions take the lowest numbers and those of the
  // scripts follow.
  AddSystemMotions(*motions);
  variables = new VariableTable();
  theApp.gameLayers = layers;
  theApp.systemButtons = systemButtons;
  theApp.motions = motions;
  theApp.variables = variables;
  theApp.backlogRing = new IndexCycler(100, 0, 0, 3);
}

void ScriptTest::TearDown() {
  // Scripts go first because they hold pointers to the layers, variables and motions deleted
  // below.
  for (ScriptObject* script : scripts) DeleteScriptObject(script);
  scripts.clear();
  for (StreamPlayer& stream : theApp.streams) stream.Release();
  for (DataFile& file : theApp.streamFiles) file.Close();
  theApp.overSound.Release();
  theApp.clickSound.Release();
  theApp.soundManager.ReleaseAll();
  delete theApp.backlogRing;
  theApp.backlogRing = nullptr;
  delete layers;
  delete systemButtons;
  delete motions;
  delete variables;
  theApp.ResetRuntime();
  // Cleared by hand so that no pointer to the deleted table remains.
  theApp.variables = nullptr;
  // Released after the layer groups, which were created with its device.
  testDevice.reset();
  folder.reset();
  platform::testing::UseSdlAudioBackend();
  platform::testing::ResetPlatformState();
}

void ScriptTest::WriteScript(const std::string& path, const std::string& text) {
  ScratchFolder::Write(path, text);
}

ScriptObject* ScriptTest::Start(const std::string& path) {
  ScriptObject* script =
      new ScriptObject(testDevice->window, path.c_str(), path.c_str(), ScriptEndAction::Keep,
                       layers, 0, &mouse, &keys, variables, motions);
  // Step updates only running and waiting scripts, so the state is set here. The list owns the
  // script, and TearDown deletes it.
  script->state = ScriptState::Running;
  scripts.push_back(script);
  return script;
}

// Uses one fixed path, so a second call in the same test replaces the text of the first.
ScriptObject* ScriptTest::Run(const std::string& text) {
  WriteScript("data/scp/test.txt", text);
  return Start("data/scp/test.txt");
}

// Not added to the list: Step does not update it, and the caller owns it. It serves only for
// calling the parameter readers directly.
std::unique_ptr<ScriptObject> ScriptTest::Reader() {
  return std::make_unique<ScriptObject>(nullptr, "", "", ScriptEndAction::Keep, layers, 0, &mouse,
                                        &keys, variables, motions);
}

void ScriptTest::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    platform::testing::AdvanceClockMs(16);
    for (ScriptObject* script : scripts) {
      // A script waiting for a child is updated too, because the called script is not in this list
      // and advances through its parent.
      if (script->state == ScriptState::Running || script->state == ScriptState::WaitingForChild) {
        script->Update();
      }
    }
    layers->Update();
    systemButtons->Update();
    // Cleared last, so scripts and layers both see a click or key press for exactly one frame. The
    // held states stay as they are.
    std::memset(mouse.changed, 0, sizeof mouse.changed);
    mouse.moved = 0;
    mouse.wheel = 0;
    std::memset(keys.btnTrig, 0, sizeof keys.btnTrig);
    std::memset(keys.dirTrig, 0, sizeof keys.dirTrig);
  }
}

// Returns the frames used: 0 for a script that has already stopped, and limit if it was still
// running when the limit was reached.
int ScriptTest::StepUntilStopped(ScriptObject* script, int limit) {
  int frames = 0;
  while (frames < limit && (script->state == ScriptState::Running ||
                            script->state == ScriptState::WaitingForChild)) {
    Step();
    ++frames;
  }
  return frames;
}

void ScriptTest::Click(int x, int y) {
  mouse.x = x;
  mouse.y = y;
  // Describes the moment the button goes up: changed, and no longer down.
  mouse.changed[0] = 1;
  mouse.down[0] = 0;
  mouse.released[0] = 1;
  Step();
}

void ScriptTest::TapKey(InputButton button) {
  const int i = static_cast<int>(button);
  keys.btnTrig[i] = 1;
  keys.btnDown[i] = 0;
  keys.btnUp[i] = 1;
  Step();
}

void ScriptTest::PressDirection(InputDirection direction) {
  const int i = static_cast<int>(direction);
  keys.dirTrig[i] = 1;
  keys.dirDown[i] = 1;
  keys.dirUp[i] = 0;
  Step();
  // Let go after the frame without a new trigger, so the press counts once.
  keys.dirDown[i] = 0;
  keys.dirUp[i] = 1;
}

// Does not step, so the change is seen by the next Step. The key then stays held until it is let
// go.
void ScriptTest::HoldKey(InputButton button, bool held) {
  const int i = static_cast<int>(button);
  keys.btnTrig[i] = 1;
  keys.btnDown[i] = held ? 1 : 0;
  keys.btnUp[i] = held ? 0 : 1;
}

void ScriptTest::MoveMouse(int x, int y) {
  mouse.x = x;
  mouse.y = y;
  mouse.moved = 1;
}

std::vector<platform::testing::MessageBoxRecord> ScriptTest::Boxes() {
  return platform::testing::TakeMessageBoxRecords();
}

// Takes the records, so a second call sees only newer boxes. More than one box fails the check; no
// box gives an empty text.
std::string ScriptTest::ErrorText() {
  std::string text;
  int count = 0;
  for (const auto& box : Boxes()) {
    EXPECT_EQ("スクリプトエラー", box.caption);
    EXPECT_EQ(static_cast<UINT>(MB_OK), box.flags);
    EXPECT_EQ(nullptr, box.owner);
    text = box.text;
    ++count;
  }
  EXPECT_LE(count, 1);
  return text;
}

// The table is replaced for theApp and the listed scripts alike; variable pointers fetched before
// this call are no longer valid.
void ScriptTest::ForgetVariables() {
  delete variables;
  variables = new VariableTable();
  theApp.variables = variables;
  for (ScriptObject* script : scripts) script->variables = variables;
}

Layer* ScriptTest::LayerNamed(const char* name) {
  // The id is also the position in the list, and a negative one means that the name was not found.
  const int id = layers->FindLayerByName(name);
  return id >= 0 ? layers->layers[static_cast<size_t>(id)] : nullptr;
}

KeyframeList* ScriptTest::MotionNamed(const char* name) {
  const int id = motions->FindByName(name);
  return id >= 0 ? &motions->motions[static_cast<size_t>(id)]->keyframeList : nullptr;
}

}  // namespace script_test
