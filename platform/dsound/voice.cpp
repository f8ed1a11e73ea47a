/*
 * Renders a voice into the mix and works out which notification events that reached. For each
 * output frame it blends two neighbouring source frames by the cursor's fraction, applies the gain
 * and adds the result. Events are derived after the loop from the start frame and the number of
 * whole frames passed. The caller holds the mixer's lock throughout.
 */
#include "platform/dsound/voice.h"

namespace platform::dsound {
namespace {

// 1 / 2^32, which scales the cursor's low 32 bits to a fraction of a frame.
constexpr float kFractionScale = 1.0f / 4294967296.0f;

struct Frame {
  float left;
  float right;
};

Frame ReadFrame(const Voice& voice, const BYTE* memory, uint32_t index) {
  const BYTE* p = memory + static_cast<size_t>(index) * voice.blockAlign;
  if (voice.bitsPerSample == 16) {
    const float left = static_cast<int16_t>(p[0] | (p[1] << 8)) * (1.0f / 32768.0f);
    if (voice.channels == 1) return {left, left};
    return {left, static_cast<int16_t>(p[2] | (p[3] << 8)) * (1.0f / 32768.0f)};
  }
  const float left = (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
  if (voice.channels == 1) return {left, left};
  return {left, (static_cast<int>(p[1]) - 128) * (1.0f / 128.0f)};
}

void AppendStopEvents(const Voice& voice, std::vector<HANDLE>& reached) {
  for (const DSBPOSITIONNOTIFY& n : voice.notifications)
    if (n.dwOffset == DSBPN_OFFSETSTOP) reached.push_back(n.hEventNotify);
}

}  // namespace

void MixVoice(Voice& voice, float* stereoOut, size_t frames, uint32_t outputRate,
              std::vector<HANDLE>& reached) {
  if (!voice.playing || voice.frames == 0) return;
  const BYTE* memory = voice.memory->data();
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives 0.5, or
  // 2^31.
  const uint64_t step = (static_cast<uint64_t>(voice.frequency) << 32) / outputRate;
  const uint64_t length = static_cast<uint64_t>(voice.frames) << 32;
  const uint32_t startFrame = static_cast<uint32_t>(voice.position >> 32);
  const float gainLeft = voice.gain.left, gainRight = voice.gain.right;
  uint64_t passed = 0;  // whole frames the cursor moved over
  bool ended = false;

  for (size_t i = 0; i < frames; ++i) {
    const uint32_t index = static_cast<uint32_t>(voice.position >> 32);
    const uint32_t fraction = static_cast<uint32_t>(voice.position);
    Frame f = ReadFrame(voice, memory, index);
    if (fraction != 0) {
      uint32_t nextIndex = index + 1;
      // The last frame blends into the first when looping and is held otherwise.
      if (nextIndex >= voice.frames) nextIndex = voice.looping ? 0 : index;
      const Frame g = ReadFrame(voice, memory, nextIndex);
      const float t = fraction * kFractionScale;
      f.left += (g.left - f.left) * t;
      f.right += (g.right - f.right) * t;
    }
    stereoOut[2 * i] += f.left * gainLeft;
    stereoOut[2 * i + 1] += f.right * gainRight;

    uint64_t next = voice.position + step;
    passed += (next >> 32) - index;
    if (next >= length) {
      if (!voice.looping) {
        ended = true;
        // Cuts off the overshoot, so positions at the start of the buffer do not count as passed.
        passed = voice.frames - startFrame;
        break;
      }
      // A modulo, because one step can be longer than a very short loop.
      next %= length;
    }
    voice.position = next;
  }

  for (const DSBPOSITIONNOTIFY& n : voice.notifications) {
    if (n.dwOffset == DSBPN_OFFSETSTOP) continue;
    const uint32_t frame = n.dwOffset / voice.blockAlign;
    // Distance ahead of the start frame, around the loop. With 100 frames, start 95 and 10 passed,
    // frame 2 is 7 ahead and signals; frame 5 is 10 ahead and waits for the next mix.
    const uint64_t distance = (static_cast<uint64_t>(frame) + voice.frames - startFrame) % voice.frames;
    if (distance < passed) reached.push_back(n.hEventNotify);
  }
  if (ended) {
    voice.playing = false;
    voice.position = 0;
    AppendStopEvents(voice, reached);
  }
}

void StopVoice(Voice& voice, std::vector<HANDLE>& reached) {
  if (!voice.playing) return;
  voice.playing = false;
  AppendStopEvents(voice, reached);
}

}  // namespace platform::dsound
