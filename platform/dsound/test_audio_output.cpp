// The test output: no thread; the mix advances only through PullMixedFrames.
#include <mutex>

#include "platform/dsound/audio_output.h"
#include "platform/testing/dsound.h"

namespace platform::dsound {
namespace {

class TestAudioOutput;

// The pointers are not owned: each output adds itself when constructed and takes itself out when
// destroyed, both under the lock.
struct TestOutputs {
  std::mutex lock;
  std::vector<TestAudioOutput*> live;  // in order of creation
};

TestOutputs& Outputs() {
  static TestOutputs* outputs = new TestOutputs;
  return *outputs;
}

class TestAudioOutput final : public AudioOutput {
 public:
  TestAudioOutput(std::shared_ptr<Mixer> mixer, int channels)
      : mixer_(std::move(mixer)), channels_(channels) {
    std::lock_guard guard(Outputs().lock);
    Outputs().live.push_back(this);
  }
  ~TestAudioOutput() override {
    std::lock_guard guard(Outputs().lock);
    auto& live = Outputs().live;
    // Searched by identity, because outputs may close in any order.
    for (auto it = live.begin(); it != live.end(); ++it) {
      if (*it == this) {
        live.erase(it);
        break;
      }
    }
  }

  std::vector<float> Pull(size_t frames) {
    // Interleaved, so 100 stereo frames make 200 samples.
    std::vector<float> samples(frames * channels_);
    mixer_->Mix(samples.data(), frames, channels_);
    return samples;
  }

 private:
  std::shared_ptr<Mixer> mixer_;
  int channels_;
};

}  // namespace

bool OpenTestAudioOutput(int rate, int channels, std::shared_ptr<Mixer>* mixer,
                         std::unique_ptr<AudioOutput>* output) {
  // The rate is a divisor in MixVoice, and Mix writes one or two channels.
  if (rate <= 0 || (channels != 1 && channels != 2)) return false;
  *mixer = std::make_shared<Mixer>(static_cast<uint32_t>(rate));
  *output = std::make_unique<TestAudioOutput>(*mixer, channels);
  return true;
}

}  // namespace platform::dsound

namespace platform::testing {

std::vector<float> PullMixedFrames(size_t frames) {
  auto& outputs = dsound::Outputs();
  // Held while mixing, so that the device cannot close its output under the pull.
  std::lock_guard guard(outputs.lock);
  // With no output open the result is empty, not silence.
  if (outputs.live.empty()) return {};
  // Pulls the newest output; once it closes, the one opened before it is next. Events are
  // signalled with the lock still held, so a woken thread that opens or closes a test output waits
  // for the pull to finish.
  return outputs.live.back()->Pull(frames);
}

}  // namespace platform::testing
