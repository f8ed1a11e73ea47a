// One frame of keyboard and controller input as the screens and scripts read it: four directions
// and the buttons, each with a changed-this-frame flag and the held, up and down states. A key
// pressed this frame has trig and down set, one released this frame trig and up; a held key has
// down alone.
#pragma once

#include <cstring>

#include "platform/win_types.h"

enum class InputDirection : int { Up = 0, Down = 1, Left = 2, Right = 3 };

enum class InputButton : int {
  Enter = 0,  // Return or numpad Enter
  Space = 1,
  Ctrl = 2,   // either Ctrl key
  KeyS = 3,
  KeyL = 4,
  KeyC = 5,
  KeyA = 6,
  KeyT = 7,
  KeyB = 8,
  KeyV = 9,
  KeyH = 10,
};

inline constexpr int kInputDirectionCount = 4;
inline constexpr int kInputButtonCount = 11;  // the slots that are fed; the rest stay 0

// Every byte is 0 or 1.
struct KeyRecord {
  BYTE dirTrig[4];    // by InputDirection: went down or up this frame
  BYTE dirHeld[4];    // the state as last read
  BYTE dirUp[4];      // from a release until the next press
  BYTE dirDown[4];    // from a press until the release
  BYTE btnTrig[128];  // by InputButton
  BYTE btnHeld[128];
  BYTE btnUp[128];
  BYTE btnDown[128];
  BYTE dirSpare[4];   // never fed
  // Movement this frame, read by nothing: -1 (up, left) or +1 (down, right) for a direction
  // that changed, plus for each controller axis value v beyond 200 in magnitude (|v| - 200) / 600
  // with v's sign, at most 1.
  float moveX;
  float moveY;

  void Clear() { std::memset(this, 0, sizeof *this); }
};
