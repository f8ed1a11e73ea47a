// DirectSound 8: the device, secondary sound buffers (static and streaming, duplicated buffers
// sharing their sample memory) and position notifications. Every playing buffer is mixed in
// software into one stereo output; see platform/dsound/ for the mixer and its output backends.
#pragma once

#include "platform/com_base.h"
#include "platform/mmio.h"  // WAVEFORMATEX
#include "platform/win_types.h"

typedef const GUID* LPCGUID;
typedef LONG* LPLONG;

// ---- interface and device ids -----------------------------------------------------------------
#ifndef PLATFORM_GUID_NULL_DEFINED
#define PLATFORM_GUID_NULL_DEFINED
// The guard lets another header supply the same constant first; two definitions in one translation
// unit would not compile.
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#endif
inline constexpr GUID IID_IDirectSound8 = {
    0xC50A7E93, 0xF395, 0x4834, {0x9E, 0xF6, 0x7F, 0xA9, 0x9D, 0xE5, 0x09, 0x66}};
inline constexpr GUID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
inline constexpr GUID IID_IDirectSoundBuffer8 = {
    0x6825A449, 0x7524, 0x4D82, {0x92, 0x0F, 0x50, 0xE3, 0x6A, 0xB3, 0xAB, 0x1E}};
inline constexpr GUID IID_IDirectSoundNotify = {
    0xB0210783, 0x89CD, 0x11D0, {0xAF, 0x08, 0x00, 0xA0, 0xC9, 0x25, 0xCD, 0x16}};
inline constexpr GUID DSDEVID_DefaultPlayback = {
    0xDEF00000, 0x9C6D, 0x47ED, {0xAA, 0xF1, 0x4D, 0xDA, 0x8F, 0x2B, 0x5C, 0x03}};

// ---- result codes -----------------------------------------------------------------------------
#define _FACDS 0x878
// Severity 1 sets the top bit, so FAILED is true for every code built here. Code 10 becomes
// 0x8878000A.
#define MAKE_DSHRESULT(code) MAKE_HRESULT(1, _FACDS, code)
#define DS_OK S_OK
#define DSERR_ALLOCATED MAKE_DSHRESULT(10)
#define DSERR_CONTROLUNAVAIL MAKE_DSHRESULT(30)
// An alias, not a code of its own: callers cannot tell it from E_INVALIDARG. The other codes
// defined as E_ names behave the same way.
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL MAKE_DSHRESULT(50)
#define DSERR_GENERIC E_FAIL
#define DSERR_PRIOLEVELNEEDED MAKE_DSHRESULT(70)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_BADFORMAT MAKE_DSHRESULT(100)
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NODRIVER MAKE_DSHRESULT(120)
#define DSERR_ALREADYINITIALIZED MAKE_DSHRESULT(130)
// The value of COM's CLASS_E_NOAGGREGATION, which lies outside the DirectSound facility and so is
// not built with MAKE_DSHRESULT.
#define DSERR_NOAGGREGATION (static_cast<HRESULT>(0x80040110L))
#define DSERR_BUFFERLOST MAKE_DSHRESULT(150)
#define DSERR_OTHERAPPHASPRIO MAKE_DSHRESULT(160)
#define DSERR_UNINITIALIZED MAKE_DSHRESULT(170)
#define DSERR_NOINTERFACE E_NOINTERFACE

// ---- cooperative levels -----------------------------------------------------------------------
#define DSSCL_NORMAL 0x00000001UL
#define DSSCL_PRIORITY 0x00000002UL
// The levels are consecutive numbers, not bits. This one equals DSSCL_NORMAL | DSSCL_PRIORITY, so
// compare levels with == instead of masking.
#define DSSCL_EXCLUSIVE 0x00000003UL
#define DSSCL_WRITEPRIMARY 0x00000004UL

// ---- device capabilities ----------------------------------------------------------------------
#define DSCAPS_PRIMARYMONO 0x00000001UL
#define DSCAPS_PRIMARYSTEREO 0x00000002UL
#define DSCAPS_PRIMARY8BIT 0x00000004UL
#define DSCAPS_PRIMARY16BIT 0x00000008UL
#define DSCAPS_CONTINUOUSRATE 0x00000010UL
#define DSCAPS_EMULDRIVER 0x00000020UL
#define DSCAPS_CERTIFIED 0x00000040UL
#define DSCAPS_SECONDARYMONO 0x00000100UL
#define DSCAPS_SECONDARYSTEREO 0x00000200UL
#define DSCAPS_SECONDARY8BIT 0x00000400UL
#define DSCAPS_SECONDARY16BIT 0x00000800UL

// ---- buffer flags -----------------------------------------------------------------------------
#define DSBCAPS_PRIMARYBUFFER 0x00000001UL
#define DSBCAPS_STATIC 0x00000002UL
// Excludes DSBCAPS_LOCSOFTWARE: CheckBufferDesc returns DSERR_INVALIDPARAM when both are set,
// while neither is accepted.
#define DSBCAPS_LOCHARDWARE 0x00000004UL
#define DSBCAPS_LOCSOFTWARE 0x00000008UL
#define DSBCAPS_CTRL3D 0x00000010UL
#define DSBCAPS_CTRLFREQUENCY 0x00000020UL
#define DSBCAPS_CTRLPAN 0x00000040UL
#define DSBCAPS_CTRLVOLUME 0x00000080UL
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100UL
#define DSBCAPS_CTRLFX 0x00000200UL
#define DSBCAPS_STICKYFOCUS 0x00004000UL
#define DSBCAPS_GLOBALFOCUS 0x00008000UL
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000UL
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000UL
#define DSBCAPS_LOCDEFER 0x00040000UL

// A flag for Play only. The looping bit in GetStatus is DSBSTATUS_LOOPING, which is 4; the value 1
// there means playing.
#define DSBPLAY_LOOPING 0x00000001UL

#define DSBSTATUS_PLAYING 0x00000001UL
#define DSBSTATUS_BUFFERLOST 0x00000002UL
#define DSBSTATUS_LOOPING 0x00000004UL
#define DSBSTATUS_LOCHARDWARE 0x00000008UL
#define DSBSTATUS_LOCSOFTWARE 0x00000010UL
#define DSBSTATUS_TERMINATED 0x00000020UL

#define DSBLOCK_FROMWRITECURSOR 0x00000001UL
#define DSBLOCK_ENTIREBUFFER 0x00000002UL

// Asks SetFrequency for the rate of the buffer's own format. It lies below DSBFREQUENCY_MIN, so it
// cannot be confused with a real rate.
#define DSBFREQUENCY_ORIGINAL 0
// CheckBufferDesc applies these limits to the format's sample rate as well, both ends included.
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000

// Pan is in hundredths of a decibel and attenuates the opposite channel: -10000 turns the right
// one down by 100 dB.
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000

// Volume is also in hundredths of a decibel and can only attenuate. 0 is the unchanged level, and
// -600 is 6 dB down, about half the amplitude.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0

// Within these limits CheckBufferDesc also wants whole sample blocks. For 16-bit stereo, with 4
// bytes a block, 4 bytes pass but 6 do not.
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// Far above DSBSIZE_MAX, so it can never be the offset of a real byte.
#define DSBPN_OFFSETSTOP 0xFFFFFFFFUL
#define DSBNOTIFICATIONS_MAX 100000UL

// ---- structures -------------------------------------------------------------------------------
typedef struct _DSCAPS {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwMinSecondarySampleRate;
  DWORD dwMaxSecondarySampleRate;
  DWORD dwPrimaryBuffers;
  DWORD dwMaxHwMixingAllBuffers;
  DWORD dwMaxHwMixingStaticBuffers;
  DWORD dwMaxHwMixingStreamingBuffers;
  DWORD dwFreeHwMixingAllBuffers;
  DWORD dwFreeHwMixingStaticBuffers;
  DWORD dwFreeHwMixingStreamingBuffers;
  DWORD dwMaxHw3DAllBuffers;
  DWORD dwMaxHw3DStaticBuffers;
  DWORD dwMaxHw3DStreamingBuffers;
  DWORD dwFreeHw3DAllBuffers;
  DWORD dwFreeHw3DStaticBuffers;
  DWORD dwFreeHw3DStreamingBuffers;
  DWORD dwTotalHwMemBytes;
  DWORD dwFreeHwMemBytes;
  DWORD dwMaxContigFreeHwMemBytes;
  DWORD dwUnlockTransferRateHwBuffers;
  DWORD dwPlayCpuOverheadSwBuffers;
  DWORD dwReserved1;
  DWORD dwReserved2;
} DSCAPS, *LPDSCAPS;
// 24 DWORDs of 4 bytes each. With no pointer among them, the size is the same in 32-bit and 64-bit
// programs.
static_assert(sizeof(DSCAPS) == 96, "DSCAPS is 96 bytes");

// dwSize may be sizeof(DSBUFFERDESC) or sizeof(DSBUFFERDESC1), or 36 or 20, the sizes of the two
// layouts in 32-bit programs.
typedef struct _DSBUFFERDESC {
  // With 8-byte pointers the two layouts take 40 and 24 bytes instead of 36 and 20, and
  // CheckBufferDesc accepts all of these values.
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  // Must not be null. CheckBufferDesc takes PCM with 1 or 2 channels of 8 or 16 bits, and
  // nBlockAlign has to agree: 2 channels of 16 bits give 2 * 16 / 8 = 4.
  LPWAVEFORMATEX lpwfxFormat;
  // Exists only in the larger layout. Check dwSize before reading it, because the memory of a
  // caller that passed a DSBUFFERDESC1 may end before this field.
  GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

// Its fields repeat the start of DSBUFFERDESC in the same order and types. Keep the two in step,
// as callers pass this one through a DSBUFFERDESC pointer.
typedef struct _DSBUFFERDESC1 {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  LPWAVEFORMATEX lpwfxFormat;
} DSBUFFERDESC1, *LPDSBUFFERDESC1;

typedef struct _DSBPOSITIONNOTIFY {
  DWORD dwOffset;  // byte offset in the buffer, or DSBPN_OFFSETSTOP
  HANDLE hEventNotify;
} DSBPOSITIONNOTIFY, *LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

// ---- interfaces -------------------------------------------------------------------------------
// A secondary buffer. The play cursor moves only as the mixer consumes the buffer; the write
// cursor that GetCurrentPosition reports is the play cursor (nothing is read ahead of it).
struct IDirectSoundBuffer : IUnknown {
  virtual HRESULT GetCurrentPosition(LPDWORD playCursor, LPDWORD writeCursor) = 0;
  virtual HRESULT GetVolume(LPLONG volume) = 0;
  virtual HRESULT GetPan(LPLONG pan) = 0;
  virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
  virtual HRESULT GetStatus(LPDWORD status) = 0;
  // The buffer is circular, so a range that runs past the end comes back in two pieces. Locking
  // 300 bytes at offset 800 of a 1000-byte buffer gives 200 bytes there and 100 at the start.
  virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, LPDWORD audioBytes1,
                       LPVOID* audioPtr2, LPDWORD audioBytes2, DWORD flags) = 0;
  virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD newPosition) = 0;
  virtual HRESULT SetVolume(LONG volume) = 0;
  virtual HRESULT SetPan(LONG pan) = 0;
  virtual HRESULT SetFrequency(DWORD frequency) = 0;
  virtual HRESULT Stop() = 0;
  // Takes the two pointers that Lock returned, with the number of bytes actually written to each
  // piece.
  virtual HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2,
                         DWORD audioBytes2) = 0;
  virtual HRESULT Restore() = 0;
};

// Adds no methods, so a pointer to it can be used wherever the base interface is expected.
struct IDirectSoundBuffer8 : IDirectSoundBuffer {};

struct IDirectSoundNotify : IUnknown {
  virtual HRESULT SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;
};

struct IDirectSound8 : IUnknown {
  virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer,
                                    LPUNKNOWN outer) = 0;
  virtual HRESULT GetCaps(LPDSCAPS caps) = 0;
  // Because the sample memory is shared, data written through one buffer is also heard through the
  // other.
  virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original,
                                       IDirectSoundBuffer** duplicate) = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};

typedef IDirectSound8* LPDIRECTSOUND8;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;
// The same type under a second name, so pointers to either need no conversion.
typedef IDirectSoundNotify IDirectSoundNotify8;
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY8;

// device: null or DSDEVID_DefaultPlayback for the default output. Fails with DSERR_NODRIVER when
// no audio output can be opened.
HRESULT DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* directSound, LPUNKNOWN outer);
