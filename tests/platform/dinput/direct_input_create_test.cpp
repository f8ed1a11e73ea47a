/*
 * Checks how a DirectInput object and its devices are created, how long they live, which devices
 * are listed and what numbers the constants stand for. The cases make a call with one argument
 * changed at a time and compare the HRESULT, and often the pointer handed back, with the expected
 * one. Ref gives a reference back when its scope ends; the lifetime case holds raw pointers
 * instead, because the order and the results of its Release calls are what it measures. Enumerate
 * turns the EnumDevices callback into a vector that can be checked by size and content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dinput_test_support.h"

namespace {

using dinput_test::CreateDirectInput;
using dinput_test::Ref;

TEST(DirectInput8CreateTest, RefusesWhatIsNotDirectInput8) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  // The aggregation row needs no more than a non-null pointer, so the address of a local stands in
  // for an object. The call has to be refused before a method is called through it.
  IUnknown* outer = reinterpret_cast<IUnknown*>(&module);  // never called
  struct Case {
    const char* name;
    HINSTANCE instance;
    DWORD version;
    GUID iid;
    IUnknown* outer;
    HRESULT expected;
  } cases[] = {
      {"version 8", module, 0x0800, IID_IDirectInput8A, nullptr, DI_OK},
      {"version 7", module, 0x0700, IID_IDirectInput8A, nullptr, DIERR_OLDDIRECTINPUTVERSION},
      {"a later version", module, 0x0900, IID_IDirectInput8A, nullptr,
       DIERR_BETADIRECTINPUTVERSION},
      {"a device interface", module, 0x0800, IID_IDirectInputDevice8A, nullptr,
       DIERR_NOINTERFACE},
      {"no module", nullptr, 0x0800, IID_IDirectInput8A, nullptr, DIERR_INVALIDPARAM},
      {"aggregation", module, 0x0800, IID_IDirectInput8A, outer, DIERR_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    // Starting from a non-null value shows that a refused call writes null itself; starting from
    // nullptr, the check below would pass even if the call left the pointer alone.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(DirectInput8Create(c.instance, c.version, c.iid, &object, c.outer), c.expected)
        << c.name;
    if (c.expected == DI_OK) {
      ASSERT_NE(object, nullptr);
      // A count of 0 after one Release means that creation handed out exactly one reference.
      EXPECT_EQ(static_cast<IDirectInput8A*>(object)->Release(), 0u);
    } else {
      EXPECT_EQ(object, nullptr) << c.name;
    }
  }
  // With no place to put the object, the call must report the error instead of writing through
  // null.
  EXPECT_EQ(DirectInput8Create(module, 0x0800, IID_IDirectInput8A, nullptr, nullptr),
            DIERR_INVALIDPARAM);
}

TEST(DirectInput8CreateTest, CreateDeviceKnowsTheKeyboardAndNothingMadeUp) {
  Ref<IDirectInput8A> input(CreateDirectInput());
  Ref<IDirectInputDevice8A> device;
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, device.out(), nullptr), DI_OK);
  EXPECT_TRUE(device);

  GUID unknown = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // out() releases the keyboard from the call above and clears the Ref before the call, so a Ref
  // that tests false afterwards means no new device was stored.
  EXPECT_EQ(input->CreateDevice(unknown, device.out(), nullptr), DIERR_DEVICENOTREG);
  EXPECT_FALSE(device);
  IUnknown* outer = input.get();
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, device.out(), outer), DIERR_NOAGGREGATION);
  EXPECT_FALSE(device);
  EXPECT_EQ(input->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM);
}

// A device keeps its DirectInput object: releasing the object first leaves the device usable
// (the address sanitizer sees any use after free).
TEST(DirectInput8CreateTest, DeviceOutlivesItsDirectInputObject) {
  IDirectInput8A* input = CreateDirectInput();
  IDirectInputDevice8A* device = nullptr;
  ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK);
  EXPECT_EQ(input->Release(), 1u);  // the device's reference is left
  // The caller's reference to the DirectInput object is gone by now, so this call works only if
  // the device still holds its own.
  EXPECT_EQ(device->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(device->Release(), 0u);
}

TEST(DirectInput8CreateTest, EnumDevicesByClass) {
  Ref<IDirectInput8A> input(CreateDirectInput());
  auto keyboards = dinput_test::Enumerate(input.get(), DI8DEVCLASS_KEYBOARD);
  ASSERT_EQ(keyboards.size(), 1u);
  EXPECT_EQ(keyboards[0].guidInstance, GUID_SysKeyboard);
  EXPECT_EQ(GET_DIDEVICE_TYPE(keyboards[0].dwDevType), DI8DEVTYPE_KEYBOARD);
  EXPECT_EQ(keyboards[0].dwSize, sizeof(DIDEVICEINSTANCEA));

  EXPECT_TRUE(dinput_test::Enumerate(input.get(), DI8DEVCLASS_POINTER).empty());
  EXPECT_TRUE(dinput_test::Enumerate(input.get(), DI8DEVCLASS_GAMECTRL).empty())
      << "no controller is attached";

  // The callback is a valid one, so the refusals of class 99 and of the flag 0x80000000 can't be
  // put down to a null callback, which the first call tests by itself.
  auto never = [](LPCDIDEVICEINSTANCEA, LPVOID) -> BOOL { return DIENUM_CONTINUE; };
  EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_ALL, nullptr, nullptr, 0), DIERR_INVALIDPARAM);
  EXPECT_EQ(input->EnumDevices(99, never, nullptr, 0), DIERR_INVALIDPARAM);
  EXPECT_EQ(input->EnumDevices(DI8DEVCLASS_ALL, never, nullptr, 0x80000000u),
            DIERR_INVALIDPARAM);
}

// The values the game's code was written against.
TEST(DirectInputConstantsTest, HaveTheirWindowsValues) {
  struct Case {
    const char* name;
    // The wide type holds both small codes and error values. HRESULT is signed, so the rows cast
    // errors to DWORD first: DIERR_INPUTLOST then compares as 0x8007001E and not as a negative
    // number.
    long long value;
    long long expected;
  } cases[] = {
      {"DIK_ESCAPE", DIK_ESCAPE, 0x01},       {"DIK_1", DIK_1, 0x02},
      {"DIK_0", DIK_0, 0x0B},                 {"DIK_RETURN", DIK_RETURN, 0x1C},
      {"DIK_LCONTROL", DIK_LCONTROL, 0x1D},   {"DIK_A", DIK_A, 0x1E},
      {"DIK_S", DIK_S, 0x1F},                 {"DIK_H", DIK_H, 0x23},
      {"DIK_L", DIK_L, 0x26},                 {"DIK_C", DIK_C, 0x2E},
      {"DIK_V", DIK_V, 0x2F},                 {"DIK_B", DIK_B, 0x30},
      {"DIK_T", DIK_T, 0x14},                 {"DIK_SPACE", DIK_SPACE, 0x39},
      {"DIK_F1", DIK_F1, 0x3B},               {"DIK_F12", DIK_F12, 0x58},
      {"DIK_NUMPADENTER", DIK_NUMPADENTER, 0x9C}, {"DIK_RCONTROL", DIK_RCONTROL, 0x9D},
      {"DIK_UP", DIK_UP, 0xC8},               {"DIK_LEFT", DIK_LEFT, 0xCB},
      {"DIK_RIGHT", DIK_RIGHT, 0xCD},         {"DIK_DOWN", DIK_DOWN, 0xD0},
      {"DI_OK", DI_OK, 0},
      {"DIERR_INPUTLOST", static_cast<DWORD>(DIERR_INPUTLOST), 0x8007001E},
      {"DIERR_NOTACQUIRED", static_cast<DWORD>(DIERR_NOTACQUIRED), 0x8007000C},
      {"DIERR_OTHERAPPHASPRIO", static_cast<DWORD>(DIERR_OTHERAPPHASPRIO), 0x80070005},
      {"DIERR_INVALIDPARAM", static_cast<DWORD>(DIERR_INVALIDPARAM), 0x80070057},
      {"DISCL_FOREGROUND|NONEXCLUSIVE", DISCL_FOREGROUND | DISCL_NONEXCLUSIVE, 0x6},
      {"DIDFT_AXIS", DIDFT_AXIS, 3},
      {"sizeof(DIJOYSTATE2)", sizeof(DIJOYSTATE2), 272},
      {"c_dfDIJoystick2 data size", c_dfDIJoystick2.dwDataSize, 272},
      {"c_dfDIKeyboard data size", c_dfDIKeyboard.dwDataSize, 256},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
