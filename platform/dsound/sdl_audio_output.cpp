// The SDL audio output: 44,100 Hz float stereo (SDL converts to whatever the driver needs); SDL's
// audio thread pulls the mix through the callback.
#include <SDL.h>

#include "platform/dsound/audio_output.h"

namespace platform::dsound {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputChannels = 2;
constexpr Uint16 kCallbackFrames = 1024;

// Open starts the audio subsystem and then the device; the destructor undoes whichever of the two
// steps succeeded, so an object whose Open failed can simply be dropped.
class SdlAudioOutput final : public AudioOutput {
 public:
  explicit SdlAudioOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}
  ~SdlAudioOutput() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kCallbackFrames;
    want.callback = &SdlAudioOutput::Callback;
    // SDL hands this raw pointer to the callback, so the object must stay at its address until the
    // device is closed.
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so the callback can count on float samples in
    // kOutputChannels channels.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    // SDL opens a device paused; callbacks start after this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    // The length is in bytes: 8192 / (4 * 2) = 1024 frames.
    const size_t frames = static_cast<size_t>(length) / (sizeof(float) * kOutputChannels);
    self->mixer_->Mix(reinterpret_cast<float*>(stream), frames, kOutputChannels);
  }

  std::shared_ptr<Mixer> mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace

bool OpenSdlAudioOutput(std::shared_ptr<Mixer>* mixer, std::unique_ptr<AudioOutput>* output) {
  auto newMixer = std::make_shared<Mixer>(kOutputRate);
  auto newOutput = std::make_unique<SdlAudioOutput>(newMixer);
  // The out parameters are written only after a successful open; otherwise both new objects are
  // freed on return.
  if (!newOutput->Open()) return false;
  *mixer = std::move(newMixer);
  *output = std::move(newOutput);
  return true;
}

}  // namespace platform::dsound
