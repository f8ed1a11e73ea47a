#include "framework/input_manager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kDeadZone = 200;     // of the controller axis range below
constexpr LONG kAxisLimit = 1000;  // axes report -1000 to 1000
constexpr float kFullTravel = 600.0f;
// Key events kept between two reads: far more than a frame's worth of typing.
constexpr DWORD kKeyBufferSize = 64;

// The keys of each direction and button; 0 where a slot has only one key.
struct KeyPair {
  BYTE first;
  BYTE second;
};

// Row order must match the InputDirection values, because Update indexes the same dir array with
// that enum for the sticks.
constexpr KeyPair kDirectionKeys[kInputDirectionCount] = {
    {DIK_UP, 0}, {DIK_DOWN, 0}, {DIK_LEFT, 0}, {DIK_RIGHT, 0}};

// The first four rows are also what controller buttons 0 to 3 press, so moving a row changes the
// controller mapping too.
constexpr KeyPair kButtonKeys[kInputButtonCount] = {
    {DIK_RETURN, DIK_NUMPADENTER},  // Enter
    {DIK_SPACE, 0},                 // Space
    {DIK_LCONTROL, DIK_RCONTROL},   // Ctrl
    {DIK_S, 0},         {DIK_L, 0}, {DIK_C, 0}, {DIK_A, 0},
    {DIK_T, 0},         {DIK_B, 0}, {DIK_V, 0}, {DIK_H, 0},
};

// Controller buttons 0 to 3 stand for the first four buttons.
constexpr int kControllerButtons = 4;

bool Down(const BYTE (&keys)[256], const bool (&swallowed)[256], BYTE dik) {
  return (keys[dik] & 0x80) && !swallowed[dik];
}

bool Down(const BYTE (&keys)[256], const bool (&swallowed)[256], KeyPair pair) {
  return Down(keys, swallowed, pair.first) || (pair.second && Down(keys, swallowed, pair.second));
}

bool IsEnterKey(BYTE dik) { return dik == DIK_RETURN || dik == DIK_NUMPADENTER; }

// A change of state sets trig; a press sets down and clears up, a release the other way round.
void Follow(bool now, BYTE& trig, BYTE& held, BYTE& up, BYTE& down) {
  // Without a change nothing is written, so up and down keep the values of the last change; only
  // trig is cleared between frames.
  if (now == (held != 0)) return;
  trig = 1;
  held = now ? 1 : 0;
  down = now ? 1 : 0;
  up = now ? 0 : 1;
}

// The movement of one controller axis value.
float AxisMovement(LONG value) {
  // Example: -500 lies 300 past the dead zone, 300 / 600 is 0.5, and the sign makes it -0.5.
  LONG magnitude = std::abs(value);
  if (magnitude <= kDeadZone) return 0.0f;
  float amount = std::min(1.0f, static_cast<float>(magnitude - kDeadZone) / kFullTravel);
  return value < 0 ? -amount : amount;
}

}  // namespace

InputManager::InputManager(HWND window) {
  for (KeyRecord& record : records) record.Clear();
  void* created = nullptr;
  if (FAILED(DirectInput8Create(GetModuleHandleA(nullptr),
                                DIRECTINPUT_VERSION, IID_IDirectInput8A, &created, nullptr)) ||
      !created)
    return;
  directInput = static_cast<IDirectInput8A*>(created);

  if (FAILED(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)) || !keyboard ||
      FAILED(keyboard->SetDataFormat(&c_dfDIKeyboard)) ||
      FAILED(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
    ReleaseDevices();
    return;
  }
  // Without a buffer the keyboard is still read as a state; only taps between reads are lost.
  DIPROPDWORD bufferSize = {};
  bufferSize.diph.dwSize = sizeof bufferSize;
  bufferSize.diph.dwHeaderSize = sizeof bufferSize.diph;
  bufferSize.diph.dwHow = DIPH_DEVICE;
  bufferSize.dwData = kKeyBufferSize;
  keyboard->SetProperty(DIPROP_BUFFERSIZE, &bufferSize.diph);
  SetUpControllers(window);
}

InputManager::~InputManager() { ReleaseDevices(); }

// A controller that cannot be set up is dropped on its own; the keyboard and the other
// controllers stay.
void InputManager::SetUpControllers(HWND window) {
  if (FAILED(directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumControllerProc, this,
                                      DIEDFL_ATTACHEDONLY))) {
    while (!controllers.empty()) DropController(controllers.size() - 1);
    return;
  }
  for (size_t i = 0; i < controllers.size();) {
    IDirectInputDevice8A* device = controllers[i];
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick2)) ||
        FAILED(device->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND)) ||
        FAILED(device->EnumObjects(SetAxisRangeProc, device, DIDFT_ALL))) {
      // The erase moves the next controller into slot i, so i must not advance here.
      DropController(i);
      continue;
    }
    ++i;
  }
}

void InputManager::DropController(size_t index) {
  // The pointer is copied out first because the erase overwrites or removes its slot.
  IDirectInputDevice8A* device = controllers[index];
  controllers.erase(controllers.begin() + static_cast<std::ptrdiff_t>(index));
  device->Unacquire();
  device->Release();
}

BOOL CALLBACK InputManager::EnumControllerProc(LPCDIDEVICEINSTANCEA instance, LPVOID context) {
  auto* manager = static_cast<InputManager*>(context);
  IDirectInputDevice8A* device = nullptr;
  if (SUCCEEDED(manager->directInput->CreateDevice(instance->guidInstance, &device, nullptr)) &&
      device)
    manager->controllers.push_back(device);
  // Enumeration goes on even after a failed creation, so one bad controller does not hide the
  // others.
  return DIENUM_CONTINUE;
}

BOOL CALLBACK InputManager::SetAxisRangeProc(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) {
  // All objects of the device are enumerated, buttons included, but only axes have a range to set.
  if (DIDFT_GETTYPE(object->dwType) & (DIDFT_RELAXIS | DIDFT_ABSAXIS)) {
    DIPROPRANGE range = {};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = object->dwType;
    // Makes dwObj be read as the object's identifier, so each call sets the range of one axis.
    range.diph.dwHow = DIPH_BYID;
    range.lMin = -kAxisLimit;
    range.lMax = kAxisLimit;
    static_cast<IDirectInputDevice8A*>(context)->SetProperty(DIPROP_RANGE, &range.diph);
  }
  return DIENUM_CONTINUE;
}

// An Enter key that goes down while Alt is held is swallowed until it comes up again.
void InputManager::FollowKey(BYTE dik, bool down) {
  if (down && !(keys_[dik] & 0x80) && IsEnterKey(dik) &&
      ((keys_[DIK_LMENU] | keys_[DIK_RMENU]) & 0x80))
    swallowed_[dik] = true;
  if (!down) swallowed_[dik] = false;
  keys_[dik] = down ? 0x80 : 0;
}

InputManager::Pressed InputManager::SlotsOfKeys() const {
  Pressed slots;
  for (int i = 0; i < kInputDirectionCount; ++i)
    slots.dir[i] = Down(keys_, swallowed_, kDirectionKeys[i]);
  for (int i = 0; i < kInputButtonCount; ++i)
    slots.btn[i] = Down(keys_, swallowed_, kButtonKeys[i]);
  return slots;
}

// The buffered events are replayed over the keys as last read, in order, to find the slots
// that changed and changed back; the state read last has the final word (the buffer may have
// overflowed, or the device may have been away).
bool InputManager::ReadKeyboard(Pressed& pressed, Pressed& passed) {
  BYTE state[256];
  if (!keyboard || FAILED(keyboard->Acquire()) ||
      FAILED(keyboard->GetDeviceState(sizeof state, state)))
    return false;
  const Pressed before = SlotsOfKeys();
  DIDEVICEOBJECTDATA events[kKeyBufferSize];
  DWORD count = kKeyBufferSize;
  if (FAILED(keyboard->GetDeviceData(sizeof events[0], events, &count, 0))) count = 0;
  Pressed changed;
  for (DWORD e = 0; e < count && e < kKeyBufferSize; ++e) {
    if (events[e].dwOfs > 255) continue;
    FollowKey(static_cast<BYTE>(events[e].dwOfs), (events[e].dwData & 0x80) != 0);
    const Pressed slots = SlotsOfKeys();
    for (int i = 0; i < kInputDirectionCount; ++i) changed.dir[i] |= slots.dir[i] != before.dir[i];
    for (int i = 0; i < kInputButtonCount; ++i) changed.btn[i] |= slots.btn[i] != before.btn[i];
  }
  for (int dik = 0; dik < 256; ++dik) {
    const bool down = (state[dik] & 0x80) != 0;
    if (down != ((keys_[dik] & 0x80) != 0)) FollowKey(static_cast<BYTE>(dik), down);
  }
  pressed = SlotsOfKeys();
  for (int i = 0; i < kInputDirectionCount; ++i)
    passed.dir[i] = changed.dir[i] && pressed.dir[i] == before.dir[i];
  for (int i = 0; i < kInputButtonCount; ++i)
    passed.btn[i] = changed.btn[i] && pressed.btn[i] == before.btn[i];
  return true;
}

// Keys and controllers together make one new state, so that a controller button is pressed,
// held and released exactly like its key; a frame in which nothing could be read changes nothing.
void InputManager::Update() {
  ClearEdges();
  KeyRecord& record = records[0];

  Pressed keys, passed;
  bool keyboardRead = ReadKeyboard(keys, passed);
  if (keyboardRead)
    lastKeys_ = keys;
  else
    keys = lastKeys_;

  Pressed now = keys;
  bool controllerRead = false;
  float controllerX = 0.0f;
  float controllerY = 0.0f;
  for (IDirectInputDevice8A* device : controllers) {
    device->Poll();
    DIJOYSTATE2 state;
    if (FAILED(device->Acquire()) || FAILED(device->GetDeviceState(sizeof state, &state)))
      continue;
    controllerRead = true;
    now.dir[static_cast<int>(InputDirection::Up)] |= state.lY < -kDeadZone;
    now.dir[static_cast<int>(InputDirection::Down)] |= state.lY > kDeadZone;
    now.dir[static_cast<int>(InputDirection::Left)] |= state.lX < -kDeadZone;
    now.dir[static_cast<int>(InputDirection::Right)] |= state.lX > kDeadZone;
    for (int i = 0; i < kControllerButtons; ++i) now.btn[i] |= (state.rgbButtons[i] & 0x80) != 0;
    controllerX += AxisMovement(state.lX);
    controllerY += AxisMovement(state.lY);
  }
  if (!keyboardRead && !controllerRead) return;

  // One change per slot and frame: the second half of a tap waits for the next frame. A key
  // that went through a change and back counts only where no controller holds the slot.
  auto follow = [](bool now, bool key, bool passed, bool& owed, BYTE& trig, BYTE& held, BYTE& up,
                   BYTE& down) {
    if (owed) {
      owed = false;
      Follow(held == 0, trig, held, up, down);
    } else if (now != (held != 0)) {
      Follow(now, trig, held, up, down);
    } else if (passed && now == key) {
      Follow(!now, trig, held, up, down);
      owed = true;
    }
  };
  for (int i = 0; i < kInputDirectionCount; ++i)
    follow(now.dir[i], keys.dir[i], passed.dir[i], owed_.dir[i], record.dirTrig[i],
           record.dirHeld[i], record.dirUp[i], record.dirDown[i]);
  for (int i = 0; i < kInputButtonCount; ++i)
    follow(now.btn[i], keys.btn[i], passed.btn[i], owed_.btn[i], record.btnTrig[i],
           record.btnHeld[i], record.btnUp[i], record.btnDown[i]);

  auto changed = [&record](InputDirection direction) {
    return record.dirTrig[static_cast<int>(direction)] ? 1.0f : 0.0f;
  };
  record.moveX = changed(InputDirection::Right) - changed(InputDirection::Left) + controllerX;
  record.moveY = changed(InputDirection::Down) - changed(InputDirection::Up) + controllerY;
}

KeyRecord* InputManager::Record(int index) {
  return &records[std::clamp(index, 0, kRecordCount - 1)];
}

void InputManager::ClearEdges() {
  for (KeyRecord& record : records) {
    std::fill(std::begin(record.dirTrig), std::end(record.dirTrig), 0);
    std::fill(std::begin(record.btnTrig), std::end(record.btnTrig), 0);
    record.moveX = 0.0f;
    record.moveY = 0.0f;
  }
}

// Devices go before the DirectInput object that created them. Pointers are nulled and the list
// emptied, so the destructor may safely run after an explicit call.
void InputManager::ReleaseDevices() {
  if (keyboard) {
    keyboard->Unacquire();
    keyboard->Release();
    keyboard = nullptr;
  }
  for (IDirectInputDevice8A* device : controllers) {
    device->Unacquire();
    device->Release();
  }
  controllers.clear();
  if (directInput) {
    directInput->Release();
    directInput = nullptr;
  }
}
