// State of a scene replay started from the scene gallery or the extras screen (replayState).
#pragma once

struct ReplayState {
  enum : int {
    None = 0,
    Running = 1,
    Finished = 2,
  };
};
