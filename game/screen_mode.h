// Which screen the per-frame update runs, and where that screen stands. Kept as plain ints in
// the game application (screenMode, screenPhase); other code relies on the numeric values.
#pragma once

struct ScreenMode {
  enum : int {
    Boot = 4,            // switches to Init in the same frame
    Init = 5,            // the start-up screen, one frame
    Logo = 6,
    Attention = 7,
    Title = 8,
    Game = 9,            // scripts run here
    Load = 10,           // the load screen entered from the title
    CgGallery = 11,
    SceneGallery = 12,
    Extras = 13,
    MusicRoom = 14,
    Config = 15,
    // 16: nothing runs but the tail
    Save = 17,
    LoadFromGame = 18,   // the load screen entered from the game
    Backlog = 19,
    // 20: nothing runs but the tail
    Quit = 21,           // sends WM_CLOSE to the window
  };
  // Table size for per-mode lookups: every value above is below it.
  static constexpr int Count = 22;
};

struct ScreenPhase {
  enum : int {
    Enter = 1,     // build the screen
    Interact = 2,  // the screen is live
    Leave = 3,     // tear down and switch
  };
};
