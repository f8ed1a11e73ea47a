/*
 * Supplies first-run settings and expands the selected button numbers into a table of state codes:
 * a stored 4 becomes 'c' at entry 4.
 */
#include "game/config_block.h"

#include <cstring>

void FillConfigDefaults(ConfigBlock& config) {
  static constexpr int32_t kButtons[ConfigButtonGroup::Count] = {4,  8,  10, 12, 15, 20, 26,
                                                                 33, 45, 38, 48, 49, 53};
  // Copies 13 four-byte values, in ConfigButtonGroup order.
  std::memcpy(config.configButtons, kButtons, sizeof kButtons);
  config.fontChar = 'g';
  config.textWindowOpacity = 50;
  config.textSpeed = 5;
  config.autoWait = 300;
  config.effects = 1;
  config.bgmVolume = 0.9f;
  config.seVolume = 0.9f;
  config.systemVolume = 0.9f;
  config.voiceVolume = 1.0f;
}

void DeriveConfigButtonState(const ConfigBlock& config, int (&state)[kConfigButtonStateCount]) {
  for (int& entry : state) entry = 'n';
  for (int32_t button : config.configButtons) {
    // A damaged file may hold any value: only a real button is marked.
    if (button >= 0 && button < kConfigButtonStateCount) state[button] = 'c';
  }
  // Set after the loop, so a stored button of 58 or 59 cannot leave its mark here.
  state[58] = config.fontChar;
  state[59] = config.textWindowOpacity;
}
