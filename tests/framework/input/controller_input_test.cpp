#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_test_support.h"
#include "support/virtual_controller.h"

namespace {

using namespace input_manager_test;
using input_test::Key;
using input_test::VirtualController;
using platform::testing::ControllerCall;

// SDL axis values for the manager's -1000 to 1000.
constexpr Sint16 kFull = 32767;
constexpr Sint16 kFullNegative = -32768;
constexpr Sint16 kHalf = 16384;  // 500

class ControllerInputTest : public InputManagerTest {
 protected:
  void SetUp() override { ASSERT_TRUE(pad.attached()); }
  VirtualController pad{"Game Pad", 2, 6, 0};
};

// A controller button is pressed, held and released exactly like its key, frame by frame.
TEST_F(ControllerInputTest, ButtonsLookLikeTheirKeys) {
  struct Pairing {
    int button;
    SDL_Scancode key;
    Slot slot;
  } pairings[] = {
      {0, SDL_SCANCODE_RETURN, Btn(InputButton::Enter)},
      {1, SDL_SCANCODE_SPACE, Btn(InputButton::Space)},
      {2, SDL_SCANCODE_LCTRL, Btn(InputButton::Ctrl)},
      {3, SDL_SCANCODE_S, Btn(InputButton::KeyS)},
  };
  const bool script[] = {false, true, true, true, false, false, true, false};
  for (const Pairing& p : pairings) {
    Create();
    ASSERT_EQ(manager->controllers.size(), 1u);
    std::vector<std::string> byButton;
    for (bool down : script) {
      pad.SetButton(p.button, down);
      byButton.push_back(Busy(Frame()));
    }
    pad.SetButton(p.button, false);
    Frame();

    Create();
    std::vector<std::string> byKey;
    bool wasDown = false;
    for (bool down : script) {
      if (down != wasDown) Key(p.key, down);
      wasDown = down;
      byKey.push_back(Busy(Frame()));
    }
    if (wasDown) Key(p.key, false);
    EXPECT_EQ(byButton, byKey) << "button " << p.button;
  }
}

// The stick beyond 200 of 1000 is the arrow of its direction, press, hold and release.
TEST_F(ControllerInputTest, StickBeyondTheDeadZoneIsAnArrow) {
  struct Case {
    const char* name;
    int axis;
    Sint16 value;
    const char* busy;  // in the frame the stick gets there
  } cases[] = {
      {"up", 1, kFullNegative, "d0:TH.D"},
      {"down", 1, kFull, "d1:TH.D"},
      {"left", 0, kFullNegative, "d2:TH.D"},
      {"right", 0, kFull, "d3:TH.D"},
      {"-200 is inside", 1, -6554, ""},
      {"200 is inside", 0, 6554, ""},
      {"-214 is beyond", 1, -7000, "d0:TH.D"},
      {"214 is beyond", 0, 7000, "d3:TH.D"},
  };
  for (const Case& c : cases) {
    Create();
    pad.SetAxis(c.axis, c.value);
    EXPECT_EQ(Busy(Frame()), c.busy) << c.name;
    std::string held = c.busy;
    if (!held.empty()) held.replace(held.find('T'), 1, ".");
    EXPECT_EQ(Busy(Frame()), held) << c.name << ", held";
    pad.SetAxis(c.axis, 0);
    std::string released = c.busy;
    if (!released.empty()) released = released.substr(0, 3) + "T.U.";
    EXPECT_EQ(Busy(Frame()), released) << c.name << ", back to the centre";
  }
}

// A key and its controller button together are one state: the press of one while the other
// holds is no change, and the release counts only when both are up.
TEST_F(ControllerInputTest, KeyAndButtonTogetherAreOneState) {
  Create();
  const Slot enter = Btn(InputButton::Enter);
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(FlagsOf(Frame(), enter), "TH.D");
  pad.SetButton(0, true);
  EXPECT_EQ(FlagsOf(Frame(), enter), ".H.D");
  Key(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(FlagsOf(Frame(), enter), ".H.D") << "the button still holds it";
  pad.SetButton(0, false);
  EXPECT_EQ(FlagsOf(Frame(), enter), "T.U.");
}

TEST_F(ControllerInputTest, OtherButtonsAndAxesAreNotRead) {
  Create();
  pad.SetButton(4, true);
  pad.SetButton(5, true);
  EXPECT_EQ(Busy(Frame()), "");
  pad.SetButton(4, false);
  pad.SetButton(5, false);
  VirtualController big("Big Pad", 4, 6, 0);
  Create();
  ASSERT_EQ(manager->controllers.size(), 2u);
  big.SetAxis(2, kFull);
  big.SetAxis(3, kFullNegative);
  EXPECT_EQ(Busy(Frame()), "") << "Z and Rx are not directions";
}

// The movement of a stick: (|v| - 200) / 600 with v's sign, at most 1, plus the direction's
// change in the frame it happens.
TEST_F(ControllerInputTest, StickMovement) {
  Create();
  pad.SetAxis(0, kHalf);
  pad.SetAxis(1, kFullNegative);
  const KeyRecord& first = Frame();
  EXPECT_FLOAT_EQ(first.moveX, 1.0f + 0.5f);
  EXPECT_FLOAT_EQ(first.moveY, -1.0f - 1.0f);
  const KeyRecord& held = Frame();
  EXPECT_FLOAT_EQ(held.moveX, 0.5f);
  EXPECT_FLOAT_EQ(held.moveY, -1.0f);
  pad.SetAxis(0, 0);
  pad.SetAxis(1, 0);
  Frame();
}

// A controller that cannot be set up is left out alone: the keyboard and the other controller
// keep working.
TEST_F(ControllerInputTest, ControllerThatCannotBeSetUpIsDroppedAlone) {
  VirtualController broken("Broken Pad", 2, 6, 0);
  for (ControllerCall call : {ControllerCall::CreateDevice, ControllerCall::SetDataFormat,
                              ControllerCall::SetCooperativeLevel, ControllerCall::EnumObjects}) {
    platform::testing::ClearControllerFailures();
    platform::testing::FailControllerCall("Broken Pad", call, DIERR_GENERIC);
    Create();
    SCOPED_TRACE(static_cast<int>(call));
    ASSERT_NE(manager->keyboard, nullptr);
    EXPECT_EQ(manager->controllers.size(), 1u);

    Key(SDL_SCANCODE_SPACE, true);
    EXPECT_EQ(Busy(Frame()), "b1:TH.D");
    Key(SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(Busy(Frame()), "b1:T.U.");
    pad.SetButton(0, true);
    EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "TH.D");
    pad.SetButton(0, false);
    EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "T.U.");
  }
}

// A controller that cannot be read in a frame is skipped; the keyboard goes on.
TEST_F(ControllerInputTest, UnreadableControllerIsSkipped) {
  for (ControllerCall call : {ControllerCall::Acquire, ControllerCall::GetDeviceState}) {
    platform::testing::ClearControllerFailures();
    Create();
    platform::testing::FailControllerCall("Game Pad", call, DIERR_INPUTLOST);
    pad.SetButton(1, true);
    Key(SDL_SCANCODE_S, true);
    EXPECT_EQ(Busy(Frame()), "b3:TH.D") << static_cast<int>(call);
    Key(SDL_SCANCODE_S, false);
    pad.SetButton(1, false);
    Frame();
  }
}

TEST_F(ControllerInputTest, UnpluggedControllerStopsCounting) {
  Create();
  pad.SetButton(0, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "TH.D");
  pad.Unplug();
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "T.U.");
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "TH.D");
  Key(SDL_SCANCODE_RETURN, false);
}

}  // namespace
