// The reset between tests: the user-interface state, the kernel's test state and the injected
// failures of the device layers.
#include "platform/kernel/state.h"
#include "platform/user/state.h"
#include "platform/testing/d3d.h"
#include "platform/testing/dinput.h"
#include "platform/testing/dsound.h"
#include "platform/testing/platform.h"

namespace platform::testing {

void ResetPlatformState() {
  detail::ResetMessageBoxes();
  detail::ResetWindows();
  detail::ResetMessageQueue();
  detail::ResetInputEvents();
  detail::ResetInjectedInput();
  detail::ResetInputMethod();
  detail::ResetKernelTestState();
  ClearControllerFailures();
  ResetD3dTestHooks();
  UseSdlAudioBackend();
  ClearDirectSoundFailures();
}

}  // namespace platform::testing
