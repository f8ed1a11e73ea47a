// What CreateSoundBuffer accepts: the description's size, flags, byte count and wave format.
#pragma once

#include "platform/dsound.h"

namespace platform::dsound {

// DS_OK, or the error CreateSoundBuffer returns for this description.
HRESULT CheckBufferDesc(const DSBUFFERDESC* desc);

}  // namespace platform::dsound
