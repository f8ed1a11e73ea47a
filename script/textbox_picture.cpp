/*
 * Formats an image path from the replay state and the opacity, used unclamped: 80 outside a replay
 * gives "data/if/if06obj_textbox_80.png".
 */
#include "script/textbox_picture.h"

#include <cstdio>

#include "game/game_application.h"
#include "game/replay_state.h"

std::string TextboxPicture(int opacity) {
  // The longer pattern with an 11-character int takes 44 bytes, terminator included.
  char path[64];
  std::snprintf(path, sizeof path,
                theApp.replayState == ReplayState::Running ? "data/if/if06obj_textbox_sce_%d.png"
                                                           : "data/if/if06obj_textbox_%d.png",
                opacity);
  return path;
}
