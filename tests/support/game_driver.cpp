#include "game_driver.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <thread>

#include "game/game_application.h"
#include "image_files.h"
#include "platform/testing/d3d.h"
#include "platform/testing/dsound.h"
#include "platform/testing/platform.h"
#include "platform/windows.h"
#include "stream_fill.h"
#include "test_device.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, char* commandLine, int showCommand);

namespace fs = std::filesystem;
namespace pt = platform::testing;

namespace {

// One frame of virtual time. The run loop starts a frame once 16 ms have passed since the last
// one; the extra microsecond keeps the tick arithmetic from landing a hair short of that.
constexpr int64_t kFrameNs = 16'001'000;
constexpr int kAudioRate = 44100;

// The demo data, made once per test process and copied into every program folder.
fs::path DemoDataCache(const std::string& testBinaryDir, const std::string& toolsBinaryDir) {
  static std::mutex lock;
  static fs::path cache;
  // Held while the data is made, so a second caller waits for the finished folder. The path is
  // stored only on success; after a failure the next call tries again.
  std::lock_guard guard(lock);
  if (!cache.empty()) return cache;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const fs::path folder =
      fs::path(testBinaryDir) / "driver-demo-data" / std::to_string(static_cast<long>(getpid()));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  const std::string command =
      "\"" + (fs::path(toolsBinaryDir) / "make_demo_data").string() + "\" \"" + folder.string() +
      "\" > /dev/null";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "make_demo_data failed: " << command;
    return {};
  }
  cache = folder;
  // Left for the next run to clear: the process may still copy from it at exit.
  return cache;
}

// Parameterized tests have slashes in their names, which would make nested folders:
// "Chunks/WaveFormat" becomes "Chunks_WaveFormat". Outside a test there is no test info and the
// name is "driver".
std::string TestLeafName() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = test ? std::string(test->test_suite_name()) + "." + test->name() : "driver";
  for (char& c : leaf)
    if (c == '/') c = '_';
  return leaf;
}

}  // namespace

GameDriver::GameDriver(Options options, const std::string& testBinaryDir,
                       const std::string& toolsBinaryDir)
    : options_(options) {
  folder_ = fs::path(testBinaryDir) / "driver" / TestLeafName();
  std::error_code ignored;
  // The folder is named after the test, so a second driver in the same test clears what the first
  // one left.
  fs::remove_all(folder_, ignored);
  fs::create_directories(folder_ / "runtime");
  if (options_.demoData) {
    const fs::path cache = DemoDataCache(testBinaryDir, toolsBinaryDir);
    if (!cache.empty()) fs::copy(cache / "data", folder_ / "data", fs::copy_options::recursive);
  }
  // The single-instance lock of this program lives in its own folder, so a game running on the
  // same machine (or another test) does not count as a second instance.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    hadRuntimeDir_ = true;
    // Copied at once, because setenv below may invalidate the pointer that getenv returned.
    previousRuntimeDir_ = runtime;
  }
  setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
}

GameDriver::~GameDriver() {
  pt::SetPresentHook({});
  pt::SetModuleFileName({});
  pt::UseVirtualClock(false);
  if (hadRuntimeDir_) {
    setenv("XDG_RUNTIME_DIR", previousRuntimeDir_.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

int GameDriver::Run(const std::function<void(GameDriver&)>& scenario) {
  {
    // Clears what an earlier Run left, so a driver can run the program again. Sound not yet taken
    // stays in audio_, and the two task counters go on, as they matter only relative to each
    // other.
    std::lock_guard guard(lock_);
    tasks_.clear();
    framesToRun_ = 0;
    scenarioTurn_ = false;
    scenarioDone_ = false;
    until_ = nullptr;
    untilHeld_ = false;
    closing_ = false;
    device_ = nullptr;
    audioCarry_ = 0.0;
    frameCount_ = 0;
  }
  pt::SetModuleFileName((folder_ / "sorvane").string());
  pt::UseVirtualClock(true);
  pt::SetHalMode(pt::HalMode::Unavailable);  // the reference device
  if (options_.sound) {
    pt::UseTestAudioBackend(kAudioRate, 2);
  } else {
    pt::UseNoAudioDevice();
  }
  pt::SetPresentHook([this](IDirect3DDevice8* device) {
    // presentResult_ is read after OnPresent, so a result set while the program is parked is
    // returned by that same Present, and by it alone.
    OnPresent(device);
    const HRESULT result = presentResult_;
    presentResult_ = S_OK;
    return result;
  });

  std::thread scenarioThread([this, &scenario] {
    // Until the first frame the loop waits for a frame to fall due, and virtual time moves only
    // when someone moves it: move it on, a frame at a time, until the program has run one.
    for (;;) {
      {
        std::unique_lock guard(lock_);
        if (wake_.wait_for(guard, std::chrono::milliseconds(2), [this] { return scenarioTurn_; }))
          break;
      }
      if (frameCount_.load() == 0) pt::AdvanceClockNs(kFrameNs);
    }
    // The first turn also comes when WinMain returns without a single frame; the scenario then
    // runs with Running() false.
    scenario(*this);
    std::lock_guard guard(lock_);
    scenarioDone_ = true;
    wake_.notify_all();
  });

  running_ = true;
  char commandLine[1] = {0};
  const int result = WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr,
                             commandLine, SW_SHOWNORMAL);
  {
    // Setting scenarioTurn_ wakes a Step that still waits for frames that will not come; it then
    // finds running_ false and returns false.
    std::lock_guard guard(lock_);
    running_ = false;
    device_ = nullptr;
    scenarioTurn_ = true;
    wake_.notify_all();
  }
  // A Do made after the program's end would wait for ever if nobody ran its task, so this comes
  // before the join.
  ServeTasksUntilDone();
  scenarioThread.join();
  pt::SetPresentHook({});

  // The process ends here: its window goes, and theApp is made anew, as a fresh start of the
  // program finds it (static construction); the run's objects are released by its destructor.
  if (theApp.hwnd != nullptr && IsWindow(theApp.hwnd)) {
    RemovePropA(theApp.hwnd, theApp.propertyName);
    DestroyWindow(theApp.hwnd);
  }
  MSG left;
  // Messages still queued, such as a WM_QUIT, would otherwise reach the message loop of the next
  // Run.
  while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
  }
  // Done in place, so the address of theApp stays the same. Its state is gone after Run; a test
  // has to read it inside the scenario.
  theApp.~GameApplication();
  new (&theApp) GameApplication();
  return result;
}

void GameDriver::OnPresent(void* device) {
  ++frameCount_;
  pt::AdvanceClockNs(kFrameNs);
  if (options_.sound) {
    // One frame is 44100 × 0.016001 = 705.64 sample frames. The first mix takes 705 and carries
    // 0.64, the second takes 706, so the sound does not drift from the clock.
    audioCarry_ += kAudioRate * (kFrameNs / 1e9);
    const size_t frames = static_cast<size_t>(audioCarry_);
    audioCarry_ -= static_cast<double>(frames);
    // The refill threads run in real time: the mix waits until each has caught up.
    for (StreamPlayer& stream : theApp.streams) sound_test::WaitForFill(stream);
    std::vector<float> mixed = pt::PullMixedFrames(frames);
    std::lock_guard guard(lock_);
    audio_.insert(audio_.end(), mixed.begin(), mixed.end());
  }
  // Frames drawn while the program closes still move the clock, but must not park, as Park would
  // post WM_CLOSE again.
  if (closing_) return;
  if (options_.focused && theApp.hwnd != nullptr && GetForegroundWindow() != theApp.hwnd) {
    pt::SetWindowFocus(theApp.hwnd, true);
  }
  device_ = device;

  bool park = false;
  std::function<bool()> until;
  {
    std::lock_guard guard(lock_);
    // Copied so that it is called without the lock: a condition that uses TakeAudio would
    // otherwise lock the same mutex twice.
    until = until_;
  }
  if (until && until()) {
    std::lock_guard guard(lock_);
    untilHeld_ = true;
    framesToRun_ = 0;
    park = true;
  } else {
    std::lock_guard guard(lock_);
    // Step(2) sets 2: the first frame leaves 1 and goes on, the second leaves 0 and parks. Frame 1
    // starts from 0 and parks at -1, which gives the scenario its first turn.
    park = --framesToRun_ <= 0;
  }
  if (park) Park();
}

void GameDriver::Park() {
  std::unique_lock guard(lock_);
  framesToRun_ = 0;
  scenarioTurn_ = true;
  wake_.notify_all();
  for (;;) {
    wake_.wait(guard, [this] { return !tasks_.empty() || framesToRun_ > 0 || scenarioDone_; });
    // Tasks come before the other two checks, so input queued before a Step is in place when its
    // first frame runs.
    RunQueuedTasks(guard);
    if (framesToRun_ > 0) {
      scenarioTurn_ = false;
      return;
    }
    if (scenarioDone_) {
      // The scenario is over: the program closes without asking.
      closing_ = true;
      guard.unlock();
      theApp.exitConfirmState = ExitConfirmState::Never;
      // Posted, not sent: the message loop can take it only after this Present has returned.
      PostMessageA(theApp.hwnd, WM_CLOSE, 0, 0);
      return;
    }
  }
}

void GameDriver::RunQueuedTasks(std::unique_lock<std::mutex>& guard) {
  while (!tasks_.empty()) {
    // Taken off the queue before the lock is let go, since the scenario thread may change the
    // queue while the task runs.
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    guard.unlock();
    task();
    guard.lock();
    ++tasksDone_;
    wake_.notify_all();
  }
}

void GameDriver::ServeTasksUntilDone() {
  std::unique_lock guard(lock_);
  for (;;) {
    wake_.wait(guard, [this] { return !tasks_.empty() || scenarioDone_; });
    RunQueuedTasks(guard);
    if (scenarioDone_) return;
  }
}

bool GameDriver::Step(int frames) {
  if (frames <= 0) return running_;
  std::unique_lock guard(lock_);
  // After the end nobody would set scenarioTurn_ again, and the wait below would never finish.
  if (!running_) return false;
  framesToRun_ = frames;
  // Still true from the last park; left so, the wait would return before any frame had run.
  scenarioTurn_ = false;
  wake_.notify_all();
  wake_.wait(guard, [this] { return scenarioTurn_; });
  return running_ && framesToRun_ <= 0;
}

bool GameDriver::StepUntil(const std::function<bool()>& done, int limit) {
  {
    std::lock_guard guard(lock_);
    until_ = done;
    untilHeld_ = false;
  }
  Step(limit);
  std::lock_guard guard(lock_);
  // The condition may refer to the caller's local variables, so it must not outlive this call.
  until_ = nullptr;
  return untilHeld_;
}

// Tasks run in the order they were queued, so ticket 3 is done once tasksDone_ reaches 3. Call it
// from the scenario's thread: on the program's thread it would wait for itself.
void GameDriver::Do(const std::function<void()>& task) {
  std::unique_lock guard(lock_);
  tasks_.push_back(task);
  const int ticket = ++tasksQueued_;
  wake_.notify_all();
  wake_.wait(guard, [this, ticket] { return tasksDone_ >= ticket; });
}

void GameDriver::MoveMouse(int x, int y) {
  Do([=] { pt::InjectMouseMove(x, y); });
}
void GameDriver::Press(int button, int x, int y) {
  Do([=] { pt::InjectMouseButton(button, true, x, y); });
}
void GameDriver::Release(int button, int x, int y) {
  Do([=] { pt::InjectMouseButton(button, false, x, y); });
}
void GameDriver::Click(int x, int y, int button) {
  Do([=] {
    pt::InjectMouseMove(x, y);
    pt::InjectMouseButton(button, true, x, y);
    pt::InjectMouseButton(button, false, x, y);
  });
}
void GameDriver::Key(int scancode, bool down, bool alt) {
  Do([=] { pt::InjectKey(scancode, down, alt); });
}
// With Alt, the left Alt key goes down first and up last, as a keyboard sends it.
void GameDriver::TapKey(int scancode, bool alt) {
  Do([=] {
    if (alt) pt::InjectKey(SDL_SCANCODE_LALT, true, true);
    pt::InjectKey(scancode, true, alt);
    pt::InjectKey(scancode, false, alt);
    if (alt) pt::InjectKey(SDL_SCANCODE_LALT, false, false);
  });
}
void GameDriver::Wheel(int clicks) {
  Do([=] { pt::InjectMouseWheel(clicks); });
}
void GameDriver::Post(unsigned message, uintptr_t wParam, intptr_t lParam) {
  Do([=] { PostMessageA(theApp.hwnd, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)); });
}
void GameDriver::FailNextPresent(long result) {
  Do([this, result] { presentResult_ = result; });
}
void GameDriver::AnswerNextBox(int answer) {
  Do([=] { pt::QueueMessageBoxAnswer(answer); });
}

std::vector<uint32_t> GameDriver::Frame(int* width, int* height) {
  std::vector<uint32_t> pixels;
  int w = 0;
  int h = 0;
  // Capturing locals by reference works because Do returns only after the task has run. Without a
  // device, as after the program's end, the picture is empty and its size 0 by 0.
  Do([&] {
    if (device_ == nullptr) return;
    w = static_cast<int>(theApp.presentParams.BackBufferWidth);
    h = static_cast<int>(theApp.presentParams.BackBufferHeight);
    pixels = ReadBackBuffer(static_cast<IDirect3DDevice8*>(device_), w, h);
  });
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return pixels;
}

bool GameDriver::SaveFrame(const fs::path& path) {
  int width = 0;
  int height = 0;
  const std::vector<uint32_t> pixels = Frame(&width, &height);
  if (pixels.empty()) return false;
  std::error_code ignored;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
  return test_images::WriteArgbPng(path.string(), width, height, pixels.data(), width * 4);
}

std::vector<float> GameDriver::TakeAudio() {
  std::lock_guard guard(lock_);
  std::vector<float> taken;
  // The swap empties audio_, so each call returns only the sound mixed since the one before.
  taken.swap(audio_);
  return taken;
}
