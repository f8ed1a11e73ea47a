// DirectInput objects for the tests of the layer, released at the end of each case.
#pragma once

#include <gtest/gtest.h>

#include "platform/dinput.h"
#include "platform/testing/dinput.h"
#include "platform/windows.h"

namespace dinput_test {

inline IDirectInput8A* CreateDirectInput() {
  void* object = nullptr;
  HRESULT result = DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION,
                                      IID_IDirectInput8A, &object, nullptr);
  EXPECT_EQ(result, DI_OK);
  return static_cast<IDirectInput8A*>(object);
}

// Holds one reference and gives it back at the end of the scope.
template <typename T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  ~Ref() { reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  void reset() {
    if (object_) object_->Release();
    object_ = nullptr;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T** out() {
    reset();
    return &object_;
  }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

inline std::vector<DIDEVICEINSTANCEA> Enumerate(IDirectInput8A* input, DWORD deviceClass) {
  std::vector<DIDEVICEINSTANCEA> found;
  HRESULT result = input->EnumDevices(
      deviceClass,
      [](LPCDIDEVICEINSTANCEA instance, LPVOID context) -> BOOL {
        static_cast<std::vector<DIDEVICEINSTANCEA>*>(context)->push_back(*instance);
        return DIENUM_CONTINUE;
      },
      &found, DIEDFL_ATTACHEDONLY);
  EXPECT_EQ(result, DI_OK);
  return found;
}

}  // namespace dinput_test
