// The failures that tests inject into calls of the DirectSound layer (FailDirectSoundCall).
#pragma once

#include "platform/testing/dsound.h"

namespace platform::dsound {

// The result an injected failure gives this call, counting the call against the failure, or
// DS_OK when the call is to go ahead.
HRESULT InjectedFailure(testing::DirectSoundCall call);

}  // namespace platform::dsound
