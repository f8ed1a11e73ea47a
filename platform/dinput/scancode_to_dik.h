// The DIK code of an SDL scancode: the scan code of the key on a PC keyboard, with 0x80 for the
// extended keys. Only platform/dinput/ includes this header.
#pragma once

#include <SDL.h>

#include "platform/win_types.h"

namespace platform::dinput {

// 0 for a key that has no DIK code.
BYTE DikOfScancode(SDL_Scancode scancode);
// True for a DIK code that some key of the keyboard produces.
bool IsKeyboardDik(BYTE dik);

}  // namespace platform::dinput
