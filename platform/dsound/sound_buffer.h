// A secondary sound buffer: the IDirectSoundBuffer8 and IDirectSoundNotify interfaces of one
// object over one voice of its device's mixer.
#pragma once

#include <atomic>
#include <memory>

#include "platform/dsound.h"
#include "platform/dsound/mixer.h"

namespace platform::dsound {

class SoundBuffer final : public IDirectSoundBuffer8, public IDirectSoundNotify {
 public:
  // A new buffer of a checked description (see CheckBufferDesc), its memory filled with
  // silence; null when the memory cannot be had.
  static SoundBuffer* Create(std::shared_ptr<Mixer> mixer, const DSBUFFERDESC& desc);
  // The buffer behind an interface pointer of this layer, or null.
  static SoundBuffer* FromInterface(IDirectSoundBuffer* buffer);
  // A new buffer over the same memory and format, with this one's volume, pan and frequency,
  // stopped at position 0 and without notifications.
  SoundBuffer* Duplicate();
  const std::shared_ptr<Mixer>& OwnerMixer() const { return mixer_; }

  // IUnknown
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IDirectSoundBuffer
  HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) override;
  HRESULT GetVolume(LPLONG volume) override;
  HRESULT GetPan(LPLONG pan) override;
  HRESULT GetFrequency(LPDWORD frequency) override;
  HRESULT GetStatus(LPDWORD status) override;
  HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
               LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) override;
  HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD newPosition) override;
  HRESULT SetVolume(LONG volume) override;
  HRESULT SetPan(LONG pan) override;
  HRESULT SetFrequency(DWORD frequency) override;
  HRESULT Stop() override;
  HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                 DWORD audioBytes2) override;
  HRESULT Restore() override;

  // IDirectSoundNotify
  HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) override;

 private:
  SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Voice> voice, DWORD flags,
              DWORD originalFrequency);
  ~SoundBuffer() override;
  // True when [pointer, pointer + bytes) lies inside the buffer's memory.
  bool InsideMemory(const void* pointer, DWORD bytes) const;

  std::atomic<ULONG> references_{1};
  const std::shared_ptr<Mixer> mixer_;
  const std::shared_ptr<Voice> voice_;  // fields guarded by mixer_->Lock()
  const DWORD flags_;
  const DWORD originalFrequency_;
};

size_t LiveBufferCount();

}  // namespace platform::dsound
