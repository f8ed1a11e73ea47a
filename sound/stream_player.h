// An Ogg Vorbis file played through a streaming sound buffer: a ring of equal segments that a
// refill thread of the player's own decodes into, refilling each segment once the play position
// has passed it, with an optional whole-file loop and volume ramps that step once per segment.
//
// Play decodes only the first chunk of the ring itself; the refill thread decodes the rest, and
// every refill, in chunks of at most kChunkBytes, and looks for a stop between chunks, so that
// neither Play nor Stop waits for more than one chunk's decoding.
//
// Threads: the main thread calls every public operation and alone creates and destroys the
// refill thread, its events and the notifications. The refill thread takes `lock` for each
// chunk's work; at the end of the data, at silence after a fade-out or when a refill fails it
// only stops the buffer and marks the end (threadDone, playing), and then exits.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dsound.h"
#include "platform/win_kernel.h"
#include "sound/ogg_file.h"
#include "sound/sound_object.h"
#include "sound/volume_ramp.h"

class SoundManager;

class StreamPlayer : public SoundObject {
 public:
  StreamPlayer();
  ~StreamPlayer() override;  // Release
  StreamPlayer(const StreamPlayer&) = delete;
  StreamPlayer& operator=(const StreamPlayer&) = delete;

  // Opens the file and makes a buffer of `segments` segments that holds `seconds` of its sound.
  // False when the file cannot be decoded, there is no device or the buffer cannot be made.
  bool Open(SoundManager* manager, const char* file, int channel, int segments, int seconds);
  // Stops, frees the buffer and the decoder and leaves the manager's registry.
  void Release() override;
  // Plays the file from its first sample.
  int Play(int volume, int pan) override;
  // Ends a play: the refill thread is asked to finish and waited for. Stopping a stream that
  // is playing cancels a fade-out that was to stop it; a player that is not playing keeps its
  // ramp. Always 1.
  int Stop() override;
  int SetVolume(int volume) override;
  int SetPan(int pan) override;
  // The volume of a linear amplitude factor: 2000 × log10(factor), held to -9600..0.
  bool SetLinearVolume(float factor);
  // Ramps the volume toward `target` by `step` per segment from the current volume.
  void FadeTo(int target, int step);
  // Ramps the volume down by `step` (negative) per segment and ends the stream at silence.
  bool FadeOutStop(int step);
  // OggLoopFlag bits: 1 loops the whole file, 0 plays it once.
  void SetLoop(uint8_t flags);

  // What Play decodes itself (46 ms of 44,100 Hz stereo), and the most the refill thread
  // decodes at a time (93 ms).
  static constexpr uint32_t kFirstChunkBytes = 8192;
  static constexpr uint32_t kChunkBytes = 16384;

  // ---- internal steps ----
  bool CreateBuffer();
  // Decodes up to `limit` of the fillBytes queued at writeOffset, never past the end of the
  // segment there; a segment counts as pending once it is written whole and holds sound. False
  // when the buffer cannot be locked.
  bool FillChunk(uint32_t limit);
  bool StartNotify();
  // Asks the refill thread to end and waits for it; closes its handle.
  bool StopThread();
  void ReleaseNotify();
  DWORD StreamThread();
  static DWORD StreamThreadProc(LPVOID player);
  // One step of the ramps, run after each refill; false when the stream is to end at silence.
  bool RampStep();
  void SetVolumeUnlocked(int volume);
  // The segments the play position has finished since the last notification was dealt with
  // (refill thread, locked).
  int SegmentsDue();
  // Stops the buffer and marks the stream as ended by itself (refill thread, locked).
  void EndStream();
  // Ends a fade-out that was to stop the stream (locked).
  void CancelFadeOutStop();

  std::string fileName;
  OggFile ogg;
  SoundManager* manager;
  IDirectSoundBuffer8* buffer;  // owned
  DSBUFFERDESC bufferDesc;
  uint32_t bufferBytes;  // segmentCount × segmentBytes
  WAVEFORMATEX format;
  IDirectSoundNotify* notify;  // non-null while a play's notifications and thread are set up
  HANDLE thread;
  HANDLE notifyEvent;  // auto-reset, signalled at the end of each segment
  HANDLE stopEvent;    // auto-reset, asks the refill thread to end
  uint32_t threadId;
  uint32_t writeOffset;  // where the next chunk is written
  std::vector<DSBPOSITIONNOTIFY> positions;
  uint32_t segmentBytes;
  int32_t pendingSegments;  // segments written whole, holding sound and not yet played
  uint8_t threadDone;       // the refill thread has ended the stream by itself
  uint8_t dataEnded;        // this play has decoded the end of the data
  // The refill's progress, all guarded by `lock`:
  uint32_t fillBytes;       // bytes queued for writing at writeOffset
  uint32_t firstLapBytes;   // bytes of the first fill still to write; they loop as Play found
  int playLoopFlags;        // OggLoopFlag bits at Play, for the first fill
  uint8_t segmentHasData;   // the segment being written has received sound
  int32_t lastDataSegment;  // the segment that received sound last in this play; -1 for none
  int32_t dueSegments;      // notified segments not yet dealt with
  uint8_t checkOwed;        // a notified segment is being refilled; the end test follows
  uint32_t nextDueSegment;  // the segment whose end the next notification marks
  // Stop has begun: the refill thread touches nothing more. Set by Stop without the lock.
  std::atomic<uint8_t> stopRequested;
  uint8_t started;          // Play has started the buffer
  uint8_t loopBuffer;       // the buffer is to wrap; cleared once it plays its last lap
  CRITICAL_SECTION lock;    // initialised while the buffer exists
  std::vector<HANDLE> waitHandles;  // {notifyEvent, stopEvent}
  int32_t segmentCount;
  int32_t bufferSeconds;
  int32_t channel;
  // 1 from a successful Play until the stream ends or is stopped; read by the main thread while
  // the refill thread may clear it.
  std::atomic<uint8_t> playing;
  VolumeRamp ramp;

 private:
  // Stop's and Release's work, also run by Play and the destructor.
  int StopStream();
  void ReleaseStream();
  // Whether the decoder stands at the end of the file, looping as `loopFlags` say (locked).
  bool AtEndOfData(int loopFlags);
};
