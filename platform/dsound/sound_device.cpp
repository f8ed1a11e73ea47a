// The sound device (IDirectSound8) and DirectSoundCreate8.
#include <atomic>
#include <memory>

#include "platform/ref_counted.h"
#include "platform/dsound.h"
#include "platform/dsound/audio_output.h"
#include "platform/dsound/buffer_desc_check.h"
#include "platform/dsound/call_failures.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/testing/dsound.h"

namespace platform::dsound {
namespace {

std::atomic<size_t> liveDevices{0};

// Owns the output and shares the mixer with the buffers it makes. Each buffer holds its own
// reference to the mixer, so one released after the device can still remove its voice, though this
// output no longer pulls the mix.
class SoundDevice final : public detail::RefCounted<IDirectSound8> {
 public:
  SoundDevice(std::shared_ptr<Mixer> mixer, std::unique_ptr<AudioOutput> output)
      : mixer_(std::move(mixer)), output_(std::move(output)) {
    ++liveDevices;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IDirectSound8) return E_NOINTERFACE;
    *object = static_cast<IDirectSound8*>(this);
    AddRef();
    return S_OK;
  }

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer,
                            LPUNKNOWN outer) override {
    if (buffer == nullptr) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer != nullptr) return DSERR_NOAGGREGATION;
    // Must come before Create, which uses the format without checking it.
    const HRESULT check = CheckBufferDesc(desc);
    if (FAILED(check)) return check;
    SoundBuffer* made = SoundBuffer::Create(mixer_, *desc);
    if (made == nullptr) return DSERR_OUTOFMEMORY;
    *buffer = made;
    return DS_OK;
  }

  HRESULT GetCaps(LPDSCAPS caps) override {
    if (caps == nullptr || caps->dwSize != sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    // Tested after the argument check, so a call with a bad structure leaves the injected count
    // alone.
    if (HRESULT failure = InjectedFailure(testing::DirectSoundCall::GetCaps); FAILED(failure))
      return failure;
    *caps = DSCAPS{};
    // The reset above wiped the size that the caller had filled in, so it is written again.
    caps->dwSize = sizeof(DSCAPS);
    caps->dwFlags = DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE |
                    DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                    DSCAPS_SECONDARY16BIT;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
  }

  HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                               IDirectSoundBuffer** duplicate) override {
    if (duplicate == nullptr) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    SoundBuffer* source = SoundBuffer::FromInterface(original);
    // Duplicate adds the copy to the source's mixer, so a buffer of another device would play
    // there and not on this one.
    if (source == nullptr || source->OwnerMixer() != mixer_) return DSERR_INVALIDPARAM;
    *duplicate = source->Duplicate();
    return DS_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override {
    // The range test accepts every level from DSSCL_NORMAL to DSSCL_WRITEPRIMARY. Neither the
    // level nor the window is stored.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    if (HRESULT failure = InjectedFailure(testing::DirectSoundCall::SetCooperativeLevel);
        FAILED(failure))
      return failure;
    return DS_OK;
  }

 private:
  ~SoundDevice() override {
    // The mixer itself lives on while buffers still refer to it.
    output_.reset();  // the output stops mixing before the device goes
    --liveDevices;
  }

  std::shared_ptr<Mixer> mixer_;
  std::unique_ptr<AudioOutput> output_;
};

// Null is tested first because the comparisons dereference the pointer. Any other GUID makes
// DirectSoundCreate8 answer DSERR_NODRIVER.
bool IsDefaultDevice(LPCGUID device) {
  return device == nullptr || *device == GUID_NULL || *device == DSDEVID_DefaultPlayback;
}

}  // namespace
}  // namespace platform::dsound

// Opens the output together with its mixer and hands both to a new device. The result pointer is
// cleared before the remaining checks, so it stays null when aggregation, the GUID or the output
// makes the call fail.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* directSound, LPUNKNOWN outer) {
  using namespace platform::dsound;
  if (directSound == nullptr) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (outer != nullptr) return DSERR_NOAGGREGATION;
  if (!IsDefaultDevice(device)) return DSERR_NODRIVER;
  std::shared_ptr<Mixer> mixer;
  std::unique_ptr<AudioOutput> output;
  if (!OpenAudioOutput(&mixer, &output)) return DSERR_NODRIVER;
  *directSound = new SoundDevice(std::move(mixer), std::move(output));
  return DS_OK;
}

namespace platform::testing {

void LoseAllSoundBuffers() {
  // Takes the registry's lock and then each mixer's in turn, so the calling thread must hold
  // neither.
  dsound::Mixer::ForEachMixer([](dsound::Mixer& mixer) { mixer.LoseAllVoices(); });
}
size_t LiveSoundBufferCount() { return dsound::LiveBufferCount(); }
size_t LiveSoundDeviceCount() { return dsound::liveDevices.load(); }

}  // namespace platform::testing
