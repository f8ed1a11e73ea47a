// Controls that tests use to drive the platform layer deterministically: a virtual clock, scripted
// message-box answers, window focus, injected input and injected file and thread failures.
// The game's own code never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace platform::testing {

// ---- time ---------------------------------------------------------------------------------
// While the virtual clock is on, QueryPerformanceCounter, timeGetTime, GetTickCount and every
// timeout read it, and Sleep advances it instead of sleeping. It starts at 0.
void UseVirtualClock(bool on);
bool VirtualClockActive();
void SetVirtualTimeNs(int64_t nanoseconds);
void AdvanceClockNs(int64_t nanoseconds);
inline void AdvanceClockMs(int64_t ms) { AdvanceClockNs(ms * 1000000); }
int64_t VirtualTimeNs();
// false makes QueryPerformanceFrequency and QueryPerformanceCounter fail, as on a machine
// without a high-resolution counter.
void SetHighResolutionCounterAvailable(bool available);

// ---- message boxes ------------------------------------------------------------------------
struct MessageBoxRecord {
  HWND owner;
  std::string text;     // bytes as given (Shift-JIS)
  std::string caption;  // bytes as given (Shift-JIS)
  UINT flags;
  int answer;
};
// Tests queue the answers of the boxes they expect, in order. While the scripted mode is on, a box
// with no queued answer is reported to the unexpected-box handler and answered with IDCANCEL.
void UseScriptedMessageBoxes(bool on);
void QueueMessageBoxAnswer(int answer);
size_t PendingMessageBoxAnswers();
std::vector<MessageBoxRecord> TakeMessageBoxRecords();
void SetUnexpectedMessageBoxHandler(std::function<void(const MessageBoxRecord&)> handler);
// Called while a scripted box is "open", so a test can check what runs during it.
void SetMessageBoxOpenHook(std::function<void(const MessageBoxRecord&)> hook);

// ---- windows and input --------------------------------------------------------------------
// Gives or takes the input focus: the window becomes (or stops being) the foreground window and
// receives WM_SETFOCUS/WM_ACTIVATE or WM_KILLFOCUS, as when the player switches windows.
void SetWindowFocus(HWND hwnd, bool focused);
// Pushes input as the window system would deliver it; the next message pump turns it into
// window messages (and feeds the keyboard table of the input layer). Key codes are SDL scancodes.
void InjectKey(int sdlScancode, bool down, bool alt = false);
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down, int x, int y);  // 1 left, 2 middle, 3 right
void InjectMouseWheel(int clicks);
void InjectWindowClose();

// ---- files --------------------------------------------------------------------------------
// From now on WriteFile (and fwrite through crt::fopen files) writes at most `bytes` more bytes in
// all and then fails with ERROR_DISK_FULL; a negative value switches the failure off.
void FailWritesAfter(int64_t bytes);

// GetModuleFileNameA reports this native path as the program's file from now on, as when the
// program is started from another folder; empty goes back to the real one.
void SetModuleFileName(const std::string& nativePath);

// ---- threads ------------------------------------------------------------------------------
// The next `times` CreateThread calls (all of them while `times` is negative) fail as when the
// system has no room for another thread: null, with ERROR_NOT_ENOUGH_MEMORY. 0 ends the failure.
// Calls refused for their arguments do not count.
void FailThreadCreation(int times = -1);

// Puts the layer back into its start state between tests: real clock, counter available, no
// scripted boxes, no write or thread failure, empty message queue.
void ResetPlatformState();

}  // namespace platform::testing
