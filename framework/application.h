// The base of the program's one application object: the main window and its class, the
// single-instance guard, the message loop, the exit question and the hooks that derived classes
// fill.
#pragma once

#include "framework/perf_timer.h"
#include "framework/system_info.h"
#include "platform/windows.h"

enum class ExitConfirmState : int {
  Never = 0,      // close without asking
  Ask = 1,        // ask first
  Asking = 2,     // the question box is open
  Confirmed = 3,  // the player said yes; the next close goes through
};

// The Yes/No question box; IDYES (6) means yes.
int AskYesNo(HWND owner, const char* text, const char* caption);

// The procedure registered with the window class: hands each message to the application that
// the window property names, or to the default handling while there is none.
LRESULT WindowProcTrampoline(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Copy of the property name, made once the main window exists.
extern char windowPropertyName[64];

class Application {
 public:
  Application();
  virtual ~Application();

  virtual int ResetWindowState();
  virtual void ResetSettings();
  virtual int OnInitialize();
  virtual ATOM RegisterWindowClass();
  virtual int CreateMainWindow();
  virtual int CreateAndRun(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine,
                           int showCommand);
  virtual LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual int TranslateAndDispatch(MSG* msg);
  virtual int Run();
  virtual int OnShow();
  virtual int OnStart();
  virtual int ShowMainWindow(int cmdShow, bool update);
  virtual int OnIdle();
  virtual int Update();
  virtual int Render();
  virtual int OnExit();

  virtual int SetMutexName(const char* name);
  virtual int SetNames(const char* className, const char* caption, const char* propertyName);
  virtual int SetWindowedStyle(DWORD style);
  virtual int SetFullscreenStyle(DWORD style);
  virtual int SetStartFullscreen(int fullscreen);
  virtual int SetAccelerators(HACCEL table);
  virtual int SetClientSize(int x, int y, int width, int height);
  virtual int SetPauseWhenInactive(int pause);
  virtual int SetExitConfirmMode(int mode);
  virtual int SetCreateMenu(int create);
  virtual int SetDialog(HWND dialog);
  virtual int SetShowFps(int show);
  virtual int SetExtraValues(int a, int b, BYTE c);

  HWND hwnd;
  HWND dialog;
  HINSTANCE instance;
  HACCEL accelerators;
  HANDLE mutex;
  HMENU menu;
  HINSTANCE prevInstance;
  char* commandLine;
  int showCommand;
  WNDCLASSEXA windowClass;
  char mutexName[64];
  char propertyName[64];
  char className[64];
  char caption[64];
  int runResult;
  int pauseWhenInactive;
  int passCount;
  int maxPassCount;
  int windowX;
  int windowY;
  int windowWidth;
  int windowHeight;
  DWORD windowedStyle;
  DWORD fullscreenStyle;
  int fullscreen;
  int screenModeChanged;
  int createMenu;
  int hasDialog;
  int hasFocus;
  int showFps;
  ExitConfirmState exitConfirmState;
  int targetFps;
  int shownFps;
  char exitConfirmCaption[128];
  char exitConfirmQuestion[256];
  SystemInfo systemInfo;
  PerfTimer timer;

 protected:
  // True while the application should run frames: always, unless it pauses while its window is
  // not the foreground window.
  bool FramesAllowed() const;

 private:
  int extraValueA;
  int extraValueB;
  BYTE extraValueC;
  ATOM classAtom;
};
