// Axes 0 to 7 of the joystick are X, Y, Z, Rx, Ry, Rz and the two sliders; each reports SDL's
// -32768 to 32767 scaled onto its range (0 to 65535 until DIPROP_RANGE sets another). Buttons
// read 0x80 while down; hats are points of view in hundredths of degrees, -1 when centred.
#include "platform/dinput/controller_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dinput/controller_failures.h"
#include "platform/dinput/device_base.h"

namespace platform::dinput {
namespace {

constexpr int kMaxAxes = 8;
constexpr int kMaxButtons = 128;
constexpr int kMaxPovs = 4;

// This table and the two below are indexed by SDL axis number, so their entries must stay in the
// same order; the list of axis pointers in ReadState follows it too.
constexpr DWORD kAxisOffsets[kMaxAxes] = {DIJOFS_X,  DIJOFS_Y,  DIJOFS_Z,         DIJOFS_RX,
                                          DIJOFS_RY, DIJOFS_RZ, DIJOFS_SLIDER(0), DIJOFS_SLIDER(1)};
const GUID* const kAxisTypes[kMaxAxes] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                                          &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};
const char* const kAxisNames[kMaxAxes] = {"X Axis",     "Y Axis",     "Z Axis", "X Rotation",
                                          "Y Rotation", "Z Rotation", "Slider", "Slider"};


// SDL's axis value onto [low, high], rounded to the nearest step.
LONG Scale(Sint16 value, LONG low, LONG high) {
  int64_t span = static_cast<int64_t>(high) - low;
  int64_t steps = static_cast<int64_t>(value) + 32768;  // 0 .. 65535
  // SetProperty refuses low >= high, so span is positive and adding half the divisor before
  // dividing rounds to nearest. The ends map exactly: -32768 gives low and 32767 gives high. On
  // -1000 to 1000, a value of 0 has 32768 steps; 32768 * 2000 / 65535 rounds to 1000, giving 0.
  return static_cast<LONG>(low + (steps * span * 2 + 65535) / (2 * 65535));
}

DWORD PovOf(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Covers the centred hat and also combinations that name no direction, such as up with down.
    default: return 0xFFFFFFFFu;
  }
}

struct AxisRange {
  LONG low = 0;
  LONG high = 65535;
};

// Presents one opened SDL joystick as a DirectInput device. It owns the joystick handle and closes
// it on destruction. The object counts are fixed at construction, and the ranges set through
// SetProperty are applied later, when ReadState scales each axis.
class ControllerDevice final : public DeviceBase {
 public:
  ControllerDevice(IUnknown* owner, SDL_Joystick* joystick)
      : DeviceBase(owner), joystick_(joystick) {
    const char* name = SDL_JoystickName(joystick);
    name_ = name ? name : "";
    // SDL reports a negative count on error, which becomes 0 here; the upper limits keep later
    // indices inside ranges_ and the DIJOYSTATE2 arrays.
    axes_ = std::clamp(SDL_JoystickNumAxes(joystick), 0, kMaxAxes);
    buttons_ = std::clamp(SDL_JoystickNumButtons(joystick), 0, kMaxButtons);
    povs_ = std::clamp(SDL_JoystickNumHats(joystick), 0, kMaxPovs);
  }
  ~ControllerDevice() override { SDL_JoystickClose(joystick_); }

  // Axes first, then buttons, then points of view; instances count within each kind.
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                      DWORD flags) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (HRESULT failure = InjectedFailure(testing::ControllerCall::EnumObjects); FAILED(failure))
      return failure;
    for (const DIDEVICEOBJECTINSTANCEA& object : Objects()) {
      if (!WantsObject(flags, object.dwType)) continue;
      if (callback(&object, context) != DIENUM_CONTINUE) break;
    }
    return DI_OK;
  }

  HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
    if (!header) return DIERR_INVALIDPARAM;
    if (&property != &DIPROP_RANGE) return DIERR_UNSUPPORTED;
    // Checked before the cast below, since lMin and lMax are read from beyond the header.
    if (header->dwSize != sizeof(DIPROPRANGE) || header->dwHeaderSize != sizeof(DIPROPHEADER))
      return DIERR_INVALIDPARAM;
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
    AxisRange wanted = {range->lMin, range->lMax};
    switch (header->dwHow) {
      case DIPH_DEVICE:
        if (header->dwObj != 0) return DIERR_INVALIDPARAM;
        if (axes_ == 0) return DIERR_UNSUPPORTED;
        std::fill(ranges_, ranges_ + axes_, wanted);
        return DI_OK;
      case DIPH_BYID:
      case DIPH_BYOFFSET:
        for (const DIDEVICEOBJECTINSTANCEA& object : Objects()) {
          bool match = header->dwHow == DIPH_BYOFFSET ? object.dwOfs == header->dwObj
                                                      : SameObject(object.dwType, header->dwObj);
          if (!match) continue;
          if (!(DIDFT_GETTYPE(object.dwType) & DIDFT_AXIS)) return DIERR_UNSUPPORTED;
          // An axis's instance number is also its index in ranges_. The axis check above has to
          // come first: button 100 would index past the eight entries.
          ranges_[DIDFT_GETINSTANCE(object.dwType)] = wanted;
          return DI_OK;
        }
        return DIERR_OBJECTNOTFOUND;
      default:
        return DIERR_INVALIDPARAM;
    }
  }

  // The state is read fresh by GetDeviceState, so polling only brings SDL up to date.
  HRESULT Poll() override {
    HRESULT result = CheckDelivering();
    if (FAILED(result)) return result;
    SDL_JoystickUpdate();
    return DI_NOEFFECT;
  }

 protected:
  const DIDATAFORMAT* NativeFormat() const override { return &c_dfDIJoystick2; }
  bool AllowsExclusiveBackground() const override { return true; }
  bool Attached() const override { return SDL_JoystickGetAttached(joystick_) == SDL_TRUE; }
  HRESULT InjectedFailure(testing::ControllerCall call) const override {
    return InjectedControllerFailure(name_, call);
  }

  // SDL is updated first so that the reads below see current values. The whole structure is copied
  // at the end, so data must have room for a DIJOYSTATE2.
  void ReadState(void* data) override {
    SDL_JoystickUpdate();
    DIJOYSTATE2 state = {};
    LONG* axes[kMaxAxes] = {&state.lX,  &state.lY,  &state.lZ,           &state.lRx,
                            &state.lRy, &state.lRz, &state.rglSlider[0], &state.rglSlider[1]};
    for (int i = 0; i < axes_; ++i)
      *axes[i] = Scale(SDL_JoystickGetAxis(joystick_, i), ranges_[i].low, ranges_[i].high);
    // Runs over all four entries, not just povs_: a hat the controller lacks must read as centred,
    // and the zero left by the initialisation would mean up.
    for (int i = 0; i < kMaxPovs; ++i)
      state.rgdwPOV[i] = i < povs_ ? PovOf(SDL_JoystickGetHat(joystick_, i)) : 0xFFFFFFFFu;
    for (int i = 0; i < buttons_; ++i)
      state.rgbButtons[i] = SDL_JoystickGetButton(joystick_, i) ? 0x80 : 0;
    std::memcpy(data, &state, sizeof state);
  }

 private:
  // An id names the object of that instance whose kind shares a type bit with the id's.
  static bool SameObject(DWORD type, DWORD id) {
    // Axis 1 has id 0x0102. An id of 0x0103, made with DIDFT_AXIS, matches it through the absolute
    // bit, while 0x0104, push button 1, shares no type bit and does not.
    return DIDFT_GETINSTANCE(type) == DIDFT_GETINSTANCE(id) &&
           (DIDFT_GETTYPE(type) & DIDFT_GETTYPE(id)) != 0;
  }

  // Builds the list anew on each call. EnumObjects and SetProperty both use it, so the offsets and
  // ids a callback is given are the ones SetProperty recognises.
  std::vector<DIDEVICEOBJECTINSTANCEA> Objects() const {
    std::vector<DIDEVICEOBJECTINSTANCEA> list;
    auto add = [&list](const GUID& type, DWORD offset, DWORD id, DWORD flags, const char* name,
                       int number) {
      DIDEVICEOBJECTINSTANCEA object = {};
      object.dwSize = sizeof object;
      object.guidType = type;
      object.dwOfs = offset;
      object.dwType = id;
      object.dwFlags = flags;
      // name serves as the printf format: "Button %d" takes number, while the axis names hold no
      // conversion and leave it unused. A name added here must not contain a stray %.
      std::snprintf(object.tszName, sizeof object.tszName, name, number);
      list.push_back(object);
    };
    for (int i = 0; i < axes_; ++i)
      add(*kAxisTypes[i], kAxisOffsets[i], DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(i),
          DIDOI_ASPECTPOSITION, kAxisNames[i], i);
    for (int i = 0; i < buttons_; ++i)
      add(GUID_Button, DIJOFS_BUTTON(i), DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i), 0,
          "Button %d", i);
    for (int i = 0; i < povs_; ++i)
      add(GUID_POV, DIJOFS_POV(i), DIDFT_POV | DIDFT_MAKEINSTANCE(i), 0, "Hat Switch %d", i);
    return list;
  }

  SDL_Joystick* joystick_;
  std::string name_;
  int axes_ = 0;
  int buttons_ = 0;
  int povs_ = 0;
  AxisRange ranges_[kMaxAxes];
};

}  // namespace

// Asks for an injected failure before opening the joystick, so that path has nothing to close.
// Once opened, the joystick passes to the new device, whose destructor closes it. *device is
// written only on success.
HRESULT OpenControllerDevice(IUnknown* owner, int deviceIndex, IDirectInputDevice8A** device) {
  const char* name = SDL_JoystickNameForIndex(deviceIndex);
  if (HRESULT failure =
          InjectedControllerFailure(name ? name : "", testing::ControllerCall::CreateDevice);
      FAILED(failure))
    return failure;
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) return DIERR_DEVICENOTREG;
  *device = new ControllerDevice(owner, joystick);
  return DI_OK;
}

}  // namespace platform::dinput
