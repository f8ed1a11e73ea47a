// State of skip mode and of auto mode (skipState, autoState of the game application).
#pragma once

struct SkipState {
  enum : int {
    Off = 0,
    On = 1,
    Stopping = 2,
  };
};
