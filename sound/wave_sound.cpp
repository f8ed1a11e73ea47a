/*
 * Plays a WAV file from one sound buffer that holds all its samples, so nothing is refilled during
 * playback. Load sizes the buffer by the data chunk, fills it and registers the sound with the
 * manager. Play restarts it from the beginning, reading the file again by its stored name if the
 * buffer memory was lost.
 */
#include "sound/wave_sound.h"

#include "sound/sound_manager.h"
#include "sound/wave_file.h"

namespace {

constexpr DWORD kStaticBufferFlags =
    DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
// The size of the buffer description in the 32-bit layout the game was written for.
constexpr DWORD kBufferDescSize = 36;

}  // namespace

WaveSound::WaveSound() : buffer(nullptr), manager(nullptr), channel(0) {}

WaveSound::~WaveSound() { ReleaseBuffer(); }

bool WaveSound::Load(const char* file, SoundManager* manager, int channel) {
  // Runs before the file is opened, so a failed Load leaves the sound empty rather than holding
  // the previous one.
  Release();
  WaveFile wave;  // closed on every way out
  if (!wave.Open(file)) return false;

  DSBUFFERDESC desc{};
  desc.dwSize = kBufferDescSize;
  desc.dwFlags = kStaticBufferFlags;
  desc.dwBufferBytes = wave.dataChunk.cksize;
  desc.lpwfxFormat = wave.format;

  if (manager == nullptr || manager->device == nullptr) return false;
  if (FAILED(manager->device->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    buffer = nullptr;
    return false;
  }
  fileName = file;
  this->manager = manager;
  this->channel = channel;
  if (!Fill(wave)) {
    Release();
    return false;
  }
  manager->RegisterSound(this);
  return true;
}

bool WaveSound::Fill(WaveFile& file) {
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  HRESULT result =
      buffer->Lock(0, file.dataChunk.cksize, &first, &firstBytes, &second, &secondBytes, 0);
  if (result == DSERR_BUFFERLOST) {
    buffer->Restore();
    result = buffer->Lock(0, file.dataChunk.cksize, &first, &firstBytes, &second, &secondBytes, 0);
  }
  if (FAILED(result)) return false;
  int n = file.Read(static_cast<BYTE*>(first), firstBytes);
  // The second part exists only if the lock came back in two pieces; Read carries on where the
  // first call stopped. A failed read still reaches Unlock.
  if (n > 0 && second != nullptr) n = file.Read(static_cast<BYTE*>(second), secondBytes);
  buffer->Unlock(first, firstBytes, second, secondBytes);
  return n >= 0;
}

bool WaveSound::Reload() {
  if (fileName.empty()) return false;
  WaveFile wave;
  if (!wave.Open(fileName.c_str())) return false;
  return Fill(wave);
}

void WaveSound::Release() { ReleaseBuffer(); }

void WaveSound::ReleaseBuffer() {
  if (buffer != nullptr) {
    buffer->Release();
    buffer = nullptr;
  }
  fileName.clear();
  if (manager != nullptr) {
    manager->UnregisterSound(this);
    manager = nullptr;
  }
}

int WaveSound::Play(int volume, int pan) {
  if (buffer == nullptr) return false;
  DWORD status = 0;
  if (FAILED(buffer->GetStatus(&status))) return false;
  if (status & DSBSTATUS_BUFFERLOST) {
    // Restore brings back the memory but not the samples, hence the reload.
    if (FAILED(buffer->Restore())) return false;
    if (!Reload()) return false;
  }
  // For example, volume 0 with a channel factor of 0.5 and a master factor of 1 maps to 4800 -
  // 9600 = -4800.
  buffer->SetVolume(manager != nullptr ? manager->MapVolume(channel, volume) : volume);
  buffer->SetPan(pan);
  buffer->SetCurrentPosition(0);
  buffer->Play(0, 0, 0);
  return true;
}
