/*
 * Sums the voices of one device into a block of output and keeps a process-wide list of the mixers
 * alive. Each Mix call clears a stereo scratch buffer, lets every voice add itself to it, then
 * clips and writes the result. Voices come and go under the same lock that Mix holds, so none
 * changes halfway through a block.
 */
#include "platform/dsound/mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/win_kernel.h"

namespace platform::dsound {
namespace {

struct MixerRegistry {
  std::mutex lock;
  std::vector<Mixer*> mixers;
};

MixerRegistry& Registry() {
  static MixerRegistry* registry = new MixerRegistry;  // never destroyed: outputs may outlive main
  return *registry;
}

}  // namespace

void SignalEvents(const std::vector<HANDLE>& events) {
  for (HANDLE event : events) SetEvent(event);
}

Mixer::Mixer(uint32_t outputRate) : outputRate_(outputRate) {
  MixerRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  registry.mixers.push_back(this);
}

Mixer::~Mixer() {
  MixerRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  registry.mixers.erase(std::remove(registry.mixers.begin(), registry.mixers.end(), this),
                        registry.mixers.end());
}

void Mixer::ForEachMixer(const std::function<void(Mixer&)>& action) {
  // The registry lock is held while the action runs and mixer locks are taken inside it. An action
  // that creates or destroys a mixer would deadlock.
  MixerRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  for (Mixer* mixer : registry.mixers) action(*mixer);
}

void Mixer::AddVoice(std::shared_ptr<Voice> voice) {
  std::lock_guard guard(lock_);
  voices_.push_back(std::move(voice));
}

void Mixer::RemoveVoice(const Voice* voice) {
  std::lock_guard guard(lock_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [voice](const std::shared_ptr<Voice>& v) { return v.get() == voice; }),
                voices_.end());
}

void Mixer::Mix(float* out, size_t frames, int channels) {
  std::vector<HANDLE> reached;
  {
    std::lock_guard guard(lock_);
    // Stereo whatever the output's channel count, because MixVoice adds left/right pairs onto
    // these zeros.
    scratch_.assign(frames * 2, 0.0f);
    for (const std::shared_ptr<Voice>& voice : voices_)
      MixVoice(*voice, scratch_.data(), frames, outputRate_, reached);
    for (size_t i = 0; i < frames; ++i) {
      // Clipping follows the summing: two voices at 0.8 make 1.6, which becomes 1.0.
      const float left = std::clamp(scratch_[2 * i], -1.0f, 1.0f);
      const float right = std::clamp(scratch_[2 * i + 1], -1.0f, 1.0f);
      if (channels == 1) {
        out[i] = (left + right) * 0.5f;
      } else {
        out[2 * i] = left;
        out[2 * i + 1] = right;
      }
    }
  }
  SignalEvents(reached);
}

void Mixer::LoseAllVoices() {
  std::lock_guard guard(lock_);
  for (const std::shared_ptr<Voice>& voice : voices_) {
    // Duplicates share this memory, so it may be filled more than once, with the same byte.
    std::memset(voice->memory->data(), voice->SilenceByte(), voice->memory->size());
    voice->lost = true;
    voice->playing = false;
  }
}

}  // namespace platform::dsound
