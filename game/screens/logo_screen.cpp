/*
 * Hands the shared notice sequence the logo's picture, its own group and step fields in theApp,
 * and a three-motion list closed by kEndMark.
 */
#include "game/screens/logo_screen.h"

#include "game/screen_mode.h"
#include "game/system_motions.h"

namespace {

const int kLogoMotions[] = {SystemMotion::Fadein250ms, SystemMotion::TimeWait3000ms,
                            SystemMotion::Fadeout250ms, NoticeScreen::kEndMark};

}  // namespace

LogoScreen::LogoScreen()
    : NoticeScreen({&GameRuntime::logoLayers, &GameRuntime::logoStep, "data/if/if01bg_logo.png",
                    kLogoMotions, ScreenMode::Attention}) {}
