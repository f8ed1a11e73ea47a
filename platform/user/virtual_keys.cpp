// SDL scancodes to virtual-key codes, by the key's place on the keyboard (a US or Japanese
// layout). Keys of both sides report the common code (VK_SHIFT) in their messages; the side's own
// code (VK_LSHIFT) shows in the key state.
#include "platform/user/state.h"

namespace platform::detail {

// Turns the physical position of a key into a pair: the virtual-key code its messages report, then
// the code of its left or right variant, or 0 when there is none. Runs that are consecutive in
// both numberings are handled by offset arithmetic first; the remaining keys go through the
// switch. It keeps no state, and a key without a mapping gives {0, 0}, so a first value of 0 means
// there is no key to report.
std::pair<BYTE, BYTE> VirtualKeyOf(SDL_Scancode scancode) {
  // Letter codes equal the upper-case ASCII letters, whatever the Shift state: SDL_SCANCODE_C is 2
  // past SDL_SCANCODE_A, so it gives 'A' + 2 = 'C'.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return {static_cast<BYTE>('A' + (scancode - SDL_SCANCODE_A)), 0};
  // Only 1 to 9 can use an offset. SDL numbers 0 after 9, while the character '0' comes before
  // '1', so 0 has its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return {static_cast<BYTE>('1' + (scancode - SDL_SCANCODE_1)), 0};
  // The range must stop at F12, because SDL's scancodes for F13 and up do not follow on from it.
  // F5 gives VK_F1 + 4.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return {static_cast<BYTE>(VK_F1 + (scancode - SDL_SCANCODE_F1)), 0};
  // Keypad digits map to the VK_NUMPAD codes without looking at Num Lock. Keypad 0 follows keypad
  // 9 in SDL's order, so it too is a separate case.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return {static_cast<BYTE>(VK_NUMPAD1 + (scancode - SDL_SCANCODE_KP_1)), 0};
  switch (scancode) {
    case SDL_SCANCODE_0: return {'0', 0};
    case SDL_SCANCODE_RETURN: return {VK_RETURN, 0};
    // Shares VK_RETURN with the main Enter key, so the returned pair cannot tell the two apart.
    case SDL_SCANCODE_KP_ENTER: return {VK_RETURN, 0};
    case SDL_SCANCODE_ESCAPE: return {VK_ESCAPE, 0};
    case SDL_SCANCODE_BACKSPACE: return {VK_BACK, 0};
    case SDL_SCANCODE_TAB: return {VK_TAB, 0};
    case SDL_SCANCODE_SPACE: return {VK_SPACE, 0};
    case SDL_SCANCODE_MINUS: return {VK_OEM_MINUS, 0};
    case SDL_SCANCODE_EQUALS: return {VK_OEM_PLUS, 0};
    case SDL_SCANCODE_LEFTBRACKET: return {VK_OEM_4, 0};
    case SDL_SCANCODE_RIGHTBRACKET: return {VK_OEM_6, 0};
    case SDL_SCANCODE_BACKSLASH: return {VK_OEM_5, 0};
    case SDL_SCANCODE_SEMICOLON: return {VK_OEM_1, 0};
    case SDL_SCANCODE_APOSTROPHE: return {VK_OEM_7, 0};
    case SDL_SCANCODE_GRAVE: return {VK_OEM_3, 0};
    case SDL_SCANCODE_COMMA: return {VK_OEM_COMMA, 0};
    case SDL_SCANCODE_PERIOD: return {VK_OEM_PERIOD, 0};
    case SDL_SCANCODE_SLASH: return {VK_OEM_2, 0};
    case SDL_SCANCODE_CAPSLOCK: return {VK_CAPITAL, 0};
    case SDL_SCANCODE_PRINTSCREEN: return {VK_SNAPSHOT, 0};
    case SDL_SCANCODE_SCROLLLOCK: return {VK_SCROLL, 0};
    case SDL_SCANCODE_PAUSE: return {VK_PAUSE, 0};
    case SDL_SCANCODE_INSERT: return {VK_INSERT, 0};
    case SDL_SCANCODE_HOME: return {VK_HOME, 0};
    case SDL_SCANCODE_PAGEUP: return {VK_PRIOR, 0};
    case SDL_SCANCODE_DELETE: return {VK_DELETE, 0};
    case SDL_SCANCODE_END: return {VK_END, 0};
    case SDL_SCANCODE_PAGEDOWN: return {VK_NEXT, 0};
    case SDL_SCANCODE_RIGHT: return {VK_RIGHT, 0};
    case SDL_SCANCODE_LEFT: return {VK_LEFT, 0};
    case SDL_SCANCODE_DOWN: return {VK_DOWN, 0};
    case SDL_SCANCODE_UP: return {VK_UP, 0};
    case SDL_SCANCODE_NUMLOCKCLEAR: return {VK_NUMLOCK, 0};
    case SDL_SCANCODE_KP_DIVIDE: return {VK_DIVIDE, 0};
    case SDL_SCANCODE_KP_MULTIPLY: return {VK_MULTIPLY, 0};
    case SDL_SCANCODE_KP_MINUS: return {VK_SUBTRACT, 0};
    case SDL_SCANCODE_KP_PLUS: return {VK_ADD, 0};
    case SDL_SCANCODE_KP_0: return {VK_NUMPAD0, 0};
    case SDL_SCANCODE_KP_PERIOD: return {VK_DECIMAL, 0};
    case SDL_SCANCODE_APPLICATION: return {VK_APPS, 0};
    // For Ctrl, Shift and Alt both sides share the first code and differ only in the second: left
    // Shift gives {VK_SHIFT, VK_LSHIFT}, right Shift {VK_SHIFT, VK_RSHIFT}.
    case SDL_SCANCODE_LCTRL: return {VK_CONTROL, VK_LCONTROL};
    case SDL_SCANCODE_RCTRL: return {VK_CONTROL, VK_RCONTROL};
    case SDL_SCANCODE_LSHIFT: return {VK_SHIFT, VK_LSHIFT};
    case SDL_SCANCODE_RSHIFT: return {VK_SHIFT, VK_RSHIFT};
    case SDL_SCANCODE_LALT: return {VK_MENU, VK_LMENU};
    case SDL_SCANCODE_RALT: return {VK_MENU, VK_RMENU};
    // The two GUI keys already have distinct virtual-key codes and no common one, so the side code
    // stays 0.
    case SDL_SCANCODE_LGUI: return {VK_LWIN, 0};
    case SDL_SCANCODE_RGUI: return {VK_RWIN, 0};
    // Japanese keyboards: Yen, Henkan, Muhenkan, Katakana/Hiragana, Zenkaku/Hankaku.
    case SDL_SCANCODE_INTERNATIONAL3: return {VK_OEM_5, 0};
    case SDL_SCANCODE_INTERNATIONAL4: return {VK_CONVERT, 0};
    case SDL_SCANCODE_INTERNATIONAL5: return {VK_NONCONVERT, 0};
    case SDL_SCANCODE_INTERNATIONAL2: return {VK_KANA, 0};
    case SDL_SCANCODE_LANG3: return {VK_KANA, 0};
    case SDL_SCANCODE_LANG4: return {VK_KANA, 0};
    case SDL_SCANCODE_LANG5: return {VK_KANJI, 0};
    // Reached by every scancode that neither a range nor a case above covers.
    default: return {0, 0};
  }
}

}  // namespace platform::detail
