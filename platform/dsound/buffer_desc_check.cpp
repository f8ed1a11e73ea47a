#include "platform/dsound/buffer_desc_check.h"

namespace platform::dsound {
namespace {

// The sizes of DSBUFFERDESC and DSBUFFERDESC1 in 32-bit programs, whose code may set them as
// literal numbers.
constexpr DWORD kDescSize32 = 36;
constexpr DWORD kDesc1Size32 = 20;

bool KnownDescSize(DWORD size) {
  return size == sizeof(DSBUFFERDESC) || size == sizeof(DSBUFFERDESC1) || size == kDescSize32 ||
         size == kDesc1Size32;
}

}  // namespace

HRESULT CheckBufferDesc(const DSBUFFERDESC* desc) {
  if (desc == nullptr || !KnownDescSize(desc->dwSize)) return DSERR_INVALIDPARAM;
  // Only secondary buffers are made; the primary buffer is the mixer's own output.
  if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_UNSUPPORTED;
  if ((desc->dwFlags & DSBCAPS_LOCHARDWARE) && (desc->dwFlags & DSBCAPS_LOCSOFTWARE))
    return DSERR_INVALIDPARAM;
  if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
    return DSERR_INVALIDPARAM;
  const WAVEFORMATEX* format = desc->lpwfxFormat;
  if (format == nullptr) return DSERR_INVALIDPARAM;
  if (format->wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
  if (format->nChannels != 1 && format->nChannels != 2) return DSERR_BADFORMAT;
  if (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) return DSERR_BADFORMAT;
  if (format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8)
    return DSERR_BADFORMAT;
  if (format->nSamplesPerSec < DSBFREQUENCY_MIN || format->nSamplesPerSec > DSBFREQUENCY_MAX)
    return DSERR_INVALIDPARAM;
  if (desc->dwBufferBytes % format->nBlockAlign != 0) return DSERR_INVALIDPARAM;
  return DS_OK;
}

}  // namespace platform::dsound
