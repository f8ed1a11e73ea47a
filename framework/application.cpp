/*
 * Runs a Win32 program around one Application object, from the single-instance check to the exit
 * code. The setters store names, styles and sizes, which must be in place before CreateAndRun
 * reaches the step that uses them; OnInitialize is the last chance for the class name and caption.
 * CreateAndRun registers the class, creates the window, ties this object to it with a window
 * property and enters Run. From then on the trampoline finds the object through that property and
 * passes messages to WindowProc, whose PostQuitMessage ends the loop.
 */
#include "framework/application.h"

#include <cstring>

char windowPropertyName[64];

namespace {

// Copies a name into a fixed field, cut to the field's size with its terminator.
template <size_t N>
void CopyName(char (&field)[N], const char* value) {
  // The search stops at N - 1 bytes, which leaves one for the terminator: in a 64-byte field a
  // 100-byte name keeps its first 63 bytes.
  const void* end = std::memchr(value, '\0', N - 1);
  const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - value) : N - 1;
  std::memmove(field, value, length);
  field[length] = '\0';
}

void ShowStartupError(const char* text) { MessageBoxA(nullptr, text, "エラー", MB_ICONERROR); }

}  // namespace

int AskYesNo(HWND owner, const char* text, const char* caption) {
  return MessageBoxA(owner, text, caption, MB_YESNO | MB_ICONQUESTION);
}

LRESULT WindowProcTrampoline(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages sent while CreateWindowExA is still running arrive before the name is set and so get
  // the default handling.
  if (windowPropertyName[0] != '\0') {
    if (auto* app = static_cast<Application*>(GetPropA(hwnd, windowPropertyName)))
      return app->WindowProc(hwnd, msg, wParam, lParam);
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

Application::Application() {
  systemInfo.Collect();
  Application::ResetWindowState();
  Application::ResetSettings();
}

Application::~Application() {
  if (mutex != nullptr) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    mutex = nullptr;
  }
  if (hwnd != nullptr) RemovePropA(hwnd, propertyName);
  if (classAtom != 0) UnregisterClassA(className, windowClass.hInstance);
}

int Application::ResetWindowState() {
  hwnd = nullptr;
  dialog = nullptr;
  instance = nullptr;
  accelerators = nullptr;
  mutex = nullptr;
  menu = nullptr;
  prevInstance = nullptr;
  commandLine = nullptr;
  showCommand = 0;
  std::memset(&windowClass, 0, sizeof windowClass);
  mutexName[0] = propertyName[0] = className[0] = caption[0] = '\0';
  runResult = 0;
  pauseWhenInactive = 0;
  passCount = 0;
  maxPassCount = 0;
  classAtom = 0;
  return 0;
}

void Application::ResetSettings() {
  windowX = windowY = windowWidth = windowHeight = 0;
  windowedStyle = fullscreenStyle = 0;
  fullscreen = 0;
  screenModeChanged = 0;
  createMenu = 0;
  hasDialog = 0;
  showFps = 0;
  shownFps = 0;
  extraValueA = extraValueB = 0;
  extraValueC = 0;
  targetFps = 60;
  exitConfirmState = ExitConfirmState::Ask;
  hasFocus = 1;
  CopyName(exitConfirmCaption, "終了確認");
  CopyName(exitConfirmQuestion, "終了しますか？");
}

int Application::OnInitialize() { return 0; }

// className must be set by now. The atom kept here also tells the destructor that there is a class
// to unregister.
ATOM Application::RegisterWindowClass() {
  windowClass.cbSize = 48;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProcTrampoline;
  windowClass.cbClsExtra = 0;
  windowClass.cbWndExtra = 0;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(101));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = className;
  windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(102));
  classAtom = RegisterClassExA(&windowClass);
  return classAtom;
}

int Application::CreateMainWindow() {
  hwnd = CreateWindowExA(0, className, caption, windowedStyle, windowX, windowY, windowWidth,
                         windowHeight, GetDesktopWindow(), nullptr, instance, nullptr);
  if (hwnd == nullptr) return 0;
  if (createMenu) {
    menu = CreateMenu();
    SetMenu(hwnd, menu);
  }
  return 1;
}

// Returns -1 when another instance is running, 0 when a start step fails or OnInitialize asks to
// stop, and otherwise the result of Run. The guard comes before OnInitialize, so a mutex name set
// there is too late.
int Application::CreateAndRun(HINSTANCE instance_, HINSTANCE prevInstance_, char* commandLine_,
                              int showCommand_) {
  instance = instance_;
  prevInstance = prevInstance_;
  commandLine = commandLine_;
  showCommand = showCommand_;
  windowClass.hInstance = instance_;

  if (mutexName[0] != '\0') {
    // One atomic attempt: creating the mutex tells at once whether another instance holds it,
    // so two starts at the same moment cannot both pass.
    SetLastError(ERROR_SUCCESS);
    HANDLE created = CreateMutexA(nullptr, TRUE, mutexName);
    // CreateMutexA returns a valid handle even when the mutex already exists, so this one has to
    // be closed; the mutex field stays null and the destructor has nothing to release.
    if (created != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
      CloseHandle(created);
      ShowStartupError("二重起動できません");
      return -1;
    }
    mutex = created;
  }

  const int init = OnInitialize();
  // 1 is a failure and gets a message box, 2 ends the program quietly, and other values, such as
  // the base version's 0, let the start go on.
  if (init == 1) {
    ShowStartupError("初期化に失敗しました");
    return 0;
  }
  if (init == 2) return 0;

  if (RegisterWindowClass() == 0) {
    ShowStartupError("ウィンドウの登録に失敗しました");
    return 0;
  }
  if (!CreateMainWindow()) {
    ShowStartupError("ウィンドウの作成に失敗しました");
    return 0;
  }

  // The property goes on first and the global name second, so the trampoline starts looking only
  // when there is something to find.
  SetPropA(hwnd, propertyName, this);
  CopyName(windowPropertyName, propertyName);

  timer.Start();
  timer.Resume();

  runResult = Run();
  return runResult;
}

LRESULT Application::WindowProc(HWND hwnd_, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      hasFocus = 1;
      return 0;
    case WM_KILLFOCUS:
      hasFocus = 0;
      return 0;
    case WM_CLOSE:
      // Any state but Ask quits at once. The window is not destroyed here: the quit message ends
      // the loop in Run.
      if (exitConfirmState == ExitConfirmState::Ask) {
        if (MessageBoxA(hwnd_, exitConfirmQuestion, exitConfirmCaption,
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
          return 0;
        exitConfirmState = ExitConfirmState::Confirmed;
      }
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND: {
      const WORD command = LOWORD(wParam);
      // Commands 0 and 40001 lead to the exit; others are swallowed. A yes is stored as Confirmed
      // before WM_CLOSE is posted, so the close handler does not ask a second time.
      if (command != 0 && command != 40001) return 0;
      if (exitConfirmState == ExitConfirmState::Ask) {
        if (AskYesNo(hwnd_, exitConfirmQuestion, exitConfirmCaption) != IDYES) return 0;
        exitConfirmState = ExitConfirmState::Confirmed;
      }
      PostMessageA(hwnd_, WM_CLOSE, 0, 0);
      return 0;
    }
    case WM_SYSCOMMAND:
      if (wParam == SC_SCREENSAVE || wParam == SC_MONITORPOWER) return 0;
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
    default:
      return DefWindowProcA(hwnd_, msg, wParam, lParam);
  }
}

int Application::TranslateAndDispatch(MSG* msg) {
  // When IsDialogMessageA or TranslateAcceleratorA returns true, the message has already been
  // processed, and dispatching it as well would handle it twice.
  if (dialog != nullptr && IsDialogMessageA(dialog, msg)) return 0;
  if (accelerators != nullptr && TranslateAcceleratorA(hwnd, accelerators, msg)) return 0;
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return 0;
}

bool Application::FramesAllowed() const {
  return !(pauseWhenInactive && GetForegroundWindow() != hwnd);
}

int Application::Run() {
  OnShow();
  OnStart();
  MSG msg = {};
  for (;;) {
    // Waiting messages are all taken before the next frame runs. The null window filter also lets
    // through messages for the thread's other windows, such as the dialog.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateAndDispatch(&msg);
      continue;
    }
    OnIdle();
    if (FramesAllowed()) {
      Update();
      Render();
    }
  }
  OnExit();
  return static_cast<int>(msg.wParam);
}

int Application::OnShow() { return ShowMainWindow(SW_SHOW, 1); }
int Application::OnStart() { return 0; }

int Application::ShowMainWindow(int cmdShow, bool update) {
  ShowWindow(hwnd, cmdShow);
  if (update) UpdateWindow(hwnd);
  return 0;
}

int Application::OnIdle() { return 0; }
int Application::Update() { return 0; }
int Application::Render() { return 0; }
int Application::OnExit() { return 0; }

int Application::SetMutexName(const char* name) {
  if (name != nullptr && name[0] != '\0') CopyName(mutexName, name);
  return 0;
}

int Application::SetNames(const char* className_, const char* caption_, const char* propertyName_) {
  if (className_ != nullptr && className_[0] != '\0') CopyName(className, className_);
  if (caption_ != nullptr && caption_[0] != '\0') CopyName(caption, caption_);
  // The property name can be set only once, because SetPropA, the global copy and the destructor's
  // RemovePropA have to agree on it. Later calls may still replace the class name and caption.
  if (propertyName_ != nullptr && propertyName_[0] != '\0' && propertyName[0] == '\0')
    CopyName(propertyName, propertyName_);
  return 0;
}

int Application::SetWindowedStyle(DWORD style) {
  windowedStyle = style;
  return 0;
}

int Application::SetFullscreenStyle(DWORD style) {
  fullscreenStyle = style;
  return 0;
}

int Application::SetStartFullscreen(int value) {
  fullscreen = value;
  return 0;
}

int Application::SetAccelerators(HACCEL table) {
  if (table == nullptr) return 1;
  accelerators = table;
  return 0;
}

int Application::SetClientSize(int x, int y, int width, int height) {
  // The arguments give the inside of the window; edge, frame and border are added, and the caption
  // for the height. If the three horizontal metrics sum to 6, 800 becomes 806.
  windowWidth = width + GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXDLGFRAME) +
                GetSystemMetrics(SM_CXBORDER);
  windowHeight = height + GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYDLGFRAME) +
                 GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION);
  // A negative coordinate centres the window, which needs the outer size computed above: on a
  // screen 1920 wide, a width of 806 gives 960 - 403 = 557. Zero is a real position.
  windowX = x >= 0 ? x : GetSystemMetrics(SM_CXSCREEN) / 2 - windowWidth / 2;
  windowY = y >= 0 ? y : GetSystemMetrics(SM_CYSCREEN) / 2 - windowHeight / 2;
  return 0;
}

int Application::SetPauseWhenInactive(int pause) {
  pauseWhenInactive = pause != 0;
  return 0;
}

int Application::SetExitConfirmMode(int mode) {
  // Values outside 0 to 2, including 3, become Confirmed, which closes without a question.
  exitConfirmState = (mode >= 0 && mode <= 2) ? static_cast<ExitConfirmState>(mode)
                                              : ExitConfirmState::Confirmed;
  return 0;
}

int Application::SetCreateMenu(int create) {
  createMenu = create;
  return 0;
}

int Application::SetDialog(HWND dialog_) {
  dialog = dialog_;
  hasDialog = dialog_ != nullptr;
  return 0;
}

int Application::SetShowFps(int show) {
  showFps = show;
  return 0;
}

int Application::SetExtraValues(int a, int b, BYTE c) {
  extraValueA = a;
  extraValueB = b;
  extraValueC = c;
  return 0;
}
