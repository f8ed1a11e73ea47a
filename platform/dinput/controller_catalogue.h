// The attached game controllers as DirectInput sees them: SDL's joysticks, each with an instance
// GUID made from its SDL instance id. Needs SDL's joystick subsystem. Only platform/dinput/
// includes this header.
#pragma once

#include <vector>

#include "platform/dinput.h"

namespace platform::dinput {

// Descriptions of the attached controllers, in SDL's device order.
std::vector<DIDEVICEINSTANCEA> ListControllers();
// SDL's device index of the controller with that instance GUID, or -1.
int ControllerIndexOf(REFGUID instance);

}  // namespace platform::dinput
