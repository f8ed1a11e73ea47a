// Test entry: every test runs headless, with scripted message boxes, and starts from a clean
// platform state; each test process has runtime and temporary folders of its own.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/platform.h"
#include "platform/text/shift_jis.h"
#include "platform/user/sdl_bridge.h"
#include "support/private_folders.h"

namespace {

class PlatformReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Arm(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    platform::testing::ResetPlatformState();
  }

 public:
  static void Arm() {
    platform::testing::UseScriptedMessageBoxes(true);
    platform::testing::SetUnexpectedMessageBoxHandler(
        [](const platform::testing::MessageBoxRecord& box) {
          ADD_FAILURE() << "unexpected message box \""
                        << platform::text::ShiftJisToUtf8(box.caption.c_str()) << "\": \""
                        << platform::text::ShiftJisToUtf8(box.text.c_str()) << "\"";
        });
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SORVANE_HEADLESS", "1", 0);
  if (!test_support::MakePrivateFolders()) return 1;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PlatformReset);
  const int result = RUN_ALL_TESTS();
  test_support::RemovePrivateFolders();
  return result;
}
