// The reset between tests: the user-interface state, the kernel's test state, the fonts and device
// contexts of the graphics device interface, and the injected failures of the device layers.
// Every control of the test hook headers is taken back here.
#include "platform/kernel/state.h"
#include "platform/user/state.h"
#include "platform/testing/d3d.h"
#include "platform/testing/dinput.h"
#include "platform/testing/dsound.h"
#include "platform/testing/gdi.h"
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
  SetModuleFileName({});
  UseFontFolder(nullptr);
  FailDeviceContexts(false);
  ClearControllerFailures();
  ResetD3dTestHooks();
  UseSdlAudioBackend();
  ClearDirectSoundFailures();
}

}  // namespace platform::testing
