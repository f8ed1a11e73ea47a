// Shared set-up of the interpreter tests: script files written from text in the test (the
// sources are compiled to Shift-JIS, lines are joined with CR LF) into a scratch folder, run by
// script objects over a real layer group on the reference device, with the system motions, the
// virtual clock, the test audio backend, scripted message boxes, and mouse clicks and keys
// injected into the state the scripts read, frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "game/game_application.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "platform/testing/platform.h"
#include "script/script_object.h"
#include "script/variable_table.h"
#include "support/scratch_folder.h"
#include "support/test_device.h"

namespace script_test {

// The lines joined with CR LF, the last one without.
std::string Lines(const std::vector<std::string>& lines);

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a script file below the scratch folder.
  void WriteScript(const std::string& path, const std::string& text);
  // A top-level script object on the game layers, Running, stepped by Step.
  ScriptObject* Start(const std::string& path);
  // Writes the text as data/scp/test.txt and starts it.
  ScriptObject* Run(const std::string& text);
  // A script object for the parameter readers alone (no file).
  std::unique_ptr<ScriptObject> Reader();

  // One frame as the game screen runs it: the clock moves 16 ms, the scripts step, the layer
  // groups update; then the edges of this frame's input end.
  void Step(int frames = 1);
  // Steps until the script is no longer Running (or WaitingForChild) or `limit` frames passed.
  int StepUntilStopped(ScriptObject* script, int limit = 600);
  // The left button released at (x, y) in the next frame.
  void Click(int x, int y);
  // A key released in the next frame (its press came in the frame before).
  void TapKey(InputButton button);
  void PressDirection(InputDirection direction);
  void HoldKey(InputButton button, bool held);
  void MoveMouse(int x, int y);

  // The message boxes shown since the last call.
  std::vector<platform::testing::MessageBoxRecord> Boxes();
  // The text of the only error box since the last call, "" when none was shown.
  std::string ErrorText();

  // Deletes every variable: the next script starts without any.
  void ForgetVariables();

  // Layers of the game group by name (null when absent) and a motion's list by name.
  Layer* LayerNamed(const char* name);
  KeyframeList* MotionNamed(const char* name);

  std::unique_ptr<ScratchFolder> folder;
  std::unique_ptr<TestDevice> testDevice;
  MouseState mouse = {};
  KeyRecord keys = {};
  LayerGroup* layers = nullptr;         // theApp.gameLayers
  LayerGroup* systemButtons = nullptr;  // theApp.systemButtons: 10 sprites, "lay_if01" first
  MotionLibrary* motions = nullptr;     // theApp.motions, the system motions first
  VariableTable* variables = nullptr;   // theApp.variables
  std::vector<ScriptObject*> scripts;   // started by Start, deleted by TearDown
};

}  // namespace script_test
