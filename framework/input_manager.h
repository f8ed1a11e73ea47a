// The keyboard and every attached game controller, read through DirectInput once per frame and
// condensed into key record 0. A controller's buttons 0 to 3 count as the Enter, Space, Ctrl and
// S keys, and its stick beyond 200 of 1000 as the arrows.
//
// The keyboard is read as a state and, through its event buffer, as the key changes since the
// last read: a key pressed and released between two reads shows as pressed in the next frame and
// as released in the one after, so that a tap shorter than a frame is never lost. The Enter key
// that goes down while Alt is held belongs to the Alt+Enter display-mode toggle: it stays up for
// the record until it is released.
#pragma once

#include <vector>

#include "framework/key_record.h"
#include "platform/dinput.h"
#include "platform/windows.h"

class InputManager {
 public:
  static constexpr int kRecordCount = 16;

  // Sets up DirectInput, the keyboard and the controllers for the window. Nothing is shown when
  // that fails: without a keyboard the manager has no devices and polling reports nothing; a
  // controller that cannot be set up is left out.
  explicit InputManager(HWND window);
  ~InputManager();
  InputManager(const InputManager&) = delete;
  InputManager& operator=(const InputManager&) = delete;

  // One poll: clears the edges, then reads the keyboard and the controllers into record 0. A
  // device that cannot be acquired or read is skipped for this frame.
  void Update();
  // The index-th record, an index outside 0 to 15 taken as the nearest one; every caller asks
  // for 0, the only one that is fed.
  KeyRecord* Record(int index);
  // In every record: the trig flags and the movement amounts.
  void ClearEdges();
  // Unacquires and releases every device and DirectInput, and forgets them.
  void ReleaseDevices();

  KeyRecord records[kRecordCount];
  IDirectInput8A* directInput = nullptr;
  IDirectInputDevice8A* keyboard = nullptr;
  std::vector<IDirectInputDevice8A*> controllers;

 private:
  // What the keys (and, for the controllers, buttons 0 to 3 and the stick) say is down.
  struct Pressed {
    bool dir[kInputDirectionCount] = {};
    bool btn[kInputButtonCount] = {};
  };

  static BOOL CALLBACK EnumControllerProc(LPCDIDEVICEINSTANCEA instance, LPVOID context);
  static BOOL CALLBACK SetAxisRangeProc(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context);
  void SetUpControllers(HWND window);
  void DropController(size_t index);
  // The keys' slots as they are now, and the slots that went through a change and came back
  // since the last read.
  bool ReadKeyboard(Pressed& pressed, Pressed& passed);
  // Follows one key change in keys_ and swallowed_.
  void FollowKey(BYTE dik, bool down);
  Pressed SlotsOfKeys() const;

  // The keys as last read, standing in for the keyboard in a frame where only controllers could
  // be read.
  Pressed lastKeys_;
  // The key table as last followed (0x80 down), the Enter keys of Alt+Enter, and the slots that
  // owe the second half of a tap (the release after a press, or the press after a release).
  BYTE keys_[256] = {};
  bool swallowed_[256] = {};
  Pressed owed_;
};
