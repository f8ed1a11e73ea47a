// The help screen's state (helpOverlayState of the game application).
#pragma once

struct HelpOverlayState {
  enum : int {
    Open = 1,      // build it in the next frame
    Interact = 2,  // it is live
    Close = 3,     // delete it in the next frame
  };
};
