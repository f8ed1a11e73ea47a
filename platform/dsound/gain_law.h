// How a buffer's volume and pan become the amplitude factors of its left and right output.
#pragma once

#include "platform/win_types.h"

namespace platform::dsound {

struct StereoGain {
  float left;
  float right;
};

// 10^(attenuation / 2000) for an attenuation in hundredths of a decibel; -10000 (-100 dB) and
// below are silent (exactly 0).
float AttenuationGain(LONG hundredthsOfDb);

// Volume (-10000..0) attenuates both sides; pan (-10000..10000) attenuates only the side opposite
// to its sign by |pan|, leaving the other at the volume: left = volume + min(0, -pan),
// right = volume + min(0, pan), each through AttenuationGain.
StereoGain BufferGain(LONG volume, LONG pan);

}  // namespace platform::dsound
