// The game's sound device, the volume factor of every channel with a master factor, and the
// registry of live sounds that are released before the device.
#pragma once

#include <list>
#include <map>
#include <mutex>

#include "platform/dsound.h"
#include "sound/sound_channel.h"
#include "sound/sound_object.h"

class SoundManager {
 public:
  SoundManager();
  virtual ~SoundManager();  // ReleaseAll
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Opens the default device for the window at priority level. False on any failure, and then
  // no device is kept.
  bool Create(HWND window);
  int SetMasterFactor(float factor);
  // Inserts or overwrites the channel's factor.
  int SetChannelFactor(int channel, float factor);
  // trunc(channel factor × ((volume + 9600) × master factor)) − 9600, in single precision, held
  // to SoundVolumeMin..0. A channel without a factor, and a factor that is not finite, count
  // as 1.0. Safe to call from any thread.
  int MapVolume(int channel, int volume) const;

  int RegisterSound(SoundObject* sound);
  // Removes the first entry equal to the sound; false when it is not registered.
  bool UnregisterSound(SoundObject* sound);
  // Releases every registered sound, then the device.
  void ReleaseAll();

  IDirectSound8* device;
  DSCAPS caps;
  // Written on the main thread, read by the stream refill threads too: guarded by factorLock.
  std::map<int, float> channelFactors;
  float masterFactor;
  std::list<SoundObject*> sounds;  // not owning

 private:
  mutable std::mutex factorLock;
};
