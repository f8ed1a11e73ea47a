/*
 * Carries out the buffer calls by changing a Voice that the mixer reads too, with the mixer's lock
 * guarding both sides, so a change is heard from the next mix on. The constructor adds the voice
 * to the mixer and the destructor removes it, when the last reference is released. The creation
 * flags decide which controls may be used. Lock hands out pointers straight into the voice's
 * memory and holds the mixer's lock just for the call itself, not until Unlock.
 */
#include "platform/dsound/sound_buffer.h"

#include <algorithm>
#include <new>

#include "platform/dsound/call_failures.h"

namespace platform::dsound {
namespace {

std::atomic<size_t> liveBuffers{0};

}  // namespace

size_t LiveBufferCount() { return liveBuffers.load(); }

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Voice> voice, DWORD flags,
                         DWORD originalFrequency)
    : mixer_(std::move(mixer)),
      voice_(std::move(voice)),
      flags_(flags),
      originalFrequency_(originalFrequency) {
  // Counted here and in the destructor, so duplicates are included in LiveBufferCount.
  ++liveBuffers;
  mixer_->AddVoice(voice_);
}

SoundBuffer::~SoundBuffer() {
  mixer_->RemoveVoice(voice_.get());
  --liveBuffers;
}

// The description must already have passed CheckBufferDesc: the format pointer is dereferenced and
// nBlockAlign is a divisor with no test here. The result carries one reference, which belongs to
// the caller.
SoundBuffer* SoundBuffer::Create(std::shared_ptr<Mixer> mixer, const DSBUFFERDESC& desc) {
  const WAVEFORMATEX& format = *desc.lpwfxFormat;
  auto voice = std::make_shared<Voice>();
  voice->channels = format.nChannels;
  voice->bitsPerSample = format.wBitsPerSample;
  voice->blockAlign = format.nBlockAlign;
  voice->frames = desc.dwBufferBytes / format.nBlockAlign;
  voice->frequency = format.nSamplesPerSec;
  try {
    // The fill byte depends on bitsPerSample, so that field has to be set before this.
    voice->memory =
        std::make_shared<std::vector<BYTE>>(desc.dwBufferBytes, voice->SilenceByte());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return new SoundBuffer(std::move(mixer), std::move(voice), desc.dwFlags, format.nSamplesPerSec);
}

SoundBuffer* SoundBuffer::FromInterface(IDirectSoundBuffer* buffer) {
  // A null pointer or an interface implemented by another class comes out as null.
  return dynamic_cast<SoundBuffer*>(buffer);
}

// Shares the memory rather than copying its bytes, so what is written through one buffer is heard
// from the other too. Cursor, playing state and notifications keep the defaults of a fresh Voice.
SoundBuffer* SoundBuffer::Duplicate() {
  auto voice = std::make_shared<Voice>();
  {
    // This scope must end before the constructor below, whose AddVoice takes the same
    // non-recursive mutex.
    std::lock_guard guard(mixer_->Lock());
    voice->memory = voice_->memory;
    voice->channels = voice_->channels;
    voice->bitsPerSample = voice_->bitsPerSample;
    voice->blockAlign = voice_->blockAlign;
    voice->frames = voice_->frames;
    voice->frequency = voice_->frequency;
    voice->volume = voice_->volume;
    voice->pan = voice_->pan;
    voice->gain = voice_->gain;
  }
  return new SoundBuffer(mixer_, std::move(voice), flags_, originalFrequency_);
}

bool SoundBuffer::InsideMemory(const void* pointer, DWORD bytes) const {
  const BYTE* begin = voice_->memory->data();
  const BYTE* end = begin + voice_->memory->size();
  const BYTE* p = static_cast<const BYTE*>(pointer);
  // Compares with the room left instead of forming p + bytes, which could run past the end. A
  // pointer equal to the end passes only with zero bytes.
  return p >= begin && p <= end && bytes <= static_cast<size_t>(end - p);
}

// ---- IUnknown ---------------------------------------------------------------------------------

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The casts matter: the buffer and notify interfaces are separate bases, so their pointers may
  // differ in address. The notify interface is offered only to buffers created with
  // DSBCAPS_CTRLPOSITIONNOTIFY.
  if (iid == IID_IDirectSoundBuffer) {
    *object = static_cast<IDirectSoundBuffer*>(this);
  } else if (iid == IID_IDirectSoundBuffer8) {
    *object = static_cast<IDirectSoundBuffer8*>(this);
  } else if (iid == IID_IDirectSoundNotify && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) {
    *object = static_cast<IDirectSoundNotify*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG SoundBuffer::AddRef() { return ++references_; }

ULONG SoundBuffer::Release() {
  // The decremented value is kept in a local because the object may be gone once the count has
  // dropped.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// ---- IDirectSoundBuffer -----------------------------------------------------------------------

HRESULT SoundBuffer::GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) {
  std::lock_guard guard(mixer_->Lock());
  // Both cursors report the same offset, at the start of a frame: position 10.5 with a blockAlign
  // of 4 gives byte 40.
  const DWORD position = voice_->PlayCursorBytes();
  if (playCursor) *playCursor = position;
  if (writeCursor) *writeCursor = position;
  return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LPLONG volume) {
  if (volume == nullptr) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard guard(mixer_->Lock());
  *volume = voice_->volume;
  return DS_OK;
}

HRESULT SoundBuffer::GetPan(LPLONG pan) {
  if (pan == nullptr) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard guard(mixer_->Lock());
  *pan = voice_->pan;
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(LPDWORD frequency) {
  if (frequency == nullptr) return DSERR_INVALIDPARAM;
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard guard(mixer_->Lock());
  *frequency = voice_->frequency;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(LPDWORD status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  DWORD s = 0;
  if (voice_->playing) s |= DSBSTATUS_PLAYING;
  // Stopping leaves the looping flag set, so it is reported only together with playing.
  if (voice_->playing && voice_->looping) s |= DSBSTATUS_LOOPING;
  if (voice_->lost) s |= DSBSTATUS_BUFFERLOST;
  *status = s;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                          LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) {
  if (audioPtr1 == nullptr || audioBytes1 == nullptr) return DSERR_INVALIDPARAM;
  // Comes after the null checks, so a call with missing pointers does not use up an injected
  // failure.
  if (HRESULT failure = InjectedFailure(testing::DirectSoundCall::Lock); FAILED(failure))
    return failure;
  std::lock_guard guard(mixer_->Lock());
  if (voice_->lost) return DSERR_BUFFERLOST;
  const DWORD size = static_cast<DWORD>(voice_->memory->size());
  // The write cursor equals the play cursor in this layer, so either serves as the offset.
  if (flags & DSBLOCK_FROMWRITECURSOR) offset = voice_->PlayCursorBytes();
  // The offset still applies: locking all of 1000 bytes from offset 400 gives parts of 600 and 400
  // bytes.
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
  if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
  BYTE* memory = voice_->memory->data();
  // In a 1000-byte buffer, offset 900 with 300 bytes gives a first part of 100 bytes and a second
  // part of 200 bytes at the start of the memory.
  const DWORD first = std::min(bytes, size - offset);
  // Without a second pointer the lock stops at the end of the buffer.
  const bool wraps = first < bytes && audioPtr2 != nullptr && audioBytes2 != nullptr;
  *audioPtr1 = memory + offset;
  *audioBytes1 = first;
  // Written even when nothing wraps, so the caller never reads stale values from the second part.
  if (audioPtr2) *audioPtr2 = wraps ? memory : nullptr;
  if (audioBytes2) *audioBytes2 = wraps ? bytes - first : 0;
  return DS_OK;
}

HRESULT SoundBuffer::Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                            DWORD audioBytes2) {
  // Taking the lock publishes what was written to the mixer's thread.
  std::lock_guard guard(mixer_->Lock());
  // There is nothing to copy back, since the caller wrote into the memory itself; the ranges are
  // only checked.
  if (audioPtr1 == nullptr || !InsideMemory(audioPtr1, audioBytes1)) return DSERR_INVALIDPARAM;
  if (audioPtr2 != nullptr && !InsideMemory(audioPtr2, audioBytes2)) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved1, DWORD priority, DWORD flags) {
  if (reserved1 != 0) return DSERR_INVALIDPARAM;
  if (priority != 0 && !(flags_ & DSBCAPS_LOCDEFER)) return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  if (voice_->lost) return DSERR_BUFFERLOST;
  // The cursor is left alone, so playback resumes where Stop left it. On a buffer that is already
  // playing, this changes just the looping mode.
  voice_->looping = (flags & DSBPLAY_LOOPING) != 0;
  voice_->playing = true;
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD newPosition) {
  std::lock_guard guard(mixer_->Lock());
  if (newPosition >= voice_->memory->size()) return DSERR_INVALIDPARAM;
  // Rounds down to a whole frame and clears the fraction: byte 10 with a blockAlign of 4 becomes
  // frame 2.
  voice_->position = static_cast<uint64_t>(newPosition / voice_->blockAlign) << 32;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volume) {
  if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  voice_->volume = volume;
  // The gain combines volume and pan, so both setters recompute it from both fields; MixVoice
  // reads only the gain.
  voice_->gain = BufferGain(voice_->volume, voice_->pan);
  return DS_OK;
}

HRESULT SoundBuffer::SetPan(LONG pan) {
  if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  voice_->pan = pan;
  voice_->gain = BufferGain(voice_->volume, voice_->pan);
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequency) {
  if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  // Replaced before the range check, so the original rate has to pass it as well.
  if (frequency == DSBFREQUENCY_ORIGINAL) frequency = originalFrequency_;
  if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  voice_->frequency = frequency;
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  std::vector<HANDLE> reached;
  {
    std::lock_guard guard(mixer_->Lock());
    // Adds no events when the voice is not playing, so a repeated Stop signals nothing.
    StopVoice(*voice_, reached);
  }
  SignalEvents(reached);
  return DS_OK;
}

HRESULT SoundBuffer::Restore() {
  std::lock_guard guard(mixer_->Lock());
  // Clears only the flag. The memory stays silent until the caller fills it again, and playback
  // needs a new Play. Duplicates have their own flag and are restored one by one.
  voice_->lost = false;
  return DS_OK;
}

// ---- IDirectSoundNotify -----------------------------------------------------------------------

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) {
  // A count of 0 is valid even with a null pointer and clears the list.
  if (count > DSBNOTIFICATIONS_MAX || (count > 0 && positions == nullptr))
    return DSERR_INVALIDPARAM;
  std::lock_guard guard(mixer_->Lock());
  if (voice_->playing) return DSERR_INVALIDCALL;
  // All offsets are checked before the list is replaced, so a bad entry leaves the earlier
  // notifications in force.
  const DWORD size = static_cast<DWORD>(voice_->memory->size());
  for (DWORD i = 0; i < count; ++i)
    if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= size)
      return DSERR_INVALIDPARAM;
  voice_->notifications.assign(positions, positions + count);
  return DS_OK;
}

}  // namespace platform::dsound
