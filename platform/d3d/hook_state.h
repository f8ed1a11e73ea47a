// What the devices read of the test controls of platform/d3d_test_hooks.h. Only platform/d3d/
// includes this header.
#pragma once

#include <optional>

#include "platform/d3d_test_hooks.h"

namespace platform::d3d {

// Takes the pending forced loss, if there is one.
std::optional<testing::DeviceLossScript> TakeForcedLoss();
// The injected failure for one call of that kind, or S_OK when the call is to run.
HRESULT InjectedFailure(testing::D3dCall call);
testing::HalMode CurrentHalMode();
bool RecordingDraws();
void AddDrawRecord(testing::DrawRecord record);
// Runs the present hook, when one is set: its result, or S_OK.
HRESULT RunPresentHook(IDirect3DDevice8* device);

}  // namespace platform::d3d
