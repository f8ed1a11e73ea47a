// The reset between tests: the user-interface state and the kernel's test state.
#include "platform/internal/kernel_state.h"
#include "platform/internal/user_state.h"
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
}

}  // namespace platform::testing
