// What the keyboard and the controller devices share: the reference count, the data format, the
// cooperative level and the acquisition, which a foreground device loses with the input focus.
// Only platform/dinput/ includes this header.
#pragma once

#include "platform/dinput.h"
#include "platform/ref_counted.h"
#include "platform/testing/dinput.h"

namespace platform::dinput {

class DeviceBase : public detail::RefCounted<IDirectInputDevice8A> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;

  HRESULT SetDataFormat(LPCDIDATAFORMAT format) override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, LPVOID data) override;
  // The argument and acquisition checks of every device; the events come from TakeEvents.
  HRESULT GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD count,
                        DWORD flags) override;

 protected:
  // The device keeps its DirectInput object alive until it is released itself.
  explicit DeviceBase(IUnknown* owner);
  ~DeviceBase() override;

  // The one predefined format the device reads into.
  virtual const DIDATAFORMAT* NativeFormat() const = 0;
  // Exclusive access in the background is refused for the keyboard.
  virtual bool AllowsExclusiveBackground() const = 0;
  virtual bool Attached() const { return true; }
  // A failure that a test injected into this call, or DI_OK.
  virtual HRESULT InjectedFailure(testing::ControllerCall) const { return DI_OK; }
  // Fills the whole state, NativeFormat()->dwDataSize bytes.
  virtual void ReadState(void* data) = 0;
  // Moves up to *count buffered events, oldest first, into data (null: nowhere), leaving them
  // in the buffer for DIGDD_PEEK; *count becomes the number taken. A device without a buffer
  // answers DIERR_NOTBUFFERED.
  virtual HRESULT TakeEvents(LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) { return DIERR_NOTBUFFERED; }
  // Called when an acquisition begins.
  virtual void AcquisitionStarted() {}

  // DI_OK while the device may deliver data; otherwise the acquisition ends, as it did on
  // Windows when the window lost the focus or the device went away, and the result tells why.
  HRESULT CheckDelivering();
  // True when an object of the DIDFT_ type bits `type` is wanted by the EnumObjects flags.
  static bool WantsObject(DWORD flags, DWORD type);
  bool acquired() const { return acquired_; }
  // True while the device is acquired and may deliver (its window in front for the foreground
  // level); input that arrives otherwise is not buffered.
  bool Delivering() const { return acquired_ && (Background() || WindowInFront()); }

 private:
  bool Background() const { return (flags_ & DISCL_BACKGROUND) != 0; }
  bool WindowInFront() const;

  IUnknown* owner_;
  const DIDATAFORMAT* format_ = nullptr;
  HWND window_ = nullptr;
  DWORD flags_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;  // the level before any is set
  bool acquired_ = false;
};

}  // namespace platform::dinput
