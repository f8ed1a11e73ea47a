// The failures that tests inject into controller calls (platform/testing/dinput.h).
// Only platform/dinput/ includes this header.
#pragma once

#include <string>

#include "platform/testing/dinput.h"

namespace platform::dinput {

// DI_OK unless a test made this call fail for controllers of that name.
HRESULT InjectedControllerFailure(const std::string& productName, testing::ControllerCall call);

}  // namespace platform::dinput
