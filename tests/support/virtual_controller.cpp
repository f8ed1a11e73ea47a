/*
 * Attaches an SDL virtual joystick on construction, passes axis, button and hat values to it
 * through the open handle, and detaches it in Unplug or the destructor. A null joystick_ stands
 * for both a failed set-up and an unplugged controller, and the setters and Unplug then do
 * nothing.
 */
#include "virtual_controller.h"

#include <SDL.h>

namespace input_test {

VirtualController::VirtualController(const char* name, int axes, int buttons, int hats) {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (!subsystem_) return;
  SDL_VirtualJoystickDesc desc = {};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = static_cast<Uint16>(axes);
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.nhats = static_cast<Uint16>(hats);
  desc.name = name;
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return;
  joystick_ = SDL_JoystickOpen(index);
  if (joystick_) instanceId_ = SDL_JoystickInstanceID(joystick_);
}

VirtualController::~VirtualController() {
  Unplug();
  // Balances only an init that succeeded, since SDL counts the users of a subsystem.
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualController::SetAxis(int axis, int16_t value) {
  if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualController::SetButton(int button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualController::SetHat(int hat, uint8_t sdlHatBits) {
  if (joystick_) SDL_JoystickSetVirtualHat(joystick_, hat, sdlHatBits);
}

void VirtualController::Unplug() {
  if (!joystick_) return;
  // SDL detaches by device index, and an index can shift as devices come and go, so the current
  // one is found by instance id.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == instanceId_) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

}  // namespace input_test
