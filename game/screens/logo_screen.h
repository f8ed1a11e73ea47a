// The logo screen: the maker's logo fades in, stays three seconds and fades out quickly, then
// the attention notice follows.
#pragma once

#include "game/screens/notice_screen.h"

class LogoScreen final : public NoticeScreen {
 public:
  LogoScreen();
};
