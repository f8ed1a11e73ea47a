// The cost of an idle frame on the reference device, in-process with the virtual clock: a new
// game waiting at its first message for a click (only the click icon moves) and the idle title.
// Each figure is the program thread's CPU time over 600 frames (10 s at 60 frames per second),
// given as the share of one core the program spends at 60 frames per second; beside it, in the
// same run, the same frames' wall time and the 16.7 ms a frame may take. The frames shown and
// left unchanged are counted, with the peak resident memory when the measure ends.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/testing/d3d.h"
#include "program_run.h"
#include "support/game_driver.h"

namespace {

using program_run::BuildFolder;
using program_run::NowSeconds;
using program_run::PeakResidentKb;
namespace pt = platform::testing;

constexpr int kFrames = 600;

double ThreadCpuSeconds() {
  timespec now = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

bool Interactive(int mode) {
  return theApp.screenMode == mode && theApp.screenPhase == ScreenPhase::Interact;
}

bool FirstMessageShown() {
  if (theApp.screenMode != ScreenMode::Game || theApp.gameLayers == nullptr) return false;
  const int id = theApp.gameLayers->FindLayerByName("MSG1Lay");
  return id >= 0 && theApp.save.messageId == 1 &&
         theApp.gameLayers->layers[static_cast<size_t>(id)]->IsFinished();
}

// Runs kFrames frames and fills the counters with their cost.
void MeasureIdle(GameDriver& d, benchmark::State& state, const std::string& prefix) {
  d.Step(30);  // whatever the screen still settles
  pt::TakeFrameCounts();
  double cpu0 = 0, cpu1 = 0;
  d.Do([&] { cpu0 = ThreadCpuSeconds(); });
  const double wall0 = NowSeconds();
  d.Step(kFrames);
  const double wall = NowSeconds() - wall0;
  d.Do([&] { cpu1 = ThreadCpuSeconds(); });
  const pt::FrameCounts counts = pt::TakeFrameCounts();
  const double cpu = cpu1 - cpu0;
  state.counters[prefix + "_core_pct_at_60fps"] = 100.0 * cpu / (kFrames / 60.0);
  state.counters[prefix + "_cpu_ms_per_frame"] = 1000.0 * cpu / kFrames;
  state.counters[prefix + "_wall_ms_per_frame"] = 1000.0 * wall / kFrames;
  state.counters[prefix + "_presented"] = static_cast<double>(counts.presented);
  state.counters[prefix + "_unchanged"] = static_cast<double>(counts.unchanged);
}

void BM_IdleMessageAndTitle(benchmark::State& state) {
  const std::string build = BuildFolder();
  for (auto _ : state) {
    GameDriver driver(GameDriver::Options{}, build + "/benchmarks", build);
    bool reached = false;
    driver.Run([&](GameDriver& d) {
      if (!d.StepUntil([] { return Interactive(ScreenMode::Logo); }, 200)) return;
      d.Click(400, 300);
      if (!d.StepUntil([] { return Interactive(ScreenMode::Attention); }, 200)) return;
      d.Click(400, 300);
      if (!d.StepUntil([] { return Interactive(ScreenMode::Title); }, 2000)) return;
      MeasureIdle(d, state, "title");
      d.Click(TitleScreen::kButtonX + 100, TitleScreen::kButtonTop[TitleButton::NewGame] + 16);
      if (!d.StepUntil(FirstMessageShown, 2000)) return;
      MeasureIdle(d, state, "message");
      reached = true;
    });
    if (!reached) state.SkipWithError("the first message was not reached");
    state.counters["ref_frame_ms"] = 1000.0 / 60.0;
    state.counters["VmHWM_kB"] = static_cast<double>(PeakResidentKb());
  }
}
BENCHMARK(BM_IdleMessageAndTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
