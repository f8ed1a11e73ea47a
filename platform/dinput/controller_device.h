// A game controller device: an SDL joystick read into a DIJOYSTATE2 (the c_dfDIJoystick2
// format). Only platform/dinput/ includes this header.
#pragma once

#include "platform/dinput.h"

namespace platform::dinput {

// Opens the joystick at SDL's device index; DIERR_DEVICENOTREG when it cannot be opened.
HRESULT OpenControllerDevice(IUnknown* owner, int deviceIndex, IDirectInputDevice8A** device);

}  // namespace platform::dinput
