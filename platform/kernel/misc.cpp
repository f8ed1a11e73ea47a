// The last-error value, global memory, COM initialisation and the kernel's test reset.
#include <cstdlib>

#include "platform/kernel/state.h"
#include "platform/testing/platform.h"
#include "platform/win_kernel.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
thread_local int comInitCount = 0;
}  // namespace

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// Fixed memory only: the handle is the pointer.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  const SIZE_T size = bytes ? bytes : 1;
  void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(size, 1) : std::malloc(size);
  if (!memory) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return memory;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  std::free(memory);
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL memory) {
  if (!memory) SetLastError(ERROR_INVALID_HANDLE);
  return memory;
}

// Fixed memory has no lock count: as on Windows, FALSE with NO_ERROR.
BOOL GlobalUnlock(HGLOBAL memory) {
  SetLastError(memory ? NO_ERROR : ERROR_INVALID_HANDLE);
  return FALSE;
}

HRESULT CoInitialize(LPVOID) { return comInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (comInitCount > 0) --comInitCount;
}

void platform::detail::ResetKernelTestState() {
  testing::UseVirtualClock(false);
  testing::SetVirtualTimeNs(0);
  testing::SetHighResolutionCounterAvailable(true);
  testing::FailWritesAfter(-1);
  testing::FailThreadCreation(0);
}
