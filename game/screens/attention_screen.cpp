/*
 * Sets up NoticeScreen with this notice's layers, step counter, image and next mode, and a motion
 * list that has to end with kEndMark.
 */
#include "game/screens/attention_screen.h"

#include "game/screen_mode.h"
#include "game/system_motions.h"

namespace {

const int kAttentionMotions[] = {SystemMotion::Fadein250ms, SystemMotion::TimeWait3000ms,
                                 SystemMotion::Fadeout500ms, NoticeScreen::kEndMark};

}  // namespace

AttentionScreen::AttentionScreen()
    : NoticeScreen({&GameRuntime::attentionLayers, &GameRuntime::attentionStep,
                    "data/if/if02bg_attention.png", kAttentionMotions, ScreenMode::Title}) {}
