// What the devices read of the test controls of platform/testing/d3d.h. Only platform/d3d/
// includes this header.
#pragma once

#include <optional>

#include "platform/testing/d3d.h"

namespace platform::d3d {

// Takes the pending forced loss, if there is one.
std::optional<testing::DeviceLossScript> TakeForcedLoss();
// The injected failure for one call of that kind, or S_OK when the call is to run.
HRESULT InjectedFailure(testing::D3dCall call);
testing::HalMode CurrentHalMode();
bool RecordingDraws();
void AddDrawRecord(testing::DrawRecord record);
// Present showed a frame in the window (true) or found it unchanged (false).
void CountPresent(bool shown);
// Clears and draw calls carried out on a back buffer.
void CountSubmitted(int commands);
// A shown frame was drawn again and shown only where it differs from the one before; its area.
void CountPartial(int64_t pixels);
// Runs the present hook, when one is set: its result, or S_OK.
HRESULT RunPresentHook(IDirect3DDevice8* device);

}  // namespace platform::d3d
