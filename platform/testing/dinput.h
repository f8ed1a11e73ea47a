// Failures that tests inject into the controller devices of the DirectInput layer, by the
// controller's product name. The game's own code never includes this header.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace platform::testing {

enum class ControllerCall {
  CreateDevice,
  SetDataFormat,
  SetCooperativeLevel,
  EnumObjects,
  Acquire,
  GetDeviceState,
};

// From now on that call fails with `result` for every controller of that name.
void FailControllerCall(const std::string& productName, ControllerCall call, HRESULT result);
void ClearControllerFailures();

}  // namespace platform::testing
