#include "sound/stream_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sound/sound_channel.h"
#include "sound/sound_manager.h"

namespace {

constexpr DWORD kStreamBufferFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS |
                                     DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME |
                                     DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
// The size of the buffer description in the 32-bit layout the game was written for.
constexpr DWORD kBufferDescSize = 36;

class SectionGuard {
 public:
  explicit SectionGuard(CRITICAL_SECTION& section) : section_(section) {
    EnterCriticalSection(&section_);
  }
  ~SectionGuard() { LeaveCriticalSection(&section_); }
  SectionGuard(const SectionGuard&) = delete;
  SectionGuard& operator=(const SectionGuard&) = delete;

 private:
  CRITICAL_SECTION& section_;
};

}  // namespace

StreamPlayer::StreamPlayer()
    : manager(nullptr),
      buffer(nullptr),
      bufferDesc{},
      bufferBytes(0),
      format{},
      notify(nullptr),
      thread(nullptr),
      notifyEvent(nullptr),
      stopEvent(nullptr),
      threadId(0),
      writeOffset(0),
      segmentBytes(0),
      pendingSegments(0),
      threadDone(0),
      dataEnded(0),
      fillBytes(0),
      firstLapBytes(0),
      playLoopFlags(0),
      segmentHasData(0),
      lastDataSegment(-1),
      dueSegments(0),
      checkOwed(0),
      nextDueSegment(0),
      stopRequested(0),
      started(0),
      loopBuffer(1),
      lock{},
      segmentCount(0),
      bufferSeconds(0),
      channel(0),
      playing(0) {}

StreamPlayer::~StreamPlayer() { ReleaseStream(); }

// ---- opening and releasing --------------------------------------------------------------------

bool StreamPlayer::Open(SoundManager* manager, const char* file, int channel, int segments,
                        int seconds) {
  Release();
  this->manager = manager;
  this->channel = channel;
  segmentCount = segments;
  bufferSeconds = seconds;
  if (file == nullptr || !ogg.Open(file)) return false;
  if (!CreateBuffer()) return false;
  ramp = VolumeRamp{};
  InitializeCriticalSection(&lock);
  manager->RegisterSound(this);
  fileName = file;
  return true;
}

bool StreamPlayer::CreateBuffer() {
  if (!ogg.isOpen || segmentCount < 1) return false;
  const uint32_t channels = static_cast<uint32_t>(ogg.info->channels);
  const uint32_t rate = static_cast<uint32_t>(ogg.info->rate);
  format = WAVEFORMATEX{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(2 * channels);
  format.nAvgBytesPerSec = 2 * channels * rate;
  format.cbSize = 0;

  const uint32_t total = static_cast<uint32_t>(bufferSeconds) * format.nAvgBytesPerSec;
  const uint32_t share = total / static_cast<uint32_t>(segmentCount);
  segmentBytes = share - share % 4;
  if (format.nBlockAlign != 0) segmentBytes -= segmentBytes % format.nBlockAlign;
  bufferBytes = static_cast<uint32_t>(segmentCount) * segmentBytes;

  bufferDesc = DSBUFFERDESC{};
  bufferDesc.dwSize = kBufferDescSize;
  bufferDesc.dwFlags = kStreamBufferFlags;
  bufferDesc.dwBufferBytes = bufferBytes;
  bufferDesc.dwReserved = 0;
  bufferDesc.lpwfxFormat = &format;
  bufferDesc.guid3DAlgorithm = GUID_NULL;

  if (manager == nullptr || manager->device == nullptr) return false;
  IDirectSoundBuffer* first = nullptr;
  if (FAILED(manager->device->CreateSoundBuffer(&bufferDesc, &first, nullptr))) return false;
  const HRESULT query =
      first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
  first->Release();
  if (FAILED(query)) {
    buffer = nullptr;
    return false;
  }
  return true;
}

void StreamPlayer::Release() { ReleaseStream(); }

void StreamPlayer::ReleaseStream() {
  StopStream();
  if (buffer != nullptr) {
    buffer->Release();
    buffer = nullptr;
    DeleteCriticalSection(&lock);
  }
  if (manager != nullptr) {
    manager->UnregisterSound(this);
    manager = nullptr;
  }
  if (ogg.isOpen) ogg.Close();
  fileName.clear();
}

// ---- playing and stopping ---------------------------------------------------------------------

int StreamPlayer::Play(int volume, int pan) {
  if (buffer == nullptr) return false;
  StopStream();
  if (ogg.isOpen) ov_pcm_seek(&ogg.file, 0);
  writeOffset = 0;
  pendingSegments = 0;
  dataEnded = 0;
  fillBytes = bufferBytes;
  firstLapBytes = bufferBytes;
  playLoopFlags = ogg.loopFlags;
  segmentHasData = 0;
  lastDataSegment = -1;
  dueSegments = 0;
  checkOwed = 0;
  nextDueSegment = 0;
  stopRequested = 0;
  started = 0;
  loopBuffer = 1;
  // The first chunk is decoded here; the refill thread decodes the rest of the ring while the
  // buffer plays. It waits for the lock until the buffer has started.
  if (!FillChunk(kFirstChunkBytes)) return false;
  SectionGuard guard(lock);
  if (!StartNotify()) return false;
  SetVolumeUnlocked(volume);
  buffer->SetPan(pan);
  ramp.pan = pan;
  buffer->SetCurrentPosition(0);
  // Set before the buffer starts, so that an end the refill thread marks is never overwritten.
  playing = 1;
  buffer->Play(0, 0, loopBuffer ? DSBPLAY_LOOPING : 0);
  started = 1;
  return true;
}

bool StreamPlayer::FillChunk(uint32_t limit) {
  const uint32_t segment = writeOffset / segmentBytes;
  const DWORD bytes = std::min({limit, segmentBytes - writeOffset % segmentBytes, fillBytes});
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstBytes = 0, secondBytes = 0;
  HRESULT result =
      buffer->Lock(writeOffset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
  if (result == DSERR_BUFFERLOST) {
    buffer->Restore();
    result = buffer->Lock(writeOffset, bytes, &first, &firstBytes, &second, &secondBytes, 0);
  }
  if (FAILED(result)) return false;

  // Once the data has ended in this play, later chunks only get silence. The first fill loops
  // as the flags were at Play: a loop set right after Play governs only the refills.
  int delivered = 0;
  bool ended = dataEnded != 0;
  if (!ended) {
    const int loopFlags = firstLapBytes > 0 ? playLoopFlags : ogg.loopFlags;
    ended = ogg.Read(static_cast<char*>(first), static_cast<int>(firstBytes), &delivered,
                     loopFlags) != 0;
    // A file that ends exactly at the end of the ring: known now, before the buffer wraps.
    if (!ended && writeOffset + bytes == bufferBytes && AtEndOfData(loopFlags)) ended = true;
  }
  if (ended) {
    // What follows the last sample is silence.
    std::memset(static_cast<char*>(first) + delivered, 0, firstBytes - delivered);
  }
  buffer->Unlock(first, firstBytes, second, secondBytes);

  if (delivered > 0) {
    segmentHasData = 1;
    lastDataSegment = static_cast<int32_t>(segment);
  }
  if (ended && !dataEnded) {
    dataEnded = 1;
    // The stream ends when the play position leaves the last segment that holds sound. When
    // that is the ring's last segment the buffer need not wrap again: played once more to its
    // end it stops there by itself, and no block of the output can reach the ring's start,
    // which still holds the file's first samples.
    if (lastDataSegment == segmentCount - 1) {
      loopBuffer = 0;
      if (started && !stopRequested) buffer->Play(0, 0, 0);
    }
  }
  writeOffset = (writeOffset + bytes) % bufferBytes;
  fillBytes -= bytes;
  firstLapBytes -= std::min<uint32_t>(firstLapBytes, bytes);
  if (writeOffset % segmentBytes == 0) {
    // Every segment that received sound is played to its end.
    if (segmentHasData) ++pendingSegments;
    segmentHasData = 0;
  }
  return true;
}

bool StreamPlayer::AtEndOfData(int loopFlags) {
  if (loopFlags & OggLoopFlag::Whole) return false;
  if (!ov_seekable(&ogg.file)) return false;
  const ogg_int64_t total = ov_pcm_total(&ogg.file, -1);
  return total >= 0 && ov_pcm_tell(&ogg.file) >= total;
}

bool StreamPlayer::StartNotify() {
  if (FAILED(buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify)))) {
    notify = nullptr;
    return false;
  }
  notifyEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  waitHandles.push_back(notifyEvent);
  waitHandles.push_back(stopEvent);
  positions.clear();
  for (int32_t i = 0; i < segmentCount; ++i)
    positions.push_back({static_cast<DWORD>(i + 1) * segmentBytes - 1, notifyEvent});
  if (notifyEvent == nullptr || stopEvent == nullptr ||
      FAILED(notify->SetNotificationPositions(static_cast<DWORD>(positions.size()),
                                              positions.data()))) {
    ReleaseNotify();
    return false;
  }
  threadDone = 0;
  DWORD id = 0;
  thread = CreateThread(nullptr, 0, &StreamPlayer::StreamThreadProc, this, 0, &id);
  if (thread == nullptr) {
    ReleaseNotify();
    return false;
  }
  threadId = id;
  return true;
}

int StreamPlayer::Stop() { return StopStream(); }

int StreamPlayer::StopStream() {
  // Not played, or stopped already.
  if (buffer == nullptr || notify == nullptr) return 1;
  // The refill thread sees the request between two chunks and lets go of the lock for good.
  stopRequested = 1;
  SetEvent(stopEvent);
  bool wasPlaying;
  {
    // Under the lock: the refill thread starts the buffer again only under the lock and only
    // before it has seen the request.
    SectionGuard guard(lock);
    buffer->Stop();
    wasPlaying = playing != 0;
  }
  StopThread();
  SectionGuard guard(lock);
  ReleaseNotify();
  // A stream that ended by itself keeps its ramp as it was.
  if (wasPlaying) {
    CancelFadeOutStop();
    playing = 0;
  }
  return 1;
}

bool StreamPlayer::StopThread() {
  if (thread == nullptr) return true;
  SetEvent(stopEvent);
  // The refill thread finishes the chunk it may be decoding and then sees the stop event.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  thread = nullptr;
  threadId = 0;
  return true;
}

void StreamPlayer::ReleaseNotify() {
  if (notify == nullptr) return;
  notify->Release();
  notify = nullptr;
  positions.clear();
  waitHandles.clear();
  if (notifyEvent != nullptr) CloseHandle(notifyEvent);
  if (stopEvent != nullptr) CloseHandle(stopEvent);
  notifyEvent = nullptr;
  stopEvent = nullptr;
}

void StreamPlayer::CancelFadeOutStop() {
  if (!(ramp.flags & RampFlag::StopAtSilence)) return;
  ramp.flags &= ~RampFlag::StopAtSilence;
  // The volume ramp goes too while it is still the one toward silence.
  if (ramp.volumeStep < 0 && ramp.volumeTarget <= SoundVolumeMin) ramp.flags &= ~RampFlag::Volume;
}

// ---- the refill thread ------------------------------------------------------------------------

DWORD StreamPlayer::StreamThreadProc(LPVOID player) {
  if (player == nullptr) return 0;
  return static_cast<StreamPlayer*>(player)->StreamThread();
}

DWORD StreamPlayer::StreamThread() {
  for (;;) {
    if (stopRequested) return 0;
    {
      SectionGuard guard(lock);
      if (stopRequested) return 0;
      // One step at a time, so that a stop is seen between chunks: the queued writing first,
      // then the end test of a refilled segment, then the next notified segment.
      if (fillBytes > 0) {
        if (!FillChunk(kChunkBytes)) {
          EndStream();
          return 0;
        }
        continue;
      }
      if (checkOwed) {
        checkOwed = 0;
        if (pendingSegments <= 0 || !RampStep()) {
          EndStream();
          return 0;
        }
        continue;
      }
      if (dueSegments > 0) {
        --dueSegments;
        --pendingSegments;
        fillBytes += segmentBytes;  // the segment just played
        checkOwed = 1;
        continue;
      }
    }
    const DWORD woke = MsgWaitForMultipleObjects(static_cast<DWORD>(waitHandles.size()),
                                                 waitHandles.data(), FALSE, INFINITE,
                                                 QS_ALLEVENTS);
    if (woke == WAIT_OBJECT_0 + 1) return 0;  // stopEvent
    if (woke != WAIT_OBJECT_0) continue;
    SectionGuard guard(lock);
    // Notifications that came while this thread was busy are one wake-up: count the segments.
    const int due = SegmentsDue();
    dueSegments += due;
    nextDueSegment =
        (nextDueSegment + static_cast<uint32_t>(due)) % static_cast<uint32_t>(segmentCount);
  }
}

int StreamPlayer::SegmentsDue() {
  // A one-segment ring is refilled once per notification.
  if (segmentCount == 1) return 1;
  DWORD playCursor = 0;
  if (FAILED(buffer->GetCurrentPosition(&playCursor, nullptr))) return 1;
  const uint32_t count = static_cast<uint32_t>(segmentCount);
  const uint32_t played = playCursor / segmentBytes % count;
  return static_cast<int>((played + count - nextDueSegment) % count);
}

void StreamPlayer::EndStream() {
  buffer->Stop();
  threadDone = 1;
  playing = 0;
}

bool StreamPlayer::RampStep() {
  const int32_t before = ramp.flags;
  ramp.Step();
  if (before & RampFlag::Pan) buffer->SetPan(ramp.pan);
  if (before & RampFlag::Volume) {
    buffer->SetVolume(manager->MapVolume(channel, ramp.volume));
    if (ramp.volume <= SoundVolumeMin && (before & RampFlag::StopAtSilence)) return false;
  }
  return true;
}

// ---- volume, pan and loop ---------------------------------------------------------------------

void StreamPlayer::SetVolumeUnlocked(int volume) {
  buffer->SetVolume(manager->MapVolume(channel, volume));
  ramp.volume = volume;
}

int StreamPlayer::SetVolume(int volume) {
  if (buffer == nullptr) return false;
  SectionGuard guard(lock);
  SetVolumeUnlocked(volume);
  return true;
}

int StreamPlayer::SetPan(int pan) {
  if (buffer == nullptr) return false;
  SectionGuard guard(lock);
  buffer->SetPan(pan);
  ramp.pan = pan;
  return true;
}

bool StreamPlayer::SetLinearVolume(float factor) {
  if (buffer == nullptr) return false;
  SectionGuard guard(lock);
  const float decibels = static_cast<float>(2000.0 * std::log10(static_cast<double>(factor)));
  int volume;
  if (!(decibels >= static_cast<float>(SoundVolumeMin)))  // also a factor of 0 or below
    volume = SoundVolumeMin;
  else if (decibels > 0.0f)
    volume = 0;
  else
    volume = static_cast<int>(std::trunc(decibels));
  SetVolumeUnlocked(volume);
  return true;
}

void StreamPlayer::FadeTo(int target, int step) {
  if (buffer == nullptr) return;
  SectionGuard guard(lock);
  ramp.volumeTarget = target;
  ramp.volumeStep = step;
  ramp.flags |= RampFlag::Volume;
}

bool StreamPlayer::FadeOutStop(int step) {
  if (buffer == nullptr || step >= 0) return false;
  SectionGuard guard(lock);
  ramp.volumeStep = step;
  ramp.volumeTarget = SoundVolumeMin;
  ramp.flags |= RampFlag::Volume | RampFlag::StopAtSilence;
  return true;
}

void StreamPlayer::SetLoop(uint8_t flags) {
  if (buffer == nullptr) return;
  SectionGuard guard(lock);
  ogg.loopFlags = flags;
}
