// Windows multimedia file I/O: buffered reading of RIFF files (chunk descent and ascent, direct
// access to the I/O buffer) and the wave format structure. Files are opened for reading only.
#pragma once

#include <cstdio>  // SEEK_SET, SEEK_CUR, SEEK_END for mmioSeek

#include "platform/win_types.h"

typedef UINT MMRESULT;
typedef DWORD FOURCC;
typedef char* HPSTR;
typedef HANDLE HTASK;
DECLARE_PLATFORM_HANDLE(HMMIO);

#define mmioFOURCC(ch0, ch1, ch2, ch3)                                        \
  (static_cast<FOURCC>(static_cast<BYTE>(ch0)) |                              \
   (static_cast<FOURCC>(static_cast<BYTE>(ch1)) << 8) |                       \
   (static_cast<FOURCC>(static_cast<BYTE>(ch2)) << 16) |                      \
   (static_cast<FOURCC>(static_cast<BYTE>(ch3)) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

// ---- result codes -----------------------------------------------------------------------------
#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)
#define MMSYSERR_INVALHANDLE (MMSYSERR_BASE + 5)
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)
#define MMSYSERR_NOTSUPPORTED (MMSYSERR_BASE + 8)
#define MMSYSERR_INVALFLAG (MMSYSERR_BASE + 10)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)

// ---- flags ------------------------------------------------------------------------------------
#define MMIO_READ 0x00000000UL
#define MMIO_WRITE 0x00000001UL
#define MMIO_READWRITE 0x00000002UL
#define MMIO_CREATE 0x00001000UL
#define MMIO_ALLOCBUF 0x00010000UL
#define MMIO_DIRTY 0x10000000UL

#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040

#define MMIO_DEFAULTBUFFER 8192

// ---- structures -------------------------------------------------------------------------------
typedef LRESULT(CALLBACK* LPMMIOPROC)(LPSTR info, UINT message, LPARAM param1, LPARAM param2);

typedef struct _MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  HTASK htask;
  LONG cchBuffer;    // size of the I/O buffer, 0 when unbuffered
  HPSTR pchBuffer;   // start of the I/O buffer
  HPSTR pchNext;     // next byte to read
  HPSTR pchEndRead;  // one past the last valid byte in the buffer
  HPSTR pchEndWrite;
  LONG lBufOffset;   // file offset of the buffer's first byte
  LONG lDiskOffset;  // file offset just past what was last read from the file
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
} MMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

typedef struct _MMCKINFO {
  FOURCC ckid;
  DWORD cksize;        // size of the chunk's data (for RIFF and LIST, including the type)
  FOURCC fccType;      // form or list type of a RIFF or LIST chunk
  DWORD dwDataOffset;  // file offset of the chunk's data (of the type, for RIFF and LIST)
  DWORD dwFlags;
} MMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;

#define WAVE_FORMAT_PCM 1

#pragma pack(push, 1)
typedef struct tWAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;  // extra format bytes that follow the structure
} WAVEFORMATEX, *LPWAVEFORMATEX;
#pragma pack(pop)
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");

// ---- functions --------------------------------------------------------------------------------
// Opens a file for reading (MMIO_READ), with an I/O buffer of MMIO_DEFAULTBUFFER bytes (or
// info->cchBuffer when given) under MMIO_ALLOCBUF. Returns null on failure; the reason is in
// info->wErrorRet when info is given.
HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags);
MMRESULT mmioClose(HMMIO mmio, UINT flags);
// Bytes read (0 at the end of the file), or -1.
LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG bytes);
// The new offset from the start of the file, or -1.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);

MMRESULT mmioGetInfo(HMMIO mmio, LPMMIOINFO info, UINT flags);
MMRESULT mmioSetInfo(HMMIO mmio, LPCMMIOINFO info, UINT flags);
// Refills the I/O buffer from the file position that info->pchNext stands for (MMIO_READ); at
// the end of the file it succeeds with pchNext == pchEndRead.
MMRESULT mmioAdvance(HMMIO mmio, LPMMIOINFO info, UINT flags);

MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags);
