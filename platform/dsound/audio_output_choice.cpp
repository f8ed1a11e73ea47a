// The kind of output that new sound devices open, as the tests choose it.
#include <mutex>

#include "platform/dsound/audio_output.h"
#include "platform/testing/dsound.h"

namespace platform::dsound {
namespace {

enum class OutputKind { Sdl, Test, None };

struct Choice {
  std::mutex lock;
  OutputKind kind = OutputKind::Sdl;
  int rate = 44100;
  int channels = 2;
};

Choice& CurrentChoice() {
  // Never deleted, so it stays usable by code that runs while other static objects are being
  // destroyed at exit.
  static Choice* choice = new Choice;
  return *choice;
}

void Choose(OutputKind kind, int rate, int channels) {
  Choice& choice = CurrentChoice();
  // All three fields change under one lock, so a reader cannot pair the kind of one choice with
  // the rate of another.
  std::lock_guard guard(choice.lock);
  choice.kind = kind;
  choice.rate = rate;
  choice.channels = channels;
}

}  // namespace

bool OpenAudioOutput(std::shared_ptr<Mixer>* mixer, std::unique_ptr<AudioOutput>* output) {
  Choice& choice = CurrentChoice();
  OutputKind kind;
  int rate, channels;
  {
    // Copied out so that the lock is not held while an output is being opened.
    std::lock_guard guard(choice.lock);
    kind = choice.kind;
    rate = choice.rate;
    channels = choice.channels;
  }
  switch (kind) {
    case OutputKind::Sdl:
      return OpenSdlAudioOutput(mixer, output);
    case OutputKind::Test:
      return OpenTestAudioOutput(rate, channels, mixer, output);
    // Fails without touching mixer or output, as on a machine with no audio device.
    case OutputKind::None:
      break;
  }
  return false;
}

}  // namespace platform::dsound

namespace platform::testing {

void UseTestAudioBackend(int rate, int channels) {
  dsound::Choose(dsound::OutputKind::Test, rate, channels);
}
// The zeros are never used, since only the Test kind passes rate and channels on.
void UseNoAudioDevice() { dsound::Choose(dsound::OutputKind::None, 0, 0); }
void UseSdlAudioBackend() { dsound::Choose(dsound::OutputKind::Sdl, 44100, 2); }

}  // namespace platform::testing
