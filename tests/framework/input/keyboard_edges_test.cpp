#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_test_support.h"
#include "platform/testing/platform.h"

namespace {

using namespace input_manager_test;
using input_test::Key;

struct Mapping {
  const char* name;
  SDL_Scancode scancode;
  Slot slot;
};

// Return and numpad Enter share one slot, and so do the two Ctrl keys; each key still has to work
// alone.
const Mapping kMappings[] = {
    {"Up", SDL_SCANCODE_UP, Dir(InputDirection::Up)},
    {"Down", SDL_SCANCODE_DOWN, Dir(InputDirection::Down)},
    {"Left", SDL_SCANCODE_LEFT, Dir(InputDirection::Left)},
    {"Right", SDL_SCANCODE_RIGHT, Dir(InputDirection::Right)},
    {"Return", SDL_SCANCODE_RETURN, Btn(InputButton::Enter)},
    {"numpad Enter", SDL_SCANCODE_KP_ENTER, Btn(InputButton::Enter)},
    {"Space", SDL_SCANCODE_SPACE, Btn(InputButton::Space)},
    {"left Ctrl", SDL_SCANCODE_LCTRL, Btn(InputButton::Ctrl)},
    {"right Ctrl", SDL_SCANCODE_RCTRL, Btn(InputButton::Ctrl)},
    {"S", SDL_SCANCODE_S, Btn(InputButton::KeyS)},
    {"L", SDL_SCANCODE_L, Btn(InputButton::KeyL)},
    {"C", SDL_SCANCODE_C, Btn(InputButton::KeyC)},
    {"A", SDL_SCANCODE_A, Btn(InputButton::KeyA)},
    {"T", SDL_SCANCODE_T, Btn(InputButton::KeyT)},
    {"B", SDL_SCANCODE_B, Btn(InputButton::KeyB)},
    {"V", SDL_SCANCODE_V, Btn(InputButton::KeyV)},
    {"H", SDL_SCANCODE_H, Btn(InputButton::KeyH)},
};

// Tap is a press and a release sent before the same poll.
enum class Event { None, Press, Release, Tap };

// In the flags, T marks just the frame of a change, while H and D last as long as the key is down.
// U appears with the release and stays until the next press, so "...." occurs only before the
// first press.
struct Step {
  Event event;
  const char* flags;  // of the key's slot after the frame's poll
};

// Press, hold over frames, release, stay up, a tap between two polls (pressed in the next frame,
// released in the one after), again.
const Step kScript[] = {
    {Event::None, "...."},  {Event::Press, "TH.D"},   {Event::None, ".H.D"},
    {Event::None, ".H.D"},  {Event::Release, "T.U."}, {Event::None, "..U."},
    {Event::Tap, "TH.D"},   {Event::None, "T.U."},    {Event::None, "..U."},
    {Event::Press, "TH.D"}, {Event::Release, "T.U."},
};

TEST_F(InputManagerTest, EveryMappedKeyGoesThroughTheEdges) {
  Create();
  ASSERT_NE(manager->keyboard, nullptr);
  EXPECT_TRUE(manager->controllers.empty()) << "no controller is attached";
  for (const Mapping& m : kMappings) {
    // The script ends with a release, whose U flag would last into the next key's run: its first
    // frame would show "..U." in the old slot instead of nothing.
    Create();  // a fresh manager for each key
    int frame = 0;
    for (const Step& step : kScript) {
      // A tap passes through both conditions, press first. The poll then finds the key up as
      // before, so the flags stay "..U." and the tap is lost.
      if (step.event == Event::Press || step.event == Event::Tap) Key(m.scancode, true);
      if (step.event == Event::Release || step.event == Event::Tap) Key(m.scancode, false);
      const KeyRecord& record = Frame();
      EXPECT_EQ(FlagsOf(record, m.slot), step.flags) << m.name << ", frame " << frame;
      // Busy looks at all 4 directions and 128 buttons, so a key that also moved some other slot
      // would show up here.
      std::string busy = Busy(record);
      std::string expected;
      // Busy leaves out a slot without flags, so the expected text is then empty; otherwise it
      // reads like "b1:TH.D" for Space.
      if (std::string(step.flags) != "....")
        expected = (m.slot.direction ? "d" : "b") + std::to_string(m.slot.index) + ":" +
                   step.flags;
      EXPECT_EQ(busy, expected) << m.name << ", frame " << frame << ": nothing else moves";
      ++frame;
    }
  }
}

// Two keys of one button: pressing one while the other is held is no change.
TEST_F(InputManagerTest, TwoKeysOfOneButtonAreOneState) {
  // Return and numpad Enter are tried in both orders, so neither key may take precedence over the
  // other.
  struct Pair {
    const char* name;
    SDL_Scancode first;
    SDL_Scancode second;
    Slot slot;
  } pairs[] = {
      {"Return and numpad Enter", SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER,
       Btn(InputButton::Enter)},
      {"numpad Enter and Return", SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_RETURN,
       Btn(InputButton::Enter)},
      {"both Ctrl keys", SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, Btn(InputButton::Ctrl)},
  };
  // The slot is down while at least one of its keys is down. T therefore appears twice in the four
  // frames: at the first press and at the last release.
  for (const Pair& p : pairs) {
    Create();
    Key(p.first, true);
    EXPECT_EQ(FlagsOf(Frame(), p.slot), "TH.D") << p.name;
    Key(p.second, true);
    EXPECT_EQ(FlagsOf(Frame(), p.slot), ".H.D") << p.name << ": second key down";
    Key(p.first, false);
    EXPECT_EQ(FlagsOf(Frame(), p.slot), ".H.D") << p.name << ": first key up, second held";
    Key(p.second, false);
    EXPECT_EQ(FlagsOf(Frame(), p.slot), "T.U.") << p.name << ": both up";
  }
}

// Key changes that cancel out between two polls: each slot still shows both halves, one frame
// apiece, and a slot that changed for good between two polls shows the change at once.
TEST_F(InputManagerTest, ChangesBetweenTwoPollsAreNotLost) {
  using platform::testing::InjectKey;
  Create();
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Space)), "TH.D");
  // Space let go and pressed again, Up tapped, S tapped twice (one tap for the record).
  InjectKey(SDL_SCANCODE_SPACE, false);
  InjectKey(SDL_SCANCODE_UP, true);
  InjectKey(SDL_SCANCODE_SPACE, true);
  InjectKey(SDL_SCANCODE_UP, false);
  InjectKey(SDL_SCANCODE_S, true);
  InjectKey(SDL_SCANCODE_S, false);
  InjectKey(SDL_SCANCODE_S, true);
  InjectKey(SDL_SCANCODE_S, false);
  EXPECT_EQ(Busy(Frame()), "d0:TH.D b1:T.U. b3:TH.D");
  EXPECT_EQ(Busy(Frame()), "d0:T.U. b1:TH.D b3:T.U.") << "the second halves";
  EXPECT_EQ(Busy(Frame()), "d0:..U. b1:.H.D b3:..U.");
  Key(SDL_SCANCODE_SPACE, false);
}

// The Enter of Alt+Enter (the display-mode toggle) is no Enter press or release, whichever key
// comes up first; an Enter pressed before Alt still counts.
TEST_F(InputManagerTest, TheEnterOfAltEnterIsNoEnter) {
  using platform::testing::InjectKey;
  struct Case {
    const char* name;
    SDL_Scancode alt;
    SDL_Scancode enter;
    bool altUpFirst;
    bool oneFrame;  // everything between two polls
  } cases[] = {
      {"left Alt, Return", SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, false, false},
      {"right Alt, numpad Enter", SDL_SCANCODE_RALT, SDL_SCANCODE_KP_ENTER, false, false},
      {"Alt let go first", SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, true, false},
      {"a quick Alt+Enter", SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, false, true},
      {"a quick one, Alt let go first", SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN, true, true},
  };
  for (const Case& c : cases) {
    Create();
    std::string seen;
    auto step = [&](SDL_Scancode key, bool down) {
      InjectKey(key, down, true);
      if (c.oneFrame) return;
      seen += Busy(Frame());
      seen += '|';
    };
    step(c.alt, true);
    step(c.enter, true);
    if (c.altUpFirst) step(c.alt, false);
    step(c.enter, false);
    if (!c.altUpFirst) step(c.alt, false);
    for (int i = 0; i < 2; ++i) {
      seen += Busy(Frame());
      seen += '|';
    }
    EXPECT_EQ(seen.find_first_not_of('|'), std::string::npos) << c.name << ": " << seen;
  }
  Create();
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "TH.D");
  InjectKey(SDL_SCANCODE_LALT, true, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), ".H.D");
  InjectKey(SDL_SCANCODE_RETURN, false, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "T.U.") << "pressed before Alt";
  InjectKey(SDL_SCANCODE_LALT, false);
}

TEST_F(InputManagerTest, KeysOutsideTheMapChangeNothing) {
  Create();
  // The keypad 8 is not the Up arrow, and D is a letter without a slot. Not even the U flag may
  // appear after their release.
  for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_D, SDL_SCANCODE_F1,
                           SDL_SCANCODE_LSHIFT, SDL_SCANCODE_KP_8}) {
    Key(key, true);
    EXPECT_EQ(Busy(Frame()), "") << SDL_GetScancodeName(key);
    Key(key, false);
    EXPECT_EQ(Busy(Frame()), "");
  }
}

// Arrow movement: -1 or +1 on the axis in the frame a direction changes, 0 otherwise.
TEST_F(InputManagerTest, ArrowsMoveOnlyInTheFrameTheyChange) {
  Create();
  Key(SDL_SCANCODE_LEFT, true);
  // This refers to the manager's own record, not to a copy, so its values have to be checked
  // before the next Frame overwrites them.
  const KeyRecord& pressed = Frame();
  EXPECT_EQ(pressed.moveX, -1.0f);
  EXPECT_EQ(pressed.moveY, 0.0f);
  EXPECT_EQ(Frame().moveX, 0.0f);
  // Two changes fall into one poll: the release of Left gives -1 on X, the press of Down gives +1
  // on Y. The sign follows the direction, not whether the key went down or up.
  Key(SDL_SCANCODE_LEFT, false);
  Key(SDL_SCANCODE_DOWN, true);
  const KeyRecord& both = Frame();
  EXPECT_EQ(both.moveX, -1.0f) << "a release is a change too";
  EXPECT_EQ(both.moveY, 1.0f);
  Key(SDL_SCANCODE_DOWN, false);
}

// The keyboard delivers only while the window has the focus; a frame without it changes nothing.
TEST_F(InputManagerTest, WithoutTheFocusNothingChanges) {
  Create();
  platform::testing::SetWindowFocus(window.hwnd, false);
  // The key goes down while the window has no focus. Once the focus is back, the poll finds it
  // down and reports a press then, although the event itself came earlier.
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(Busy(Frame()), "") << "acquisition refused";
  platform::testing::SetWindowFocus(window.hwnd, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "TH.D");

  platform::testing::SetWindowFocus(window.hwnd, false);
  // The release goes unnoticed for two frames, so the button still counts as held. T is cleared
  // all the same, and the release is reported in the first frame with focus.
  Key(SDL_SCANCODE_RETURN, false);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), ".H.D") << "input lost: skipped";
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), ".H.D") << "not acquired: skipped";
  platform::testing::SetWindowFocus(window.hwnd, true);
  EXPECT_EQ(FlagsOf(Frame(), Btn(InputButton::Enter)), "T.U.");
}

// With no window to cooperate with, the keyboard cannot be set up: no devices, nothing reported.
TEST_F(InputManagerTest, WithoutAKeyboardThereAreNoDevices) {
  // When the keyboard can't be set up, the DirectInput object is given up too. Update must still
  // be callable and leave the record empty.
  manager = std::make_unique<InputManager>(nullptr);
  EXPECT_EQ(manager->keyboard, nullptr);
  EXPECT_EQ(manager->directInput, nullptr);
  EXPECT_TRUE(manager->controllers.empty());
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(Busy(Frame()), "");
  Key(SDL_SCANCODE_RETURN, false);
}

TEST_F(InputManagerTest, ReleasedDevicesAreForgotten) {
  Create();
  // Releasing clears both pointers, so a later poll finds no device and reports nothing, even with
  // a key down.
  manager->ReleaseDevices();
  EXPECT_EQ(manager->keyboard, nullptr);
  EXPECT_EQ(manager->directInput, nullptr);
  Key(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(Busy(Frame()), "");
  Key(SDL_SCANCODE_SPACE, false);
  manager->ReleaseDevices();  // again, and once more by the destructor
}

TEST_F(InputManagerTest, RecordIndexStaysWithinTheSixteen) {
  Create();
  // An index out of range is moved to the nearest end: 16 becomes 15 and -1 becomes 0. The values
  // around 2^30 show that far-off indexes are limited as well, before they can reach past the
  // array.
  struct Case {
    int index;
    int expected;
  } cases[] = {{0, 0}, {5, 5}, {15, 15}, {16, 15}, {-1, 0}, {1 << 30, 15}, {-(1 << 30), 0}};
  // Comparing addresses proves that Record returns the array's own element.
  for (const Case& c : cases)
    EXPECT_EQ(manager->Record(c.index), &manager->records[c.expected]) << c.index;
}

}  // namespace
