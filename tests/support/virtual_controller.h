// A game controller for tests: an SDL virtual joystick, attached for as long as the object lives.
#pragma once

#include <cstdint>

struct _SDL_Joystick;

namespace input_test {

class VirtualController {
 public:
  // A gamepad with that product name and that many axes, buttons and hats.
  explicit VirtualController(const char* name = "Virtual Pad", int axes = 2, int buttons = 8,
                             int hats = 1);
  ~VirtualController();
  VirtualController(const VirtualController&) = delete;
  VirtualController& operator=(const VirtualController&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  // The values take effect at the next joystick update, as hardware input would.
  void SetAxis(int axis, int16_t value);
  void SetButton(int button, bool down);
  void SetHat(int hat, uint8_t sdlHatBits);
  // As when the controller is unplugged.
  void Unplug();

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int32_t instanceId_ = -1;
  bool subsystem_ = false;
};

}  // namespace input_test
