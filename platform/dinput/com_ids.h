// The interface id of IUnknown, which every DirectInput object answers to.
// Only platform/dinput/ includes this header.
#pragma once

#include "platform/win_types.h"

namespace platform::dinput {

inline constexpr GUID kIidIUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace platform::dinput
