#include "sound/se_player.h"

#include "sound/sound_channel.h"
#include "sound/sound_manager.h"

SePlayer::SePlayer() : voices(nullptr), next(0), count(0) {}

SePlayer::~SePlayer() { DestroyVoices(); }

bool SePlayer::Create(SoundManager* manager, const char* file, unsigned voiceCount, int) {
  if (voiceCount == 0) return false;
  Release();
  // Until every voice is made, Play keeps to voice 0 of the new array.
  count = 0;
  next = 0;
  voices = new WaveSound[voiceCount];
  if (!voices[0].Load(file, manager, SoundChannel::System)) return false;
  // A loaded voice 0 has its buffer and is registered with the manager.
  for (unsigned i = 1; i < voiceCount; ++i) {
    WaveSound& voice = voices[i];
    voice.manager = voices[0].manager;
    if (FAILED(voice.manager->device->DuplicateSoundBuffer(voices[0].buffer, &voice.buffer))) {
      voice.buffer = nullptr;
      return false;
    }
    voice.manager->RegisterSound(&voice);
  }
  count = voiceCount;
  next = 0;
  return true;
}

int SePlayer::Play(int volume, int pan) {
  if (voices == nullptr) return false;
  if (!voices[next].Play(volume, pan)) return false;
  ++next;
  if (next >= count) next = 0;
  return true;
}

void SePlayer::Release() { DestroyVoices(); }

void SePlayer::DestroyVoices() {
  delete[] voices;
  voices = nullptr;
}
