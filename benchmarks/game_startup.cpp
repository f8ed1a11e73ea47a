// The whole program from its start to the title turning interactive, run in-process on the
// reference device with the virtual clock (so the wall time is the work of the frames, not the
// 16 ms pacing): frames, virtual time and wall time, with the peak resident memory on the title.
// Reference, measured in the same run: as many frames again on the interactive title.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "program_run.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
using program_run::BuildFolder;
using program_run::NowSeconds;
using program_run::PeakResidentKb;

void BM_StartToInteractiveTitle(benchmark::State& state) {
  const std::string build = BuildFolder();
  for (auto _ : state) {
    GameDriver driver(GameDriver::Options{}, build + "/benchmarks", build);
    int frames = 0;
    double startSeconds = 0;
    double idleSeconds = 0;
    const double begin = NowSeconds();
    driver.Run([&](GameDriver& d) {
      d.StepUntil(
          [] {
            return theApp.screenMode == ScreenMode::Title &&
                   theApp.screenPhase == ScreenPhase::Interact;
          },
          5000);
      frames = d.FrameCount();
      const double atTitle = NowSeconds();
      startSeconds = atTitle - begin;
      d.Step(frames);
      idleSeconds = NowSeconds() - atTitle;
    });
    state.SetIterationTime(startSeconds);
    state.counters["frames"] = frames;
    state.counters["virtual_s"] = frames * 0.016001;
    state.counters["start_wall_ms"] = startSeconds * 1000;
    state.counters["ref_title_frames_wall_ms"] = idleSeconds * 1000;
    state.counters["VmHWM_kB"] = static_cast<double>(PeakResidentKb());
  }
}
BENCHMARK(BM_StartToInteractiveTitle)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
