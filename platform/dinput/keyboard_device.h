// The system keyboard device (GUID_SysKeyboard): 256 key bytes in the c_dfDIKeyboard format.
// Only platform/dinput/ includes this header.
#pragma once

#include "platform/dinput.h"

namespace platform::dinput {

IDirectInputDevice8A* NewKeyboardDevice(IUnknown* owner);
void DescribeKeyboard(DIDEVICEINSTANCEA* instance);

}  // namespace platform::dinput
