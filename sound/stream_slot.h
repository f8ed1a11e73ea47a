// The game's stream players, by what they play.
#pragma once

struct StreamSlot {
  enum : int {
    Bgm = 0,
    Voice = 1,
    Se1 = 2,
    Se2 = 3,
    BacklogVoice = 4,
  };
  static constexpr int Count = 8;  // slots 5 to 7 are never opened
};
