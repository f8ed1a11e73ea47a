// An input manager on a focused window, polled frame by frame, and the flags of one slot.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/input_manager.h"
#include "platform/testing/dinput.h"
#include "support/input_test_window.h"

namespace input_manager_test {

// trig, held, up, down of one direction or button, as "T H U D" with "." for 0.
inline std::string FlagsOf(BYTE trig, BYTE held, BYTE up, BYTE down) {
  std::string text;
  text += trig ? 'T' : '.';
  text += held ? 'H' : '.';
  text += up ? 'U' : '.';
  text += down ? 'D' : '.';
  return text;
}

// A slot of the record: a direction or a button.
struct Slot {
  bool direction;
  int index;
};

inline Slot Dir(InputDirection d) { return {true, static_cast<int>(d)}; }
inline Slot Btn(InputButton b) { return {false, static_cast<int>(b)}; }

inline std::string FlagsOf(const KeyRecord& r, Slot slot) {
  int i = slot.index;
  return slot.direction ? FlagsOf(r.dirTrig[i], r.dirHeld[i], r.dirUp[i], r.dirDown[i])
                        : FlagsOf(r.btnTrig[i], r.btnHeld[i], r.btnUp[i], r.btnDown[i]);
}

// Every slot that has any flag set, as "name:flags" joined by spaces (directions d0..d3,
// buttons b0..b10), to see that nothing else moved.
inline std::string Busy(const KeyRecord& r) {
  std::string text;
  auto add = [&text](const std::string& name, const std::string& flags) {
    if (flags == "....") return;
    if (!text.empty()) text += ' ';
    text += name + ":" + flags;
  };
  for (int i = 0; i < 4; ++i) add("d" + std::to_string(i), FlagsOf(r, {true, i}));
  for (int i = 0; i < 128; ++i) add("b" + std::to_string(i), FlagsOf(r, {false, i}));
  return text;
}

class InputManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    manager.reset();
    platform::testing::ClearControllerFailures();
  }
  void Create() { manager = std::make_unique<InputManager>(window.hwnd); }
  // The message pump, then one poll, as a frame of the game does.
  const KeyRecord& Frame() {
    input_test::Pump();
    manager->Update();
    return *manager->Record(0);
  }

  input_test::FocusedWindow window;
  std::unique_ptr<InputManager> manager;
};

}  // namespace input_manager_test
