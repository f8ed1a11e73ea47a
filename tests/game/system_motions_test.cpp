// The sixteen system motions as the screens and scripts use them: their ids, and how they run
// on a motion object.
#include "game/system_motions.h"

#include <gtest/gtest.h>

#include "graphics/motion_library.h"
#include "graphics/motion_object.h"
#include "platform/testing/platform.h"

namespace {

// Updates until the motion reports itself finished; the number of updates, or -1 past `limit`.
int UpdatesToFinish(MotionObject& object, int limit) {
  for (int i = 1; i <= limit; ++i) {
    object.Update();
    if (object.IsFinished()) return i;
  }
  return -1;
}

}  // namespace

TEST(SystemMotionsTest, TheIdsAreFixedAndAScriptMotionComesNext) {
  MotionLibrary library;
  AddSystemMotions(library);
  const char* names[SystemMotion::Count] = {
      "sysResetParam",    "sysFadein_500ms",      "sysFadeout_500ms",   "sysTimeWait_3000ms",
      "sysShow_0ms",      "sysHide_0ms",          "sysFadein_250ms",    "sysFadeout_250ms",
      "sysSndPlay",       "sysSndLoopPlay",       "sysSndStop",         "sysSndPlay_250ms",
      "sysSndLoopPlay_250ms", "sysSndStop_250ms", "sysSndPlay2",        "sysShowTerop"};
  for (int id = 0; id < SystemMotion::Count; ++id) EXPECT_EQ(id, library.FindByName(names[id]));
  EXPECT_EQ(54u, library.motions[SystemMotion::ResetParam]->keyframeList.entries.size());
  EXPECT_EQ(24u, library.motions[SystemMotion::ShowTerop]->keyframeList.entries.size());
  EXPECT_EQ(16, library.Add("scriptMotion")->id);
}

TEST(SystemMotionsTest, HowTheyRunOnAMotionObject) {
  platform::testing::UseVirtualClock(true);
  MotionLibrary library;
  AddSystemMotions(library);

  // The 250 ms fade takes A from 0 to 1 at 0.03 an update (34 updates), between its frames 10
  // and 20: about a second, whatever its name says.
  MotionObject fade;
  StartLibraryMotion(&library, &fade, SystemMotion::Fadein250ms);
  const int fadeUpdates = UpdatesToFinish(fade, 1000);
  EXPECT_GE(fadeUpdates, 44);
  EXPECT_LE(fadeUpdates, 60);
  EXPECT_DOUBLE_EQ(1.0, fade.A);

  // The caption motion ends at its frame 20 although its END carries the value 0.
  MotionObject terop;
  StartLibraryMotion(&library, &terop, SystemMotion::ShowTerop);
  EXPECT_NE(-1, UpdatesToFinish(terop, 1000));
  EXPECT_DOUBLE_EQ(72, terop.X);

  // The reset motion has no end.
  MotionObject reset;
  reset.X = 5;
  StartLibraryMotion(&library, &reset, SystemMotion::ResetParam);
  EXPECT_EQ(-1, UpdatesToFinish(reset, 500));
  EXPECT_DOUBLE_EQ(0, reset.X);

  // An id the library does not have starts nothing.
  MotionObject none;
  StartLibraryMotion(&library, &none, 99);
  EXPECT_EQ(nullptr, none.keyframeList);
}
