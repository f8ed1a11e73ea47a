// The state behind the Direct3D test controls.
#include <atomic>
#include <map>
#include <mutex>

#include "platform/d3d/hook_state.h"

namespace platform::d3d {
namespace {

// Holds what tests ask of the Direct3D devices and what the devices report back, for the whole
// process. The platform::testing functions write one HookState and the platform::d3d functions
// read it, under its lock; the frame counters are separate atomics. A forced loss, the draw
// records and the counts are handed over by taking them, so a second take finds nothing until more
// arrives.
struct Failure {
  HRESULT result = E_FAIL;
  int remaining = 0;  // negative: for ever
};

struct HookState {
  std::mutex lock;
  std::optional<testing::DeviceLossScript> pendingLoss;
  std::map<testing::D3dCall, Failure> failures;
  testing::HalMode halMode = testing::HalMode::Probe;
  bool recording = false;
  std::vector<testing::DrawRecord> records;
};

// Built on first use, which the language makes thread-safe. The reference comes back unlocked, so
// callers take state.lock before they touch a field.
HookState& State() {
  static HookState state;
  return state;
}

// Counted on every frame, so kept apart from the lock.
std::atomic<int64_t> presentedFrames{0};
std::atomic<int64_t> unchangedFrames{0};
std::atomic<int64_t> submittedCommands{0};
std::atomic<int64_t> partialFrames{0};
std::atomic<int64_t> partialPixels{0};

}  // namespace

std::optional<testing::DeviceLossScript> TakeForcedLoss() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  std::optional<testing::DeviceLossScript> loss;
  loss.swap(state.pendingLoss);
  return loss;
}

// With remaining at 2, the first call leaves 1, the second reaches 0 and erases the entry, and the
// third gets S_OK. A negative count is not decremented, so it lasts until it is replaced or
// cleared.
HRESULT InjectedFailure(testing::D3dCall call) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  auto found = state.failures.find(call);
  if (found == state.failures.end()) return S_OK;
  // Copied out first, because the erase below invalidates the iterator.
  HRESULT result = found->second.result;
  if (found->second.remaining > 0 && --found->second.remaining == 0) state.failures.erase(found);
  return result;
}

testing::HalMode CurrentHalMode() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  return state.halMode;
}

bool RecordingDraws() {
  auto& state = State();
  std::lock_guard guard(state.lock);
  return state.recording;
}

// Checks recording again under the lock, since it may have been switched off after a caller asked
// RecordingDraws.
void AddDrawRecord(testing::DrawRecord record) {
  auto& state = State();
  std::lock_guard guard(state.lock);
  if (state.recording) state.records.push_back(std::move(record));
}

void CountPresent(bool shown) { ++(shown ? presentedFrames : unchangedFrames); }

void CountSubmitted(int commands) { submittedCommands += commands; }

void CountPartial(int64_t pixels) {
  ++partialFrames;
  partialPixels += pixels;
}

}  // namespace platform::d3d

namespace platform::testing {

void ForceDeviceLoss(DeviceLossScript script) {
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  state.pendingLoss = std::move(script);
}

void FailD3dCall(D3dCall call, HRESULT result, int times) {
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  if (times == 0) {
    state.failures.erase(call);
    return;
  }
  state.failures[call] = {result, times};
}

void SetHalMode(HalMode mode) {
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  state.halMode = mode;
}

// Switching off drops the records not yet taken, so take them first.
void RecordDraws(bool on) {
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  state.recording = on;
  if (!on) state.records.clear();
}

std::vector<DrawRecord> TakeDrawRecords() {
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  std::vector<DrawRecord> records;
  records.swap(state.records);
  return records;
}

// Each exchange is atomic by itself, but the five are not one snapshot: a frame counted meanwhile
// may be split between this take and the next.
FrameCounts TakeFrameCounts() {
  FrameCounts counts;
  counts.presented = d3d::presentedFrames.exchange(0);
  counts.unchanged = d3d::unchangedFrames.exchange(0);
  counts.submitted = d3d::submittedCommands.exchange(0);
  counts.partial = d3d::partialFrames.exchange(0);
  counts.partialPixels = d3d::partialPixels.exchange(0);
  return counts;
}

void ResetD3dTestHooks() {
  TakeFrameCounts();
  auto& state = d3d::State();
  std::lock_guard guard(state.lock);
  state.pendingLoss.reset();
  state.failures.clear();
  state.halMode = HalMode::Probe;
  state.recording = false;
  state.records.clear();
  // Takes hookLock while state.lock is held, so code that holds hookLock must not wait for
  // state.lock.
  SetPresentHook({});
}

}  // namespace platform::testing
