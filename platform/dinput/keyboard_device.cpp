/*
 * Presents the system keyboard as an input device whose state is copied from a key table that all
 * keyboard devices share. Each device holds one use of that table from construction to
 * destruction. The base class handles acquisition and calls ReadState only after its own checks;
 * Poll runs the same delivery check but reads nothing.
 */
#include "platform/dinput/keyboard_device.h"

#include <cstdio>
#include <cstring>

#include "platform/dinput/device_base.h"
#include "platform/dinput/keyboard_table.h"
#include "platform/dinput/scancode_to_dik.h"

namespace platform::dinput {
namespace {

class KeyboardDevice final : public DeviceBase {
 public:
  explicit KeyboardDevice(IUnknown* owner) : DeviceBase(owner) { RetainKeyboardTable(); }
  ~KeyboardDevice() override { ReleaseKeyboardTable(); }

  // Every key is a push button whose instance and offset are its DIK code.
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                      DWORD flags) override {
    if (!callback) return DIERR_INVALIDPARAM;
    if (!WantsObject(flags, DIDFT_PSHBUTTON)) return DI_OK;
    // Starts at 1 because 0 stands for a key without a code. Code 30, if the keyboard has it, is
    // reported with offset 30 and the name "Key 0x1E".
    for (int dik = 1; dik < 256; ++dik) {
      if (!IsKeyboardDik(static_cast<BYTE>(dik))) continue;
      DIDEVICEOBJECTINSTANCEA object = {};
      object.dwSize = sizeof object;
      object.guidType = GUID_Key;
      object.dwOfs = static_cast<DWORD>(dik);
      object.dwType = DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(dik);
      std::snprintf(object.tszName, sizeof object.tszName, "Key 0x%02X", dik);
      // A callback that stops the enumeration early still leaves the result at DI_OK.
      if (callback(&object, context) != DIENUM_CONTINUE) break;
    }
    return DI_OK;
  }

  // The keyboard has no properties that the game sets.
  HRESULT SetProperty(REFGUID, LPCDIPROPHEADER header) override {
    return header ? DIERR_UNSUPPORTED : DIERR_INVALIDPARAM;
  }

  // The table is always current: nothing to poll.
  HRESULT Poll() override {
    HRESULT result = CheckDelivering();
    return FAILED(result) ? result : DI_NOEFFECT;
  }

 protected:
  const DIDATAFORMAT* NativeFormat() const override { return &c_dfDIKeyboard; }
  bool AllowsExclusiveBackground() const override { return false; }
  void ReadState(void* data) override {
    // CopyKeyboardTable accepts only an array of exactly 256 bytes, hence the local copy.
    // GetDeviceState has already matched the caller's size with the format's 256.
    BYTE keys[256];
    CopyKeyboardTable(keys);
    std::memcpy(data, keys, sizeof keys);
  }
};

}  // namespace

IDirectInputDevice8A* NewKeyboardDevice(IUnknown* owner) { return new KeyboardDevice(owner); }

void DescribeKeyboard(DIDEVICEINSTANCEA* instance) {
  *instance = {};
  instance->dwSize = sizeof *instance;
  instance->guidInstance = GUID_SysKeyboard;
  instance->guidProduct = GUID_SysKeyboard;
  // The subtype goes into the second byte, above the device type.
  instance->dwDevType = DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8);
  std::snprintf(instance->tszInstanceName, sizeof instance->tszInstanceName, "Keyboard");
  std::snprintf(instance->tszProductName, sizeof instance->tszProductName, "Keyboard");
}

}  // namespace platform::dinput
