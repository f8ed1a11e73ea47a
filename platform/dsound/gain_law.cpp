/*
 * Turns hundredths of a decibel into linear amplitude factors, which the buffers store in their
 * voice for mixing.
 */
#include "platform/dsound/gain_law.h"

#include <algorithm>
#include <cmath>

#include "platform/dsound.h"

namespace platform::dsound {

float AttenuationGain(LONG hundredthsOfDb) {
  if (hundredthsOfDb <= DSBVOLUME_MIN) return 0.0f;
  if (hundredthsOfDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

// Volume -600 with pan 1000 gives left -1600 (about 0.158) and right -600 (about 0.501).
StereoGain BufferGain(LONG volume, LONG pan) {
  return {AttenuationGain(volume + std::min<LONG>(0, -pan)),
          AttenuationGain(volume + std::min<LONG>(0, pan))};
}

}  // namespace platform::dsound
