// Ways to the settings screen for its driver tests, from the title and from the game, and the
// clicks on its sprites.
#pragma once

#include <SDL.h>
#include <SDL_scancode.h>

#include <algorithm>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "screen_journey.h"
#include "support/game_driver.h"

namespace config_journey {

inline Layer* SpriteAt(int index) {
  return theApp.configLayers->layers[static_cast<size_t>(index)];
}

// From the start of the program to the settings screen opened with the title's button.
inline bool ReachConfig(GameDriver& d) {
  if (!screen_journey::ReachTitle(d)) return false;
  d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::Config] + 16);
  return screen_journey::StepUntilInteractive(d, ScreenMode::Config, 20);
}

// A point of the 800 x 600 screen in the pixels of the window, which in full screen shows the
// screen scaled to fit the desktop.
inline void ToWindow(int& x, int& y) {
  if (!theApp.fullscreen) return;
  for (Uint32 id = 1; id < 64; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window == nullptr || !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) continue;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const double scale = std::min(w / 800.0, h / 600.0);
    x = static_cast<int>((w - 800 * scale) / 2 + (x + 0.5) * scale);
    y = static_cast<int>((h - 600 * scale) / 2 + (y + 0.5) * scale);
    return;
  }
}

// Clicks the middle of a sprite and lets two frames run.
inline void ClickSprite(GameDriver& d, int index) {
  int x = 0, y = 0;
  d.Do([&] {
    const Layer* layer = SpriteAt(index);
    x = static_cast<int>(layer->X) + layer->hitWidth / 2;
    y = static_cast<int>(layer->Y) + layer->hitHeight / 2;
    ToWindow(x, y);
  });
  d.MoveMouse(x, y);
  d.Step(1);
  d.Click(x, y);
  d.Step(2);
}

// Message n of the demo scenario is on screen and has typed out.
inline bool MessageShown(int n) {
  Layer* layer = screen_journey::GameLayer("MSG1Lay");
  return theApp.screenMode == ScreenMode::Game && theApp.screenPhase == ScreenPhase::Interact &&
         theApp.save.messageId == n && layer != nullptr && layer->IsFinished();
}

// From the start of the program through "new game" to the first message, typed out.
inline bool ReachFirstMessage(GameDriver& d) {
  if (!screen_journey::ReachTitle(d)) return false;
  if (!screen_journey::StartNewGame(d)) return false;
  return d.StepUntil([] { return MessageShown(1); }, 400);
}

// The settings screen opened from the game with its shortcut key.
inline bool OpenFromGame(GameDriver& d) {
  screen_journey::HoldKey(d, SDL_SCANCODE_C);
  return screen_journey::StepUntilInteractive(d, ScreenMode::Config, 5);
}

// Back to the game with a right click.
inline bool BackToGame(GameDriver& d) {
  d.Click(400, 300, 3);
  return screen_journey::StepUntilInteractive(d, ScreenMode::Game, 5);
}

}  // namespace config_journey
