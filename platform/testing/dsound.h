// Controls that tests use to drive the DirectSound layer deterministically. The game's own code
// never includes this header.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

namespace platform::testing {

// Sound devices created from now on (DirectSoundCreate8) mix into a test output of `rate` frames
// a second and `channels` (1 or 2) channels that nothing plays: no thread runs, and the mixer
// advances only when the test pulls frames. A mono output gets the mean of the left and right
// mixes.
void UseTestAudioBackend(int rate = 44100, int channels = 2);
// Sound devices created from now on fail with DSERR_NODRIVER, as on a machine without audio.
void UseNoAudioDevice();
// Back to the default: devices open an SDL audio output (SDL_AUDIODRIVER picks the driver).
void UseSdlAudioBackend();

// Mixes the next `frames` frames of the most recently created test-backend device that is still
// alive and returns them interleaved (frames × channels floats, full scale ±1.0, clipped to it),
// after signalling the notification events that those frames reached. Empty without such a
// device. Call it from one thread at a time.
std::vector<float> PullMixedFrames(size_t frames);

// Every buffer of every live device loses its memory, as when another program takes the sound
// hardware: the samples become silence, playing buffers stop, GetStatus reports
// DSBSTATUS_BUFFERLOST, and Lock and Play fail with DSERR_BUFFERLOST until Restore.
void LoseAllSoundBuffers();

// Calls of the layer that tests can make fail.
enum class DirectSoundCall {
  SetCooperativeLevel,  // IDirectSound8::SetCooperativeLevel
  GetCaps,              // IDirectSound8::GetCaps
  Lock,                 // IDirectSoundBuffer8::Lock, of every buffer; Restore does not mend it
};
// The next `times` calls of that kind (all of them while `times` is negative) fail with `result`
// and change nothing; 0 ends the failure. Calls refused for their arguments do not count. Safe
// to call while other threads use the layer.
void FailDirectSoundCall(DirectSoundCall call, HRESULT result, int times = -1);
// Ends every failure that FailDirectSoundCall set.
void ClearDirectSoundFailures();

// Sound buffers and devices not yet released (over every device and backend).
size_t LiveSoundBufferCount();
size_t LiveSoundDeviceCount();

}  // namespace platform::testing
