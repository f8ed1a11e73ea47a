#include "sound/sound_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

float FiniteOrOne(float factor) { return std::isfinite(factor) ? factor : 1.0f; }

}  // namespace

SoundManager::SoundManager() : device(nullptr), caps{}, masterFactor(1.0f) {
  caps.dwSize = sizeof(DSCAPS);
}

SoundManager::~SoundManager() { ReleaseAll(); }

bool SoundManager::Create(HWND window) {
  if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) {
    device = nullptr;
    return false;
  }
  caps = DSCAPS{};
  caps.dwSize = sizeof(DSCAPS);
  if (FAILED(device->SetCooperativeLevel(window, DSSCL_PRIORITY)) ||
      FAILED(device->GetCaps(&caps))) {
    // Without its set-up the device is no use: the game runs wholly silent.
    device->Release();
    device = nullptr;
    return false;
  }
  return true;
}

int SoundManager::SetMasterFactor(float factor) {
  std::lock_guard guard(factorLock);
  masterFactor = factor;
  return 1;
}

int SoundManager::SetChannelFactor(int channel, float factor) {
  std::lock_guard guard(factorLock);
  channelFactors[channel] = factor;
  return 1;
}

int SoundManager::MapVolume(int channel, int volume) const {
  float factor = 1.0f;
  float master;
  {
    std::lock_guard guard(factorLock);
    auto it = channelFactors.find(channel);
    if (it != channelFactors.end()) factor = it->second;
    master = masterFactor;
  }
  const float above = static_cast<float>(static_cast<int64_t>(volume) - SoundVolumeMin);
  const float mapped = FiniteOrOne(factor) * (above * FiniteOrOne(master));
  // Held to the game's range before the conversion, which also keeps it defined.
  if (!(mapped > 0.0f)) return SoundVolumeMin;
  if (mapped >= static_cast<float>(SoundVolumeMax - SoundVolumeMin)) return SoundVolumeMax;
  return static_cast<int>(std::trunc(mapped)) + SoundVolumeMin;
}

int SoundManager::RegisterSound(SoundObject* sound) {
  sounds.push_back(sound);
  return 1;
}

bool SoundManager::UnregisterSound(SoundObject* sound) {
  for (auto it = sounds.begin(); it != sounds.end(); ++it) {
    if (*it == sound) {
      sounds.erase(it);
      return true;
    }
  }
  return false;
}

void SoundManager::ReleaseAll() {
  // A sound's Release normally unregisters it, which moves the next entry into its place.
  auto position = sounds.begin();
  while (position != sounds.end()) {
    SoundObject* sound = *position;
    const size_t index = static_cast<size_t>(std::distance(sounds.begin(), position));
    sound->Release();
    // Find the walk's position again: the list may have lost the entry just released.
    position = sounds.begin();
    std::advance(position, std::min(index, sounds.size()));
    if (position == sounds.end()) break;
    if (*position == sound) ++position;
  }
  sounds.clear();
  if (device != nullptr) {
    device->Release();
    device = nullptr;
  }
}
