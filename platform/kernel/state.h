// Kernel internals that other parts of the platform layer build on: the test reset, the waits of
// the message queue, the time base of timeouts and the injected write failures. Only platform/
// includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win_types.h"

namespace platform::detail {

// Real clock, counter available, virtual time 0, no write or thread failure.
void ResetKernelTestState();

// The wait behind WaitForMultipleObjects, for waits that also end on a condition of their own
// (MsgWaitForMultipleObjects: input in the message queue). The handles are checked first; then
// `ready` runs on the waiting thread with no kernel lock held: before the first block, after every
// WakeKernelWaiters() and at least every pollMs real milliseconds (0 = only then). When it returns
// true the wait ends with WAIT_OBJECT_0 + count. count may be 0. With waitAll the wait ends when
// every handle is signalled or when `ready` returns true. Timeouts follow the virtual clock as
// WaitForMultipleObjects does.
DWORD WaitForObjectsOr(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                       const std::function<bool()>& ready, DWORD pollMs);
// Makes every thread blocked in a kernel wait re-check its condition. Callable from any thread;
// do not hold a lock that a `ready` function takes.
void WakeKernelWaiters();

// Monotonic real time in nanoseconds (CLOCK_MONOTONIC), whatever the virtual clock says.
int64_t RealTimeNs();
// The time all readers of time see: the virtual clock while it is on, else RealTimeNs().
int64_t NowNs();

// Claims up to `wanted` bytes of the FailWritesAfter budget and returns how many may be written
// (all of them while no failure is set); ReturnWriteBytes gives back bytes that were claimed but
// not written.
int64_t ClaimWriteBytes(int64_t wanted);
void ReturnWriteBytes(int64_t unused);

// The Windows error code for an errno value. For ENOENT it is ERROR_FILE_NOT_FOUND when the folder
// of `path` exists and ERROR_PATH_NOT_FOUND when it does not.
DWORD WinErrorFromErrno(int error, const std::string& path = {});

}  // namespace platform::detail
