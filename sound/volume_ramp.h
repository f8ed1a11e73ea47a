// The fade state of a stream player: the volume and pan last set, and the ramps toward a target
// that advance one step per refilled segment.
#pragma once

#include <cstdint>

struct RampFlag {
  enum : int32_t {
    Volume = 1,         // a volume ramp is running
    Pan = 2,            // a pan ramp is running
    StopAtSilence = 4,  // the stream ends when the volume reaches SoundVolumeMin
  };
};

struct VolumeRamp {
  int32_t volume = 0;  // before channel mapping
  int32_t pan = 0;
  int32_t flags = 0;  // RampFlag bits
  int32_t volumeStep = 0;
  int32_t volumeTarget = 0;
  int32_t panStep = 0;
  int32_t panTarget = 0;

  // One step of each running ramp. A ramp arrives when it has reached or passed its target in
  // the direction of its step; it then sits on the target and stops. A step of 0 never arrives.
  void Step() {
    if (flags & RampFlag::Volume) {
      if (StepToward(volume, volumeStep, volumeTarget)) flags &= ~RampFlag::Volume;
    }
    if (flags & RampFlag::Pan) {
      if (StepToward(pan, panStep, panTarget)) flags &= ~RampFlag::Pan;
    }
  }

 private:
  static bool StepToward(int32_t& value, int32_t step, int32_t target) {
    value += step;
    const bool arrived = (step < 0 && value <= target) || (step > 0 && value >= target);
    if (arrived) value = target;
    return arrived;
  }
};
