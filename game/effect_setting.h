// The transition-effect setting of the settings block (effects).
#pragma once

struct EffectSetting {
  enum : int {
    On = 1,
    Off = 6,
  };
};
