// Runs the real program in-process as a player meets it: WinMain with theApp and the run loop,
// on the reference device (SDL's dummy video driver), the test audio backend and the virtual
// clock, in a scratch program folder that holds the demo data. The program runs on the calling
// (main) thread; the test's scenario runs on a second thread and takes turns with it: while the
// scenario runs, the program stands still inside the Present of its last frame, so the scenario
// sees a finished frame and may read theApp. Everything the scenario does to the program (input,
// message-box answers, reading the frame) goes through Do, which runs it on the program's thread.
//
//   GameDriver driver;
//   const int exitCode = driver.Run([](GameDriver& d) {
//     d.Step(2);              // frames 1 and 2 have run
//     d.Click(400, 300);
//     d.Step(1);
//     auto frame = d.Frame();
//   });
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class GameDriver {
 public:
  struct Options {
    bool demoData = true;   // copy the demo data into the program folder
    bool sound = true;      // the test audio backend (false: no sound device at all)
    bool focused = true;    // the window keeps the focus
  };

#if defined(TEST_BINARY_DIR) && defined(TOOLS_BINARY_DIR)
  // The folders come from the test executable's build definitions.
  GameDriver() : GameDriver(Options{}) {}
  explicit GameDriver(Options options) : GameDriver(options, TEST_BINARY_DIR, TOOLS_BINARY_DIR) {}
#endif
  // Makes the program folder under testBinaryDir; the demo data is written by toolsBinaryDir's
  // make_demo_data (once per test process, then copied).
  GameDriver(Options options, const std::string& testBinaryDir, const std::string& toolsBinaryDir);
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // The program's folder (a fresh one per driver) and the program file's path in it.
  const std::filesystem::path& ProgramFolder() const { return folder_; }

  // Starts the program and the scenario. The first turn of the scenario comes after frame 1.
  // When the scenario returns while the program still runs, the program is closed without the
  // exit question. Returns WinMain's result.
  int Run(const std::function<void(GameDriver&)>& scenario);

  // ---- for the scenario -------------------------------------------------------------------
  // Lets the program run `frames` more frames (each 16 ms of virtual time). False when the program
  // ended before they were all run.
  bool Step(int frames = 1);
  // Lets the program run until `done` holds after a frame (checked on the program's thread) or
  // `limit` frames have run. True when it held.
  bool StepUntil(const std::function<bool()>& done, int limit);
  // Runs `task` on the program's thread and waits for it.
  void Do(const std::function<void()>& task);
  // Frames run so far, and whether the program is still running.
  int FrameCount() const { return frameCount_.load(); }
  bool Running() const { return running_.load(); }

  // Input, delivered as the window system would with the next message pump. Keys are SDL
  // scancodes; buttons 1 left, 2 middle, 3 right.
  void MoveMouse(int x, int y);
  void Press(int button, int x, int y);
  void Release(int button, int x, int y);
  void Click(int x, int y, int button = 1);  // press and release before the next frame
  void Key(int scancode, bool down, bool alt = false);
  // Down and up before the next frame; with alt, inside a press and release of the left Alt key.
  void TapKey(int scancode, bool alt = false);
  void Wheel(int clicks);
  // Posts a window message to the main window (for what no input device makes, such as a double
  // click on the caption).
  void Post(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0);
  // The next Present fails with `result` (a frame that goes wrong, for the run loop's fatal path).
  void FailNextPresent(long result);
  // The answer of the next message box the program shows (IDYES, IDNO, ...).
  void AnswerNextBox(int answer);

  // The frame just presented, as 0x00RRGGBB pixels row by row, with its size.
  std::vector<uint32_t> Frame(int* width = nullptr, int* height = nullptr);
  // Writes the frame just presented as a PNG file; false when it could not be written.
  bool SaveFrame(const std::filesystem::path& path);
  // The mixed sound output so far (interleaved stereo at 44,100 frames a second; 16 ms of it is
  // taken from the mixer with every frame), and the same emptied.
  std::vector<float> TakeAudio();

 private:
  void OnPresent(void* device);
  void Park();
  void ServeTasksUntilDone();
  // Runs the queued tasks on this thread, each with the lock let go.
  void RunQueuedTasks(std::unique_lock<std::mutex>& guard);

  Options options_;
  std::filesystem::path folder_;
  std::string previousRuntimeDir_;
  bool hadRuntimeDir_ = false;

  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  int framesToRun_ = 0;
  bool scenarioTurn_ = false;
  bool scenarioDone_ = false;
  std::function<bool()> until_;
  bool untilHeld_ = false;
  int tasksDone_ = 0;
  int tasksQueued_ = 0;

  std::atomic<int> frameCount_{0};
  std::atomic<bool> running_{false};
  void* device_ = nullptr;
  double audioCarry_ = 0.0;
  std::vector<float> audio_;
  bool closing_ = false;
  long presentResult_ = 0;  // of the next Present
};
