// The software mixer of one sound device: the voices of its buffers and the mixing of all that
// play into the device's output. The output's thread (or a test) calls Mix while the game's
// threads change the voices; one lock guards them all. Notification events are signalled after
// that lock is released, so a thread woken by one can call straight back into the mixer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dsound/voice.h"

namespace platform::dsound {

class Mixer {
 public:
  explicit Mixer(uint32_t outputRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  uint32_t OutputRate() const { return outputRate_; }
  // Guards every voice of this mixer.
  std::mutex& Lock() { return lock_; }

  void AddVoice(std::shared_ptr<Voice> voice);
  void RemoveVoice(const Voice* voice);

  // Mixes the next `frames` frames into `out`, interleaved with `channels` (1 or 2) channels,
  // clipped to ±1.0 (a mono output gets the mean of left and right), then signals the
  // notification events the frames reached.
  void Mix(float* out, size_t frames, int channels);

  // Every voice loses its memory (silence), stops and reports lost until restored.
  void LoseAllVoices();

  // Runs `action` on every mixer alive.
  static void ForEachMixer(const std::function<void(Mixer&)>& action);

 private:
  const uint32_t outputRate_;
  std::mutex lock_;
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<float> scratch_;
};

// SetEvent on each handle, in order.
void SignalEvents(const std::vector<HANDLE>& events);

}  // namespace platform::dsound
