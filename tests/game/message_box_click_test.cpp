// A question box answered with the mouse over a screen that acts on clicks: the press and the
// release that answer the box reach neither the game window nor its mouse state. The real box
// runs on an X server of the test's own, in a child process of this binary (the video driver is
// chosen once per process); xdotool clicks its button the way a player does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "graphics/layer_group.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "support/game_driver.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

const char kChildVariable[] = "SORVANE_MESSAGE_BOX_CHILD";

int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

// The output of a shell command. It goes through a file, not a pipe: the box's own process is
// forked from this one while the player looks for the box, and would hold a pipe's write end
// open, so that reading it to its end would wait for the box that the player is to close.
std::string Output(const std::string& command) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
                     "/box-query-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  std::string text;
  if (std::system((command + " > '" + name + "'").c_str()) == 0) {
    if (FILE* file = std::fopen(name.c_str(), "rb")) {
      char buffer[256];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
      std::fclose(file);
    }
  }
  std::remove(name.c_str());
  return text;
}

// Where the top-level window named `caption` is, or false when there is none.
bool FindWindow(const std::string& caption, int* x, int* y, int* width, int* height) {
  const std::string tree = Output("xwininfo -root -children 2>/dev/null");
  const size_t at = tree.find("\"" + caption + "\"");
  if (at == std::string::npos) return false;
  const size_t size = tree.find(")", at);
  return size != std::string::npos &&
         std::sscanf(tree.c_str() + size + 1, " %dx%d+%d+%d", width, height, x, y) == 4;
}

// Waits up to 20 s for the box captioned `caption` and clicks its second button ("No" of Yes/No)
// with the pointer, as a player does (`clicks` is xdotool's click command), again while the box
// stays (a busy machine may show it before it reads input); false when no box came or the clicks
// did not close it, which then closes with Escape so that the program goes on. SDL's box for
// the X server lays out two short buttons side by side at its foot, 80 pixels wide with 10
// between them, centred, their middles 27 pixels above the box's lower edge.
bool ClickSecondButton(const std::string& caption, const std::string& clicks) {
  int x = 0, y = 0, width = 0, height = 0;
  bool found = false;
  for (int tries = 0; tries < 200 && !found; ++tries) {
    found = FindWindow(caption, &x, &y, &width, &height);
    if (!found) usleep(100 * 1000);
  }
  if (!found) return false;
  const std::string click = "xdotool mousemove " + std::to_string(x + width / 2 + 45) + " " +
                            std::to_string(y + height - 27) + " sleep 0.1 " + clicks;
  for (int attempt = 0; attempt < 5; ++attempt) {
    usleep(300 * 1000);  // the box is drawn and waits for input
    if (std::system(click.c_str()) != 0) break;
    for (int wait = 0; wait < 20; ++wait) {
      if (!FindWindow(caption, &x, &y, &width, &height)) return true;
      usleep(100 * 1000);
    }
  }
  std::system("xdotool key Escape");
  return false;
}

TEST(MessageBoxClick, TheClickThatAnswersABoxGoesNoFurther) {
  if (std::getenv(kChildVariable)) GTEST_SKIP() << "inside the child";
  if (std::system("command -v xdotool xwininfo >/dev/null") != 0)
    GTEST_SKIP() << "no xdotool or xwininfo";
  test_support::XvfbServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
  std::string output;
  const int status = test_support::RunTestChild(server.Display(), "MessageBoxClickChild.*",
                                                kChildVariable, &output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// In the child: No on the save screen's overwrite question, clicked with the pointer over an
// empty row, keeps the old save and writes no other; a double click on No, too.
TEST(MessageBoxClickChild, DISABLED_NoOnTheOverwriteQuestionWritesNothing) {
  if (!std::getenv(kChildVariable)) GTEST_SKIP() << "runs in the child of MessageBoxClick";
  struct Case {
    const char* name;
    const char* clicks;
  } cases[] = {
      {"a click", "click 1"},
      {"a double click", "click --repeat 2 --delay 80 1"},
  };
  for (const Case& c : cases) {
    GameDriver driver;
    std::vector<std::string> saves;
    bool answered = false;
    driver.Run([&](GameDriver& d) {
      ASSERT_TRUE(screen_journey::ReachTitle(d));
      auto openSave = [&] {
        d.Do([] {
          // The title goes as when the player leaves it.
          delete theApp.titleLayers;
          theApp.titleLayers = nullptr;
          theApp.screenMode = ScreenMode::Save;
          theApp.screenPhase = ScreenPhase::Enter;
          theApp.saveLoadReturnMode = ScreenMode::Title;
          theApp.savePage = 1;
        });
        d.Step(1 + SaveLoadFrame::kSettleFrames);
      };
      openSave();
      d.Click(400, RowY(0));  // an empty row: saved without a question
      d.Step(3);
      openSave();
      ASSERT_TRUE(screen_journey::IsAt(d, ScreenMode::Save, ScreenPhase::Interact));
      pt::UseScriptedMessageBoxes(false);
      RECT window = {};
      d.Do([&] { GetWindowRect(theApp.hwnd, &window); });
      // A real click on the saved row, a frame for each half; the question comes in the frame
      // of the release, and the program stands in it until the box is answered.
      const std::string row =
          std::to_string(window.left + 400) + " " + std::to_string(window.top + RowY(0));
      ASSERT_EQ(std::system(("xdotool mousemove " + row + " mousedown 1").c_str()), 0);
      usleep(200 * 1000);
      d.Step(1);
      ASSERT_EQ(std::system("xdotool mouseup 1"), 0);
      usleep(200 * 1000);
      std::thread player(
          [&] { answered = ClickSecondButton(reinterpret_cast<const char*>(u8"確認"), c.clicks); });
      d.Step(3);
      player.join();
      d.Step(5);
      for (const auto& entry : fs::directory_iterator(d.ProgramFolder() / "save"))
        if (entry.path().filename().string().starts_with("save"))
          saves.push_back(entry.path().filename().string());
    });
    EXPECT_TRUE(answered) << c.name;
    EXPECT_EQ(saves, std::vector<std::string>{"save01.dat"}) << c.name;
    pt::UseScriptedMessageBoxes(true);
    usleep(700 * 1000);  // past the double-click time after the box
  }
}

}  // namespace
