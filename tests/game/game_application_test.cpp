// The whole program as a player meets it, through the headless driver: the first frames, the
// exit question, the help screen, the display-mode toggle, the reset path and the render without
// a device.
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/config_block.h"
#include "game/game_application.h"
#include "game/help_overlay_state.h"
#include "game/index_cycler.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "game/screen_mode.h"
#include "platform/testing/platform.h"
#include "support/game_driver.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace {

// Clicks through the logo and the attention notice until the title is live.
bool ReachTitle(GameDriver& d) {
  // The count bounds the wait, so a start that hangs makes the helper return false instead of
  // looping for good.
  for (int i = 0; i < 400; ++i) {
    int mode = 0;
    int phase = 0;
    d.Do([&] {
      mode = theApp.screenMode;
      phase = theApp.screenPhase;
    });
    if (mode == ScreenMode::Title && phase == ScreenPhase::Interact) return true;
    // Clicks go out only on these two screens, so none can land on the title while it is still
    // fading in or already live.
    if (mode == ScreenMode::Logo || mode == ScreenMode::Attention) d.Click(5, 5);
    if (!d.Step(3)) return false;
  }
  return false;
}

// The reader is a plain function pointer, so a lambda passed here can't capture anything. T is
// deduced from it and needs a default value and assignment.
template <typename T>
T Read(GameDriver& d, T (*read)()) {
  T value{};
  d.Do([&] { value = read(); });
  return value;
}

// Binary mode keeps the bytes as they are on disk, which the comparison with a raw ConfigBlock
// needs. A file that can't be opened gives an empty string.
std::string ScratchRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// These two touch theApp directly, so the tests hand them to Read, which calls them inside Do.
int Mode() { return theApp.screenMode; }
int Phase() { return theApp.screenPhase; }

// Taking the records also empties the list. Tests call this once and drop the result, so that a
// later count covers only the boxes raised since.
std::vector<pt::MessageBoxRecord> Boxes(GameDriver& d) {
  std::vector<pt::MessageBoxRecord> boxes;
  d.Do([&] { boxes = pt::TakeMessageBoxRecords(); });
  return boxes;
}

}  // namespace

TEST(GameStartTest, BootCostsOneFrameAndTheLogoEntersInFrameThree) {
  GameDriver driver;
  std::vector<std::pair<int, int>> seen;  // screen mode and phase after each frame
  const int exitCode = driver.Run([&](GameDriver& d) {
    for (int frame = 1; frame <= 4; ++frame) {
      // The sample is taken before the step, so four samples need only three steps and the first
      // one shows the state before any Step.
      d.Do([&] { seen.emplace_back(theApp.screenMode, theApp.screenPhase); });
      if (frame < 4) d.Step(1);
    }
  });
  EXPECT_EQ(0, exitCode);
  const std::vector<std::pair<int, int>> expected = {
      {ScreenMode::Init, 0},
      {ScreenMode::Logo, ScreenPhase::Enter},
      {ScreenMode::Logo, ScreenPhase::Interact},
      {ScreenMode::Logo, ScreenPhase::Interact},
  };
  EXPECT_EQ(expected, seen);
}

TEST(GameStartTest, TheStartUpFrameBuildsTheSystemMotionsAndTheFolders) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    d.Step(1);
    d.Do([] {
      ASSERT_NE(nullptr, theApp.motions);
      // FindByName gives an index into this list, so sysShowTerop at 15 is the last of the 16
      // motions.
      EXPECT_EQ(16u, theApp.motions->motions.size());
      EXPECT_EQ(4, theApp.motions->FindByName("sysShow_0ms"));
      EXPECT_EQ(6, theApp.motions->FindByName("sysFadein_250ms"));
      EXPECT_EQ(15, theApp.motions->FindByName("sysShowTerop"));
      EXPECT_NE(nullptr, theApp.inputManager);
      EXPECT_NE(nullptr, theApp.variables);
      ASSERT_NE(nullptr, theApp.backlogRing);
      EXPECT_EQ(100, theApp.backlogRing->max);
      EXPECT_EQ(3, theApp.backlogRing->historyCapacity);
    });
  });
  EXPECT_TRUE(fs::is_directory(driver.ProgramFolder() / "config"));
  EXPECT_TRUE(fs::is_directory(driver.ProgramFolder() / "save"));
}

TEST(ExitQuestionTest, EscapeAsksAndNoKeepsTheTitleLiveWhileYesEndsWithCodeZero) {
  GameDriver driver;
  // Declared outside the run because it is compared with the file after the program has ended.
  ConfigBlock atExit = {};
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    Boxes(d);
    // The answer is set before the key, since the question comes up while the frames are being
    // stepped.
    d.AnswerNextBox(IDNO);
    d.TapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(d.Step(3));
    std::vector<pt::MessageBoxRecord> boxes = Boxes(d);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("終了しますか？", boxes[0].text);
    EXPECT_EQ("終了確認", boxes[0].caption);
    EXPECT_EQ(ScreenMode::Title, Read(d, Mode));
    EXPECT_EQ(ScreenPhase::Interact, Read(d, Phase));
    // Back in Ask, the state lets the next Escape put the question again, which the second half of
    // the test relies on.
    d.Do([] { EXPECT_EQ(ExitConfirmState::Ask, theApp.exitConfirmState); });

    // Something to find in the file afterwards.
    d.Do([&] {
      theApp.config.readFlags[77] = 1;
      // Copied after the flag is set and in the same Do, so the snapshot holds the mark and no
      // frame can change the settings in between.
      atExit = theApp.config;
    });
    d.AnswerNextBox(IDYES);
    d.TapKey(SDL_SCANCODE_ESCAPE);
    // Step returns false once the program has ended, so ten frames is a limit and not an exact
    // count.
    EXPECT_FALSE(d.Step(10)) << "the program still runs after yes";
  });
  EXPECT_EQ(0, exitCode);
  const fs::path file = driver.ProgramFolder() / "config" / "conf.dat";
  ASSERT_EQ(sizeof(ConfigBlock), fs::file_size(file));
  // The file is the block's raw memory, so every byte is compared. A setting changed between the
  // snapshot and the exit would fail here too.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&atExit), sizeof atExit),
            ScratchRead(file));
}

TEST(ExitQuestionTest, TheCloseButtonAndTheScreensRequestAskTheSameQuestion) {
  GameDriver driver;
  const int exitCode = driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    Boxes(d);
    // The window's close button.
    d.AnswerNextBox(IDNO);
    d.Do([] { pt::InjectWindowClose(); });
    ASSERT_TRUE(d.Step(2));
    EXPECT_EQ(1u, Boxes(d).size());
    // A screen's end button: answered no, the request is cleared and not asked again.
    d.AnswerNextBox(IDNO);
    d.Do([] { theApp.exitRequest = 2; });
    // Three frames leave room for a second question; the count of one below shows that the refused
    // request did not come back.
    ASSERT_TRUE(d.Step(3));
    EXPECT_EQ(1u, Boxes(d).size());
    d.Do([] { EXPECT_EQ(0, theApp.exitRequest); });
    d.AnswerNextBox(IDYES);
    d.Do([] { theApp.exitRequest = 2; });
    EXPECT_FALSE(d.Step(10));
    EXPECT_EQ(1u, Boxes(d).size()) << "yes must close without asking again";
  });
  EXPECT_EQ(0, exitCode);
}

TEST(HelpScreenTest, HOpensAndClosesItAndARightClickClosesIt) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.TapKey(SDL_SCANCODE_H);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(1, theApp.helpOverlayActive);
      EXPECT_EQ(HelpOverlayState::Interact, theApp.helpOverlayState);
      ASSERT_NE(nullptr, theApp.helpOverlayLayers);
      EXPECT_EQ(3u, theApp.helpOverlayLayers->layers.size());
    });
    // The title underneath stands still but is still drawn below.
    d.TapKey(SDL_SCANCODE_H);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(0, theApp.helpOverlayActive);
      // Closing must free the layers and clear the pointer, not just hide them; the next H builds
      // them again.
      EXPECT_EQ(nullptr, theApp.helpOverlayLayers);
      EXPECT_EQ(1, theApp.helpOverlayClosed);
    });

    d.TapKey(SDL_SCANCODE_H);
    d.Step(2);
    d.Do([] { EXPECT_EQ(1, theApp.helpOverlayActive); });
    d.Click(100, 100, 3);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(0, theApp.helpOverlayActive);
      EXPECT_EQ(nullptr, theApp.helpOverlayLayers);
      // The right click is used up by the help screen: the title beneath is still live and has not
      // reacted to it.
      EXPECT_EQ(ScreenMode::Title, theApp.screenMode);
      EXPECT_EQ(ScreenPhase::Interact, theApp.screenPhase);
    });
  });
}

TEST(HelpScreenTest, OpenedDuringTheLogoItWaitsForTheTitle) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    // The logo is already interactive by now, as the boot test above shows, so the key arrives
    // while it takes input.
    d.Step(3);
    d.TapKey(SDL_SCANCODE_H);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(ScreenMode::Logo, theApp.screenMode);
      // The request is noted at once, but the layers stay unbuilt for as long as the logo is on
      // screen.
      EXPECT_EQ(1, theApp.helpOverlayActive);
      EXPECT_EQ(nullptr, theApp.helpOverlayLayers);
    });
    // Nothing is clicked here, so the logo and the notice must run out by themselves; the limit is
    // generous for that reason.
    EXPECT_TRUE(d.StepUntil([] { return theApp.helpOverlayLayers != nullptr; }, 2000));
    d.Do([] {
      EXPECT_EQ(ScreenMode::Title, theApp.screenMode);
      EXPECT_EQ(nullptr, theApp.titleLayers) << "the title has built nothing yet";
    });
  });
}

TEST(DisplayModeTest, AltEnterCaptionDoubleClickAndMaximiseToggleAndComeBackTo800x600) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    auto client = [&] {
      RECT rect = {};
      d.Do([&] { GetClientRect(theApp.hwnd, &rect); });
      return std::make_pair(rect.right - rect.left, rect.bottom - rect.top);
    };
    auto fullscreen = [&] {
      // The -1 is neither of the two real states, so a value that was never read can't pass for
      // one.
      int full = -1;
      d.Do([&] { full = theApp.fullscreen; });
      return full;
    };
    const std::pair<int, int> windowed = {800, 600};
    ASSERT_EQ(windowed, client());

    d.TapKey(SDL_SCANCODE_RETURN, true);
    d.Step(2);
    EXPECT_EQ(1, fullscreen());
    d.Do([] {
      // Entries 47 and 48 work as a pair: full screen gives 'c' and 'n', the window gives 'n' and
      // 'c'. The toggle has to keep them in step with the display, whichever way it was triggered.
      EXPECT_EQ('c', theApp.configButtonState[47]);
      EXPECT_EQ('n', theApp.configButtonState[48]);
    });
    d.TapKey(SDL_SCANCODE_RETURN, true);
    d.Step(2);
    EXPECT_EQ(0, fullscreen());
    EXPECT_EQ(windowed, client());

    // Posted messages wait in the queue, so the mode is checked only after the next frames have
    // handled them.
    d.Post(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    d.Step(2);
    EXPECT_EQ(1, fullscreen());
    d.Post(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    d.Step(2);
    EXPECT_EQ(0, fullscreen());
    EXPECT_EQ(windowed, client());
    d.Do([] {
      EXPECT_EQ('n', theApp.configButtonState[47]);
      EXPECT_EQ('c', theApp.configButtonState[48]);
      EXPECT_EQ(ScreenMode::Title, theApp.screenMode);
    });

    // The maximise command goes to full screen too.
    d.Post(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    d.Step(2);
    EXPECT_EQ(1, fullscreen());
    // Entered by the maximise command and left by Alt+Enter, so both must work on the same
    // full-screen state.
    d.TapKey(SDL_SCANCODE_RETURN, true);
    d.Step(2);
    EXPECT_EQ(0, fullscreen());
    EXPECT_EQ(windowed, client());
  });
}

TEST(MouseStateTest, TheWheelStoresThePointerInClientPixels) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    d.Step(3);
    d.Do([] {
      RECT window = {};
      GetWindowRect(theApp.hwnd, &window);
      // The window is centred on the desktop, so screen and client pixels differ.
      EXPECT_TRUE(window.left != 0 || window.top != 0);
    });
    d.MoveMouse(123, 45);
    d.Step(1);
    // The earlier move has already stored 123 and 45. Clearing them means that only the wheel
    // message can bring them back, and Windows sends its position in screen pixels, so it has to
    // be converted.
    d.Do([] { theApp.mouse.x = theApp.mouse.y = 0; });
    d.Wheel(1);
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(123, theApp.mouse.x);
      EXPECT_EQ(45, theApp.mouse.y);
    });
  });
}

TEST(ResetTest, AResetRequestWritesTheSettingsAndStartsAgainFromBoot) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Do([] {
      theApp.config.textSpeed = 2;
      theApp.resetRequest = 1;
    });
    // One frame must do the whole reset: write the settings, free the title's layers and the
    // motions, clear the request and go back to Boot.
    d.Step(1);
    d.Do([] {
      EXPECT_EQ(ScreenMode::Boot, theApp.screenMode);
      EXPECT_EQ(0, theApp.resetRequest);
      EXPECT_EQ(nullptr, theApp.titleLayers);
      EXPECT_EQ(nullptr, theApp.motions);
    });
    // textSpeed lies at byte 16 of the written block, so the new value 2 is looked for there.
    // Moving fields in ConfigBlock would break this check.
    EXPECT_EQ(2, ScratchRead(d.ProgramFolder() / "config" / "conf.dat")[16]);
    d.Step(2);
    d.Do([] {
      EXPECT_EQ(ScreenMode::Logo, theApp.screenMode);
      // The restart keeps the 2 that was set before the reset.
      EXPECT_EQ(2, theApp.config.textSpeed);
      ASSERT_NE(nullptr, theApp.motions);
      // Still 16 and not 32: the motions are built afresh and not added to an old list.
      EXPECT_EQ(16u, theApp.motions->motions.size());
    });
    EXPECT_TRUE(ReachTitle(d));
  });
}

TEST(RenderTest, WithoutADeviceTheBoxComesOnceAndTheProgramCloses) {
  GameDriver driver;
  IDirect3DDevice8* device = nullptr;
  const int exitCode = driver.Run([&](GameDriver& d) {
    d.Step(3);
    Boxes(d);
    d.AnswerNextBox(IDOK);
    // The pointer is kept by the test because the program, once its own is null, can no longer
    // release the device.
    d.Do([&] {
      device = theApp.device;
      theApp.device = nullptr;
    });
    // Many more frames than needed, so a box raised on every failed render would show up as more
    // than one record.
    d.Step(20);
  });
  EXPECT_EQ(0, exitCode);
  // Released only after Run has returned, when the program no longer draws.
  if (device != nullptr) device->Release();
  std::vector<pt::MessageBoxRecord> boxes = pt::TakeMessageBoxRecords();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("エラーが発生しました。", boxes[0].text);
  // A search from position 0 that returns 0 means the caption starts with this text; what follows
  // it is left open.
  EXPECT_EQ(0u, boxes[0].caption.rfind("Error(", 0));
}

TEST(InputMethodTest, TheStartUpAndEveryNotificationSwitchItOff) {
  GameDriver driver;
  driver.Run([&](GameDriver& d) {
    d.Step(2);
    auto open = [&] {
      // Starts as TRUE so that a read that never took place can't look like a closed input method.
      BOOL status = TRUE;
      d.Do([&] {
        HIMC context = ImmGetContext(theApp.hwnd);
        status = ImmGetOpenStatus(context);
        ImmReleaseContext(theApp.hwnd, context);
      });
      return status;
    };
    EXPECT_FALSE(open());
    d.Do([] {
      HIMC context = ImmGetContext(theApp.hwnd);
      ImmSetOpenStatus(context, TRUE);
      ImmReleaseContext(theApp.hwnd, context);
    });
    // Confirms that the input method is really on, so the FALSE at the end can only come from the
    // notification.
    ASSERT_TRUE(open());
    d.Post(WM_IME_NOTIFY, 0, 0);
    d.Step(1);
    EXPECT_FALSE(open());
  });
}
