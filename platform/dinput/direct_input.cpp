// DirectInput8Create and the DirectInput object: the system keyboard and the attached game
// controllers. Each object holds SDL's joystick subsystem open while it lives.
#include <SDL.h>

#include <vector>

#include "platform/ref_counted.h"
#include "platform/dinput.h"
#include "platform/dinput/com_ids.h"
#include "platform/dinput/controller_catalogue.h"
#include "platform/dinput/controller_device.h"
#include "platform/dinput/keyboard_device.h"

namespace platform::dinput {
namespace {

// SDL would drop joystick input while none of its windows has its keyboard focus; the devices
// apply their cooperative levels themselves, so SDL must always deliver.
bool StartJoysticks() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

class DirectInput final : public detail::RefCounted<IDirectInput8A> {
 public:
  DirectInput() : joysticks_(StartJoysticks()) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IDirectInput8A || iid == kIidIUnknown) {
      AddRef();
      *object = static_cast<IDirectInput8A*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT CreateDevice(REFGUID instance, IDirectInputDevice8A** device,
                       LPUNKNOWN outer) override {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (outer) return DIERR_NOAGGREGATION;
    if (instance == GUID_SysKeyboard) {
      *device = NewKeyboardDevice(this);
      return DI_OK;
    }
    int index = joysticks_ ? ControllerIndexOf(instance) : -1;
    if (index < 0) return DIERR_DEVICENOTREG;
    return OpenControllerDevice(this, index, device);
  }

  // Every device listed is attached, so DIEDFL_ATTACHEDONLY changes nothing; none has force
  // feedback.
  HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                      DWORD flags) override {
    DWORD known = DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK | DIEDFL_INCLUDEALIASES |
                  DIEDFL_INCLUDEPHANTOMS | DIEDFL_INCLUDEHIDDEN;
    if (!callback || (flags & ~known) || deviceType > DI8DEVCLASS_GAMECTRL)
      return DIERR_INVALIDPARAM;
    if (flags & DIEDFL_FORCEFEEDBACK) return DI_OK;
    std::vector<DIDEVICEINSTANCEA> list;
    if (deviceType == DI8DEVCLASS_ALL || deviceType == DI8DEVCLASS_KEYBOARD) {
      DIDEVICEINSTANCEA keyboard;
      DescribeKeyboard(&keyboard);
      list.push_back(keyboard);
    }
    if ((deviceType == DI8DEVCLASS_ALL || deviceType == DI8DEVCLASS_GAMECTRL) && joysticks_) {
      std::vector<DIDEVICEINSTANCEA> controllers = ListControllers();
      list.insert(list.end(), controllers.begin(), controllers.end());
    }
    for (const DIDEVICEINSTANCEA& instance : list)
      if (callback(&instance, context) != DIENUM_CONTINUE) break;
    return DI_OK;
  }

 private:
  ~DirectInput() {
    if (joysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  bool joysticks_;
};

}  // namespace
}  // namespace platform::dinput

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* object,
                                  LPUNKNOWN outer) {
  if (!object) return DIERR_INVALIDPARAM;
  *object = nullptr;
  if (!instance) return DIERR_INVALIDPARAM;
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (outer) return DIERR_NOAGGREGATION;
  if (iid != IID_IDirectInput8A) return DIERR_NOINTERFACE;
  *object = static_cast<IDirectInput8A*>(new platform::dinput::DirectInput);
  return DI_OK;
}
