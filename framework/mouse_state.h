// The mouse as the window procedure leaves it for a frame: the pointer in client pixels, the
// wheel delta and, per button (left 0, middle 1, right 2), the edges and states. The edges
// (changed, pressed, moved, wheel) last one frame; down and released are states and stay.
// Layer groups and scripts read it through a pointer.
#pragma once

#include <cstdint>

struct MouseState {
  int32_t x = 0;
  int32_t y = 0;
  int32_t wheel = 0;         // 120 per notch, positive when turned away from the user
  uint8_t changed[3] = {};   // went down or up this frame
  uint8_t pressed[3] = {};   // went down this frame, even when it came up again before the frame
  uint8_t down[3] = {};      // while the button is held
  uint8_t released[3] = {};  // from a release until the next press
  uint8_t moved = 0;         // the pointer moved this frame
};
