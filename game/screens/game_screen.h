// The game screen, where the scenario runs: the scene's layer group with its scripts, and the
// button bar below the message window with its shortcut keys, the skip and auto indicators and
// the message-window toggle. Enter starts a new game, resumes a loaded one (after the set-up
// scripts) or starts a scene replay; Interact runs one frame of play; Leave tears the scene down
// and returns to the title or to the gallery whose replay has ended.
#pragma once

#include <string>

#include "game/bar_sprite.h"
#include "game/screens/screen.h"

class ScriptObject;

class GameScreen final : public Screen {
 public:
  // The set-up scripts run before a resumed game or a replay, in this order; the last one
  // differs between the two.
  static constexpr const char* kNewGameScript = "data/scp/AppAccess.txt";
  static constexpr const char* kLayerSetupScript = "data/scp/layer.txt";
  static constexpr const char* kActionSetupScript = "data/scp/action.txt";
  static constexpr const char* kReplaySetupScript = "data/scp/00_IF.txt";
  static constexpr const char* kResumeSetupScript = "data/scp/01_IF.txt";
  // The message window's text layer and the motions that show and hide it, made by the scripts.
  static constexpr const char* kMessageLayer = "MSG1Lay";
  static constexpr const char* kShowMessageMotion = "ShowMsg";
  static constexpr const char* kHideMessageMotion = "HideMsg";

  // Polls the input, runs the phase, then updates the scene and the bar when they exist. False
  // when a replay has just been ended by its back button (the frame's tail is skipped).
  bool RunFrame(int phase) override;
  // Builds the scene's group and the bar, and starts the scenario's main script.
  void Enter() override;
  // The window toggle, the shortcut keys, the bar's buttons, the indicators, then the scripts.
  void Interact() override;
  // Writes the settings, stops skip, auto and every stream but the music, deletes the scene and
  // its scripts and switches to the next screen.
  void Leave() override;

  // Hides or shows the message window (the bar, and the message layer where it and its motions
  // exist); the click sound plays when hiding and `withSound` holds.
  static void ToggleMessageWindow(bool withSound);

 private:
  // A script made like every top-level script of the screen, Running and appended to the list.
  static ScriptObject* StartScript(const char* path);
  // Runs one set-up script up to its first yielding command or its end, then deletes it.
  static void RunSetupScript(const char* path);
  // The overlay shows `ending` ("_o.png" or "_c.png") of the button's look over the button.
  void ShowOverlay(int button, const char* ending);
  void HideOverlay();
  // A button's action; false when the frame must end at once (a replay just ended).
  bool Click(int button);
  void Indicators();
  void StepScripts();

  // The image base of each bar sprite for this game (the Save button's differs in a replay).
  std::string bases_[BarSprite::Count];
  // The frame ended early in Interact: the caller's tail must not run.
  bool endFrame_ = false;
};
