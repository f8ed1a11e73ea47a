// The playback state of one sound buffer as the mixer sees it, and the mixing of one buffer into
// the output. Every field is guarded by the lock of the mixer the voice belongs to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dsound.h"
#include "platform/dsound/gain_law.h"

namespace platform::dsound {

struct Voice {
  // The sample bytes; duplicated buffers share them. Never resized after creation, so pointers
  // handed out by Lock stay valid for the buffer's life.
  std::shared_ptr<std::vector<BYTE>> memory;
  WORD channels = 2;       // 1 or 2
  WORD bitsPerSample = 16;  // 8 (unsigned) or 16 (signed little-endian)
  WORD blockAlign = 4;
  DWORD frames = 0;  // memory size / blockAlign
  DWORD frequency = 44100;
  LONG volume = 0;
  LONG pan = 0;
  StereoGain gain{1.0f, 1.0f};
  bool playing = false;
  bool looping = false;
  bool lost = false;
  // Play cursor in frames, 32.32 fixed point: the integer part is the next frame to be played.
  uint64_t position = 0;
  std::vector<DSBPOSITIONNOTIFY> notifications;

  DWORD PlayCursorBytes() const { return static_cast<DWORD>(position >> 32) * blockAlign; }
  // The byte value of silence in this format.
  BYTE SilenceByte() const { return bitsPerSample == 8 ? 0x80 : 0x00; }
};

// Adds `frames` frames of the voice, converted to the output rate by linear interpolation and
// scaled by its gain, into `stereoOut` (interleaved left/right) and advances its play cursor by
// what was consumed. A one-shot voice that reaches its end stops there with the cursor at 0.
// The events of the notification positions that the cursor passed, and of DSBPN_OFFSETSTOP when
// the voice stopped, are appended to `reached`; the caller signals them.
void MixVoice(Voice& voice, float* stereoOut, size_t frames, uint32_t outputRate,
              std::vector<HANDLE>& reached);

// Stops a voice, keeping its cursor; appends its DSBPN_OFFSETSTOP events when it was playing.
void StopVoice(Voice& voice, std::vector<HANDLE>& reached);

}  // namespace platform::dsound
