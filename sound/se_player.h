// A set of voices of one WAV file played in turn, so that a sound can overlap itself.
#pragma once

#include "sound/sound_object.h"
#include "sound/wave_sound.h"

class SoundManager;

class SePlayer : public SoundObject {
 public:
  SePlayer();
  ~SePlayer() override;  // Release
  SePlayer(const SePlayer&) = delete;
  SePlayer& operator=(const SePlayer&) = delete;

  // Loads voice 0 from the file on the System channel and duplicates it into the others.
  // `unused` is accepted and ignored.
  bool Create(SoundManager* manager, const char* file, unsigned voiceCount, int unused);
  // Plays the next voice in turn.
  int Play(int volume, int pan) override;
  // Destroys the voices; next and count stay.
  void Release() override;

  WaveSound* voices;  // voiceCount of them, owned; null when released
  unsigned next;
  unsigned count;

 private:
  // Release's work, also run by the destructor.
  void DestroyVoices();
};
