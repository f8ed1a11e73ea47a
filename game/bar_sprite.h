// The sprites of the game screen's button bar (systemButtons), by their index in the group: the
// click-wait icon, the eight buttons, and the overlay that shows one button's hover or pressed
// look over it.
#pragma once

struct BarSprite {
  enum : int {
    ClickIcon = 0,
    Save = 1,
    Load = 2,
    Skip = 3,
    Auto = 4,
    Config = 5,
    Backlog = 6,
    Voice = 7,
    Window = 8,
    Overlay = 9,
  };
  static constexpr int Count = 10;
};

// Where each bar sprite is made: its layer name, image base ("_n.png", "_o.png" and "_c.png" are
// appended to a button's base; the click icon's image is its base with ".png"), place and size,
// which is also its hit size.
struct BarSpriteInfo {
  const char* layerName;
  const char* imageBase;
  int x, y;
  int width, height;
};

extern const BarSpriteInfo kBarSprites[BarSprite::Count];

// The bases of the Save and Load sprites while a scene replay runs.
inline constexpr char kReplayBackBase[] = "data/if/if06btn_back";
inline constexpr char kReplayLoadImage[] = "data/if/if06btn_null_n.png";
