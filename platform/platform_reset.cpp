// The reset between tests: the user-interface state, the kernel's test state and the injected
// failures of the device layers.
#include "platform/internal/kernel_state.h"
#include "platform/internal/user_state.h"
#include "platform/d3d_test_hooks.h"
#include "platform/dinput_test_hooks.h"
#include "platform/dsound_test_hooks.h"
#include "platform/test_hooks.h"

namespace platform::testing {

void ResetPlatformState() {
  detail::ResetMessageBoxes();
  detail::ResetWindows();
  detail::ResetMessageQueue();
  detail::ResetInputEvents();
  detail::ResetInjectedInput();
  detail::ResetInputMethod();
  detail::ResetKernelTestState();
  SetModuleFileName({});
  ClearControllerFailures();
  ResetD3dTestHooks();
  UseSdlAudioBackend();
  ClearDirectSoundFailures();
}

}  // namespace platform::testing
