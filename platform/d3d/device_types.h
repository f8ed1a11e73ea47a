// The two device types and whether the OpenGL one can exist. Only platform/d3d/ includes this
// header.
#pragma once

#include "platform/d3d/device_common.h"

namespace platform::d3d {

// The software device (D3DDEVTYPE_REF, and HAL under testing::HalMode::Software).
DeviceBase* NewReferenceDevice(D3DDEVTYPE reportedType);
// The OpenGL device (D3DDEVTYPE_HAL); it needs a window made with OpenGL.
DeviceBase* NewOpenGlDevice();
// True when an OpenGL context can be made: tried once, on a hidden window of its own.
bool OpenGlAvailable();

}  // namespace platform::d3d
