#include "platform/dinput/keyboard_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

#include "platform/dinput/device_base.h"
#include "platform/dinput/keyboard_table.h"
#include "platform/dinput/scancode_to_dik.h"

namespace platform::dinput {
namespace {

// Besides the state, the keyboard keeps buffered data once DIPROP_BUFFERSIZE gives it a buffer:
// each key that goes down or up while the device delivers becomes one event, so that a key
// pressed and released between two reads is still seen. When the buffer is full, newer events
// are lost and the next read reports DI_BUFFEROVERFLOW; a new acquisition starts it empty.
class KeyboardDevice final : public DeviceBase, private KeyListener {
 public:
  explicit KeyboardDevice(IUnknown* owner) : DeviceBase(owner) {
    RetainKeyboardTable();
    AddKeyListener(this);
  }
  ~KeyboardDevice() override {
    RemoveKeyListener(this);
    ReleaseKeyboardTable();
  }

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

  // The buffer size is the one property of the keyboard; it is set for the whole device and
  // not while the device is acquired.
  HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) override {
    if (!header) return DIERR_INVALIDPARAM;
    if (&property != &DIPROP_BUFFERSIZE) return DIERR_UNSUPPORTED;
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHeaderSize != sizeof(DIPROPHEADER) ||
        header->dwHow != DIPH_DEVICE || header->dwObj != 0)
      return DIERR_INVALIDPARAM;
    if (acquired()) return DIERR_ACQUIRED;
    bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    buffer_.clear();
    overflowed_ = false;
    return DI_OK;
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

  HRESULT TakeEvents(LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD flags) override {
    if (bufferSize_ == 0) return DIERR_NOTBUFFERED;
    const size_t taken = std::min<size_t>(*count, buffer_.size());
    if (data) std::copy_n(buffer_.begin(), taken, data);
    *count = static_cast<DWORD>(taken);
    const bool overflowed = overflowed_;
    if (!(flags & DIGDD_PEEK)) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(taken));
      overflowed_ = false;
    }
    return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
  }

  void AcquisitionStarted() override {
    buffer_.clear();
    overflowed_ = false;
  }

 private:
  void OnKeyChange(BYTE dik, bool down, DWORD timeMs, DWORD sequence) override {
    if (bufferSize_ == 0 || !Delivering()) return;
    if (buffer_.size() >= bufferSize_) {
      overflowed_ = true;
      return;
    }
    buffer_.push_back({dik, down ? 0x80u : 0u, timeMs, sequence, 0});
  }

  DWORD bufferSize_ = 0;
  std::deque<DIDEVICEOBJECTDATA> buffer_;
  bool overflowed_ = false;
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
