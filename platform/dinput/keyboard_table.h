// The 256 key states by DIK code that the keyboard devices read: kept from the key events that
// the message pump takes, for as long as a keyboard device exists. Main thread only.
// Only platform/dinput/ includes this header.
#pragma once

#include "platform/win_types.h"

namespace platform::dinput {

// Told of every key that goes down or up (auto-repeats are no change), after the table has
// changed. `sequence` grows by one with each change.
class KeyListener {
 public:
  virtual void OnKeyChange(BYTE dik, bool down, DWORD timeMs, DWORD sequence) = 0;

 protected:
  ~KeyListener() = default;
};

// The first keyboard device starts the table with every key up; when the last one goes the
// table stops following the pump.
void RetainKeyboardTable();
void ReleaseKeyboardTable();
// 0x80 for a key that is down, 0 otherwise.
void CopyKeyboardTable(BYTE (&keys)[256]);
void AddKeyListener(KeyListener* listener);
void RemoveKeyListener(KeyListener* listener);

}  // namespace platform::dinput
