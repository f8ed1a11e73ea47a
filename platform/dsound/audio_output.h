// Where a sound device's mix goes: an SDL audio output, or the test output that mixes only when a
// test pulls frames. Which one new devices get is chosen through platform/testing/dsound.h.
#pragma once

#include <memory>

#include "platform/dsound/mixer.h"

namespace platform::dsound {

// An open output, mixing from its mixer until it is destroyed. The mixer outlives it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
};

// Opens an output of the chosen kind and makes its mixer; false when no output can be opened.
bool OpenAudioOutput(std::shared_ptr<Mixer>* mixer, std::unique_ptr<AudioOutput>* output);

// The two kinds, used by OpenAudioOutput.
bool OpenSdlAudioOutput(std::shared_ptr<Mixer>* mixer, std::unique_ptr<AudioOutput>* output);
bool OpenTestAudioOutput(int rate, int channels, std::shared_ptr<Mixer>* mixer,
                         std::unique_ptr<AudioOutput>* output);

}  // namespace platform::dsound
