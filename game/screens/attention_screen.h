// The attention screen: a notice to the player fades in, stays three seconds and fades out
// slowly, then the title follows.
#pragma once

#include "game/screens/notice_screen.h"

class AttentionScreen final : public NoticeScreen {
 public:
  AttentionScreen();
};
