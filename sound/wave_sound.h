// One static sound buffer filled whole from a WAV file and played once from its start.
#pragma once

#include <string>

#include "platform/dsound.h"
#include "sound/sound_object.h"

class SoundManager;
class WaveFile;

class WaveSound : public SoundObject {
 public:
  WaveSound();
  ~WaveSound() override;  // Release
  WaveSound(const WaveSound&) = delete;
  WaveSound& operator=(const WaveSound&) = delete;

  // Makes a buffer for the file's sample data on the manager's device, fills it and registers
  // the sound. False when the file cannot be read, there is no device or the buffer fails.
  bool Load(const char* file, SoundManager* manager, int channel);
  // Copies the file's remaining sample data into the buffer from its start.
  bool Fill(WaveFile& file);
  // Fills the buffer again from the file it was loaded from (a lost buffer).
  bool Reload();

  void Release() override;  // ReleaseBuffer
  // Restarts the sound from its beginning at the mapped volume and the pan.
  int Play(int volume, int pan) override;

  IDirectSoundBuffer* buffer;  // owned; null when not loaded
  SoundManager* manager;       // set while registered
  std::string fileName;        // empty for a duplicated voice
  int channel;

 private:
  // Release's work, also run by the destructor.
  void ReleaseBuffer();
};
