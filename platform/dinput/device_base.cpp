// Acquisition follows the cooperative level: a foreground device is acquired only while its
// window has the input focus and stops delivering as soon as the focus goes elsewhere.
#include "platform/dinput/device_base.h"

#include "platform/dinput/com_ids.h"
#include "platform/win_user.h"

#ifndef E_HANDLE
#define E_HANDLE (static_cast<HRESULT>(0x80070006L))
#endif

namespace platform::dinput {

DeviceBase::DeviceBase(IUnknown* owner) : owner_(owner) {
  // The device holds a reference to its owner until the destructor releases it, so the owner
  // outlives the device; a null owner is accepted.
  if (owner_) owner_->AddRef();
}

DeviceBase::~DeviceBase() {
  if (owner_) owner_->Release();
}

HRESULT DeviceBase::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IDirectInputDevice8A || iid == kIidIUnknown) {
    AddRef();
    *object = static_cast<IDirectInputDevice8A*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT DeviceBase::SetDataFormat(LPCDIDATAFORMAT format) {
  if (!format) return DIERR_INVALIDPARAM;
  if (HRESULT failure = InjectedFailure(testing::ControllerCall::SetDataFormat); FAILED(failure))
    return failure;
  if (acquired_) return DIERR_ACQUIRED;
  // Compares addresses, not contents: a caller's own copy of a predefined format is refused.
  if (format != NativeFormat()) return DIERR_UNSUPPORTED;
  format_ = format;
  return DI_OK;
}

HRESULT DeviceBase::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  if (HRESULT failure = InjectedFailure(testing::ControllerCall::SetCooperativeLevel);
      FAILED(failure))
    return failure;
  DWORD access = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  DWORD place = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND |
                DISCL_NOWINKEY;
  // Exactly one flag of each pair must be set: access 3 (both bits) or 0 (neither) matches no
  // single flag and fails, as does any unknown bit.
  if ((flags & ~known) || (access != DISCL_EXCLUSIVE && access != DISCL_NONEXCLUSIVE) ||
      (place != DISCL_FOREGROUND && place != DISCL_BACKGROUND))
    return DIERR_INVALIDPARAM;
  if (access == DISCL_EXCLUSIVE && place == DISCL_BACKGROUND && !AllowsExclusiveBackground())
    return DIERR_UNSUPPORTED;
  // Only the non-exclusive background level may go without a window.
  bool needsWindow = !(access == DISCL_NONEXCLUSIVE && place == DISCL_BACKGROUND);
  // A window that is given must exist even at the level that needs none. The members are assigned
  // only after every check, so a failed call keeps the previous level.
  if (hwnd ? !IsWindow(hwnd) : needsWindow) return E_HANDLE;
  window_ = hwnd;
  flags_ = flags;
  return DI_OK;
}

bool DeviceBase::WindowInFront() const {
  return window_ && IsWindow(window_) && GetForegroundWindow() == window_;
}

HRESULT DeviceBase::Acquire() {
  if (HRESULT failure = InjectedFailure(testing::ControllerCall::Acquire); FAILED(failure))
    return failure;
  if (!format_) return DIERR_INVALIDPARAM;
  // Focus and attachment are tested before acquired_, so calling Acquire again on a device that
  // has lost either one drops the acquisition instead of reporting DI_NOEFFECT.
  if (!Background() && !WindowInFront()) {
    acquired_ = false;
    return DIERR_OTHERAPPHASPRIO;
  }
  if (!Attached()) {
    acquired_ = false;
    return DIERR_UNPLUGGED;
  }
  if (acquired_) return DI_NOEFFECT;
  acquired_ = true;
  // Runs only on the change from unacquired to acquired, not on repeated calls.
  AcquisitionStarted();
  return DI_OK;
}

HRESULT DeviceBase::Unacquire() {
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  return DI_OK;
}

// Loss of focus or of the controller is noticed here, when data is asked for. The first call after
// it returns DIERR_INPUTLOST and clears acquired_; later ones return DIERR_NOTACQUIRED until
// Acquire succeeds.
HRESULT DeviceBase::CheckDelivering() {
  if (!acquired_) return DIERR_NOTACQUIRED;
  if ((!Background() && !WindowInFront()) || !Attached()) {
    acquired_ = false;
    return DIERR_INPUTLOST;
  }
  return DI_OK;
}

// Only the low type byte counts; instance bits are ignored. DIDFT_AXIS (3) accepts type 0x0102,
// since 3 & 2 is non-zero, while DIDFT_BUTTON (0x0C) does not.
bool DeviceBase::WantsObject(DWORD flags, DWORD type) {
  DWORD wanted = DIDFT_GETTYPE(flags);
  return wanted == DIDFT_ALL || (DIDFT_GETTYPE(type) & wanted) != 0;
}

HRESULT DeviceBase::GetDeviceState(DWORD size, LPVOID data) {
  if (!format_) return DIERR_NOTACQUIRED;
  if (!data || size != format_->dwDataSize) return DIERR_INVALIDPARAM;
  if (HRESULT failure = InjectedFailure(testing::ControllerCall::GetDeviceState); FAILED(failure))
    return failure;
  HRESULT result = CheckDelivering();
  if (FAILED(result)) return result;
  ReadState(data);
  return DI_OK;
}

HRESULT DeviceBase::GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD count,
                                  DWORD flags) {
  if (!count || objectSize != sizeof(DIDEVICEOBJECTDATA) || (flags & ~DWORD{DIGDD_PEEK}))
    return DIERR_INVALIDPARAM;
  if (!format_) return DIERR_NOTACQUIRED;
  HRESULT result = CheckDelivering();
  if (FAILED(result)) return result;
  // A null data array is passed on, as it is a valid request to take or count events without
  // copying.
  return TakeEvents(data, count, flags);
}

}  // namespace platform::dinput
