// Ways through the first screens for the screen tests run by the game driver: skipping the logo
// and the attention notice, waiting for the title to turn interactive, starting a new game and
// clicking on through its scenario; and the small measures those tests share (a game layer by
// name, the innermost running script, a held key, the level of the mixed audio).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "script/script_object.h"
#include "script/variable_table.h"
#include "support/game_driver.h"

namespace screen_journey {

// The frame-end state of the program, read on its thread.
inline bool IsAt(GameDriver& d, int mode, int phase) {
  bool at = false;
  d.Do([&] { at = theApp.screenMode == mode && theApp.screenPhase == phase; });
  return at;
}

// Runs until the screen is interactive (at most `limit` frames).
inline bool StepUntilInteractive(GameDriver& d, int mode, int limit = 2000) {
  return d.StepUntil(
      [mode] { return theApp.screenMode == mode && theApp.screenPhase == ScreenPhase::Interact; },
      limit);
}

// From the start of the program to the attention notice's first interactive frame, skipping the
// logo with a click.
inline bool ReachAttention(GameDriver& d) {
  if (!StepUntilInteractive(d, ScreenMode::Logo, 10)) return false;
  d.Click(400, 300);
  return StepUntilInteractive(d, ScreenMode::Attention, 10);
}

// From the start of the program to the title's first interactive frame, skipping the logo and
// the notice.
inline bool ReachTitle(GameDriver& d) {
  if (!ReachAttention(d)) return false;
  d.Click(400, 300);
  return StepUntilInteractive(d, ScreenMode::Title, 200);
}

// A point on the game's scene that is neither on the bar nor on a choice button.
constexpr int kSceneX = 400;
constexpr int kSceneY = 400;

// The game layer of that name; null when there is none.
inline Layer* GameLayer(const char* name) {
  if (theApp.gameLayers == nullptr) return nullptr;
  const int id = theApp.gameLayers->FindLayerByName(name);
  return id >= 0 ? theApp.gameLayers->layers[static_cast<size_t>(id)] : nullptr;
}

// The innermost running script: the main script or the sub-script it waits for.
inline ScriptObject* InnermostScript() {
  ScriptObject* script = theApp.scriptObjects.empty() ? nullptr : theApp.scriptObjects.front();
  while (script != nullptr && !script->children.empty()) script = script->children.back();
  return script;
}

// From the title, a click on "new game" and the game screen's first interactive frame.
inline bool StartNewGame(GameDriver& d) {
  d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::NewGame] + 16);
  return StepUntilInteractive(d, ScreenMode::Game, 200);
}

// Clicks on the scene, letting each click settle, until `done` holds after a frame.
inline bool ClickUntil(GameDriver& d, const std::function<bool()>& done, int clicks = 60) {
  for (int i = 0; i < clicks; ++i) {
    if (d.StepUntil(done, 40)) return true;
    d.Click(kSceneX, kSceneY);
  }
  return d.StepUntil(done, 40);
}

// Drops the running game's bar, layers and scripts and has the game screen enter again with the
// save block resuming, as the load screen resumes a save; `newRun`: with the variables of a new
// run of the program, too. Runs on the program's thread.
inline void ResumeAsLoaded(bool newRun) {
  SaveBlock saved = theApp.save;
  delete theApp.systemButtons;
  theApp.systemButtons = nullptr;
  delete theApp.gameLayers;
  theApp.gameLayers = nullptr;
  for (ScriptObject* script : theApp.scriptObjects) DeleteScriptObject(script);
  theApp.scriptObjects.clear();
  if (newRun) {
    delete theApp.variables;
    theApp.variables = new VariableTable();
  }
  theApp.save = saved;
  theApp.save.resumeFlag = 1;
  theApp.screenMode = ScreenMode::Game;
  theApp.screenPhase = ScreenPhase::Enter;
}

// A key held for one frame and released before the next.
inline void HoldKey(GameDriver& d, int scancode) {
  d.Key(scancode, true);
  d.Step(1);
  d.Key(scancode, false);
  d.Step(1);
}

// The root mean square of samples [from, to).
inline double Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, samples.size());
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from));
}

// The normalised correlation of `window` frames of the mixed stereo audio from frame `at` with
// as many frames of the decoded stereo music from `musicAt`; 0 when either runs out.
inline double Match(const std::vector<float>& mixed, size_t at, const std::vector<int16_t>& music,
                    size_t musicAt, size_t window) {
  if ((at + window) * 2 > mixed.size() || (musicAt + window) * 2 > music.size()) return 0;
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = 0; i < window * 2; ++i) {
    const double x = mixed[at * 2 + i], y = music[musicAt * 2 + i] / 32768.0;
    xy += x * y;
    xx += x * x;
    yy += y * y;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

}  // namespace screen_journey
