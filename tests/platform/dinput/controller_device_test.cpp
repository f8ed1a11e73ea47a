/*
 * Drives a virtual SDL pad through the DirectInput 8 interfaces and checks what a game would read
 * back. The fixture attaches the pad, finds it by enumeration and opens it exclusively on a
 * focused window; a test then moves the pad and reads its state through Read or directly. Data
 * format and cooperative level are set before the first Acquire, and a lost device has to be
 * acquired again before it delivers state. Window focus and injected failures are set through the
 * platform's testing hooks, and the failures are cleared after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dinput_test_support.h"
#include "support/input_test_window.h"
#include "platform/testing/platform.h"
#include "support/virtual_controller.h"

namespace {

using dinput_test::Ref;
using input_test::VirtualController;

std::vector<DIDEVICEOBJECTINSTANCEA> Objects(IDirectInputDevice8A* device, DWORD flags) {
  std::vector<DIDEVICEOBJECTINSTANCEA> objects;
  EXPECT_EQ(device->EnumObjects(
                [](LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) -> BOOL {
                  // Copies the structure, since the pointer is only good during the callback. The
                  // lambda captures nothing, so that it converts to a plain function pointer, and
                  // the vector travels through context instead.
                  static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
                  return DIENUM_CONTINUE;
                },
                &objects, flags),
            DI_OK);
  return objects;
}

// Fills in both sizes, which the property call relies on to recognise the structure. object is
// read according to how: an object id, an offset into the data format, or 0 for the whole device.
DIPROPRANGE Range(DWORD how, DWORD object, LONG low, LONG high) {
  DIPROPRANGE range = {};
  range.diph.dwSize = sizeof range;
  range.diph.dwHeaderSize = sizeof range.diph;
  range.diph.dwObj = object;
  range.diph.dwHow = how;
  range.lMin = low;
  range.lMax = high;
  return range;
}

// One virtual pad (3 axes, 8 buttons, 1 hat) opened as a DirectInput device with the game's
// settings, on a window that has the focus.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pad.attached());
    *input.out() = dinput_test::CreateDirectInput();
    auto found = dinput_test::Enumerate(input.get(), DI8DEVCLASS_GAMECTRL);
    // Exactly one controller may be present, because the tests take found[0] to be the virtual
    // pad.
    ASSERT_EQ(found.size(), 1u);
    instance = found[0];
    ASSERT_EQ(input->CreateDevice(instance.guidInstance, device.out(), nullptr), DI_OK);
    ASSERT_EQ(device->SetDataFormat(&c_dfDIJoystick2), DI_OK);
    ASSERT_EQ(device->SetCooperativeLevel(window.hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  }
  // Injected failures live outside the fixture and would otherwise carry over into the next test.
  void TearDown() override { platform::testing::ClearControllerFailures(); }

  DIJOYSTATE2 Read() {
    DIJOYSTATE2 state = {};
    // Accepts any success code, not just DI_OK: acquiring a device that is already acquired
    // returns S_FALSE, which happens whenever a test calls Read repeatedly.
    EXPECT_EQ(device->Acquire() >= 0, true);
    EXPECT_EQ(device->Poll() >= 0, true);
    EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DI_OK);
    return state;
  }

  // Members are destroyed in reverse order, so the device and the interface go before the pad and
  // the window they work with.
  input_test::FocusedWindow window;
  VirtualController pad{"Test Pad", 3, 8, 1};
  Ref<IDirectInput8A> input;
  Ref<IDirectInputDevice8A> device;
  DIDEVICEINSTANCEA instance = {};
};

TEST_F(ControllerTest, IsListedAsAnAttachedGamepad) {
  EXPECT_EQ(GET_DIDEVICE_TYPE(instance.dwDevType), DI8DEVTYPE_GAMEPAD);
  EXPECT_STREQ(instance.tszProductName, "Test Pad");
  EXPECT_NE(instance.guidInstance, GUID_SysKeyboard);
  auto all = dinput_test::Enumerate(input.get(), DI8DEVCLASS_ALL);
  ASSERT_EQ(all.size(), 2u) << "the keyboard and the pad";

  // DIENUM_STOP ends the listing.
  VirtualController second("Second Pad");
  // Two pads are attached by now, so a count of 1 shows that DIENUM_STOP was obeyed and not that
  // the list had run out.
  int calls = 0;
  EXPECT_EQ(input->EnumDevices(
                DI8DEVCLASS_GAMECTRL,
                [](LPCDIDEVICEINSTANCEA, LPVOID context) -> BOOL {
                  ++*static_cast<int*>(context);
                  return DIENUM_STOP;
                },
                &calls, DIEDFL_ATTACHEDONLY),
            DI_OK);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dinput_test::Enumerate(input.get(), DI8DEVCLASS_GAMECTRL).size(), 2u);
}

TEST_F(ControllerTest, ObjectsByKind) {
  auto axes = Objects(device.get(), DIDFT_AXIS);
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_EQ(axes[0].guidType, GUID_XAxis);
  EXPECT_EQ(axes[1].guidType, GUID_YAxis);
  EXPECT_EQ(axes[1].dwOfs, DIJOFS_Y);
  for (size_t i = 0; i < axes.size(); ++i) {
    EXPECT_EQ(DIDFT_GETTYPE(axes[i].dwType), DIDFT_ABSAXIS);
    EXPECT_EQ(DIDFT_GETINSTANCE(axes[i].dwType), i);
  }
  EXPECT_EQ(Objects(device.get(), DIDFT_BUTTON).size(), 8u);
  EXPECT_EQ(Objects(device.get(), DIDFT_POV).size(), 1u);
  // 3 axes, 8 buttons and 1 hat.
  EXPECT_EQ(Objects(device.get(), DIDFT_ALL).size(), 12u);
}

TEST_F(ControllerTest, AxesAreScaledOntoTheirRange) {
  auto axes = Objects(device.get(), DIDFT_AXIS);
  for (auto& axis : axes) {  // as the game sets them: -1000 to 1000, by id
    DIPROPRANGE range = Range(DIPH_BYID, axis.dwType, -1000, 1000);
    ASSERT_EQ(device->SetProperty(DIPROP_RANGE, &range.diph), DI_OK);
  }
  struct Case {
    Sint16 sdl;
    LONG expected;
  } cases[] = {{-32768, -1000}, {-16384, -500}, {-6554, -200}, {0, 0},
               {6554, 200},     {16384, 500},   {32767, 1000}};
  for (const Case& c : cases) {
    pad.SetAxis(0, c.sdl);
    // Mirrors the value without overflow: -32768 becomes 32767, whereas its plain negation does
    // not fit in Sint16. The mirror of 0 is -1, which scales to about -0.015 and must still read
    // as 0.
    pad.SetAxis(1, static_cast<Sint16>(-1 - c.sdl));
    DIJOYSTATE2 state = Read();
    EXPECT_EQ(state.lX, c.expected) << c.sdl;
    EXPECT_EQ(state.lY, -c.expected) << c.sdl;
    EXPECT_EQ(state.lZ, 0) << "left at its centre";
  }

  // Without a range an axis reports 0 to 65535; DIPH_DEVICE sets every axis at once.
  Ref<IDirectInputDevice8A> other;
  // A second device on the same pad starts with default settings, so the range set on the first
  // must not show here.
  ASSERT_EQ(input->CreateDevice(instance.guidInstance, other.out(), nullptr), DI_OK);
  ASSERT_EQ(other->SetDataFormat(&c_dfDIJoystick2), DI_OK);
  ASSERT_EQ(other->Acquire(), DI_OK);  // the default level: background
  pad.SetAxis(0, 32767);
  pad.SetAxis(2, -32768);
  DIJOYSTATE2 state = {};
  ASSERT_EQ(other->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 65535);
  EXPECT_EQ(state.lZ, 0);
  // The device is released while its range changes, then acquired again to be read.
  ASSERT_EQ(other->Unacquire(), DI_OK);
  DIPROPRANGE all = Range(DIPH_DEVICE, 0, 10, 20);
  ASSERT_EQ(other->SetProperty(DIPROP_RANGE, &all.diph), DI_OK);
  ASSERT_EQ(other->Acquire(), DI_OK);
  // The pad has not moved since the last read: the same two extremes now come out as 20 and 10.
  ASSERT_EQ(other->GetDeviceState(sizeof state, &state), DI_OK);
  EXPECT_EQ(state.lX, 20);
  EXPECT_EQ(state.lZ, 10);
}

TEST_F(ControllerTest, RangeRequestsThatCannotBeMet) {
  // Supplies a real button id, so that the request below fails for the kind of object and not
  // because the object is missing.
  auto buttons = Objects(device.get(), DIDFT_BUTTON);
  ASSERT_FALSE(buttons.empty());
  struct Case {
    const char* name;
    DIPROPRANGE range;
    HRESULT expected;
  } cases[] = {
      {"by offset", Range(DIPH_BYOFFSET, DIJOFS_Y, -1, 1), DI_OK},
      {"empty range", Range(DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0), 5, 5),
       DIERR_INVALIDPARAM},
      {"no such axis", Range(DIPH_BYID, DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(7), -1, 1),
       DIERR_OBJECTNOTFOUND},
      {"a button", Range(DIPH_BYID, buttons[0].dwType, -1, 1), DIERR_UNSUPPORTED},
      {"unknown way", Range(7, 0, -1, 1), DIERR_INVALIDPARAM},
  };
  // The pad's axes are instances 0 to 2, so instance 7 names nothing, while instance 0 exists and
  // fails only because its limits are equal.
  for (const Case& c : cases)
    EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &c.range.diph), c.expected) << c.name;

  DIPROPRANGE shortHeader = Range(DIPH_DEVICE, 0, -1, 1);
  // Claims the size of the bare header, leaving no room for lMin and lMax.
  shortHeader.diph.dwSize = sizeof(DIPROPHEADER);
  EXPECT_EQ(device->SetProperty(DIPROP_RANGE, &shortHeader.diph), DIERR_INVALIDPARAM);
  DIPROPRANGE range = Range(DIPH_DEVICE, 0, -1, 1);
  // The structure is a valid range, so the refusal concerns the property itself.
  EXPECT_EQ(device->SetProperty(DIPROP_DEADZONE, &range.diph), DIERR_UNSUPPORTED);
  EXPECT_EQ(device->SetProperty(DIPROP_RANGE, nullptr), DIERR_INVALIDPARAM);
}

TEST_F(ControllerTest, ButtonsPressHoldAndRelease) {
  struct Frame {
    bool button2;
    // A pressed button sets the high bit of its byte. The repeated true frame checks that the
    // state is a level that lasts while the button is held, not a one-time event.
    BYTE expected;
  } frames[] = {{false, 0}, {true, 0x80}, {true, 0x80}, {false, 0}};
  for (const Frame& frame : frames) {
    pad.SetButton(2, frame.button2);
    DIJOYSTATE2 state = Read();
    EXPECT_EQ(state.rgbButtons[2], frame.expected);
    EXPECT_EQ(state.rgbButtons[0], 0);
    // The pad has buttons 0 to 7, but the state structure has room for more, and those must read
    // as released.
    EXPECT_EQ(state.rgbButtons[8], 0) << "beyond the pad's buttons";
  }
}

TEST_F(ControllerTest, HatsArePointsOfView) {
  struct Case {
    Uint8 hat;
    // Hundredths of a degree clockwise from up, so right-up at 45 degrees is 4500. Centred cannot
    // be 0, which already means up, and has all bits set.
    DWORD pov;
  } cases[] = {{SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},        {SDL_HAT_RIGHTUP, 4500},
               {SDL_HAT_RIGHT, 9000},           {SDL_HAT_DOWN, 18000},  {SDL_HAT_LEFTDOWN, 22500},
               {SDL_HAT_LEFT, 27000},           {SDL_HAT_LEFTUP, 31500}};
  for (const Case& c : cases) {
    pad.SetHat(0, c.hat);
    DIJOYSTATE2 state = Read();
    EXPECT_EQ(state.rgdwPOV[0], c.pov) << int(c.hat);
    EXPECT_EQ(state.rgdwPOV[1], 0xFFFFFFFFu) << "a point of view the pad lacks is centred";
  }
}

// The order of the steps matters. Without focus the first Acquire fails, so reads report that
// nothing was acquired; once acquired, losing the focus is reported as lost input instead.
TEST_F(ControllerTest, AcquisitionFollowsTheFocusAndThePlug) {
  DIJOYSTATE2 state;
  platform::testing::SetWindowFocus(window.hwnd, false);
  EXPECT_EQ(device->Acquire(), DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(device->Poll(), DIERR_NOTACQUIRED);
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_NOTACQUIRED);
  platform::testing::SetWindowFocus(window.hwnd, true);
  EXPECT_EQ(device->Acquire(), DI_OK);
  platform::testing::SetWindowFocus(window.hwnd, false);
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  platform::testing::SetWindowFocus(window.hwnd, true);
  EXPECT_EQ(device->Acquire(), DI_OK);
  // The device is acquired and focused at this point, so only the size, 4 bytes short of the data
  // format, can be at fault.
  EXPECT_EQ(device->GetDeviceState(sizeof(DIJOYSTATE2) - 4, &state), DIERR_INVALIDPARAM);

  pad.Unplug();
  // The device was still acquired when the pad went away, so the read reports a loss; only the new
  // Acquire tells that it is unplugged.
  EXPECT_EQ(device->GetDeviceState(sizeof state, &state), DIERR_INPUTLOST);
  EXPECT_EQ(device->Acquire(), DIERR_UNPLUGGED);
  EXPECT_TRUE(dinput_test::Enumerate(input.get(), DI8DEVCLASS_GAMECTRL).empty());
  EXPECT_EQ(input->CreateDevice(instance.guidInstance, device.out(), nullptr),
            DIERR_DEVICENOTREG);
}

TEST_F(ControllerTest, InjectedFailuresHitOnlyTheNamedController) {
  using platform::testing::ControllerCall;
  platform::testing::FailControllerCall("Test Pad", ControllerCall::Acquire, DIERR_GENERIC);
  // No attached pad bears this name, so EnumObjects on the test pad must still succeed below.
  platform::testing::FailControllerCall("Other", ControllerCall::EnumObjects, DIERR_GENERIC);
  EXPECT_EQ(device->Acquire(), DIERR_GENERIC);
  auto none = [](LPCDIDEVICEOBJECTINSTANCEA, LPVOID) -> BOOL { return DIENUM_CONTINUE; };
  EXPECT_EQ(device->EnumObjects(none, nullptr, DIDFT_ALL), DI_OK);
  platform::testing::ClearControllerFailures();
  // The same device recovers once the failure is cleared, without being created again.
  EXPECT_EQ(device->Acquire(), DI_OK);
}

}  // namespace
