// How the parts of the platform layer share the SDL window and its event stream. Only platform/
// includes this header.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/win_types.h"

namespace platform::detail {

// Initialises SDL's video subsystem once: with the driver SDL_VIDEODRIVER names (false when it
// cannot start), else with a driver that shows windows on a display. Where there is no display
// to open and no driver was named, the program ends with a message on standard error.
bool EnsureSdlVideo();
// True when the video driver cannot show anything (dummy, offscreen).
bool HeadlessVideo();

SDL_Window* SdlWindowOf(HWND hwnd);
// True when the window was created with SDL_WINDOW_OPENGL (every window unless the video driver is
// headless), with SDL's default GL attributes, so a GL context can be made on it.
bool WindowHasOpenGl(HWND hwnd);
HWND WindowFromSdlId(Uint32 windowId);
// The main window, the one the game made (null before it exists).
HWND MainWindow();

// Every SDL event that the message pump takes is shown to each observer before it becomes a
// window message (the keyboard table of the input layer, for one).
using EventObserver = std::function<void(const SDL_Event&)>;
int AddEventObserver(EventObserver observer);
void RemoveEventObserver(int id);

// Maps a position in window pixels to the window's client coordinates (the Direct3D layer sets
// one while a scaled full-screen back buffer is shown). Without one, positions pass as they are.
using MouseMapper = std::function<void(int& x, int& y)>;
void SetMouseMapper(HWND hwnd, MouseMapper mapper);

// Wakes a thread blocked in GetMessageA or MsgWaitForMultipleObjects on the main thread's queue.
void NotifyQueueChanged();
// True when the main thread's queue holds a posted message or unpumped SDL input.
bool QueueHasMessages(unsigned wakeMask);

}  // namespace platform::detail
