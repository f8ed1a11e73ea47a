// The base class of everything that plays: WAV sounds, their voice sets and stream players.
#pragma once

class SoundObject {
 public:
  virtual ~SoundObject() = default;
  // Frees the sound's buffer and files and leaves the manager's registry.
  virtual void Release() {}
  virtual int Play(int volume, int pan) { return 1; }
  virtual int Stop() { return 1; }
  virtual int SetVolume(int volume) { return 1; }
  virtual int SetPan(int pan) { return 1; }
};
