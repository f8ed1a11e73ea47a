// The demo played through in-process on the reference device with the virtual clock, screen
// change by screen change: for each, its frames' main-thread wall time (the work of the frame;
// the virtual clock takes the 16 ms pacing away), the longest frame and where its time went (a
// sampling profiler on the main thread), beside the run's median frame and the 16.7 ms budget.
// Then the CPU of a message waiting for a click over 600 frames (10 s at 60 frames a second),
// whole process and main thread, as a share of one core at 60 frames a second, and the peak
// resident memory of the whole run.
// Usage: bench_screen_changes (from any folder; the data is the build folder's). With
// SCREEN_CHANGES_PATHS=<n> it also prints the n most frequent call paths of each longest frame.
#include <SDL_scancode.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "game/screens/title_screen.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "program_run.h"
#include "stack_sampler.h"
#include "support/game_driver.h"

namespace {

namespace ss = stack_sampler;
using program_run::PeakResidentKb;

struct Frame {
  double from;
  double to;
};

struct Change {
  std::string name;
  std::vector<Frame> frames;
  bool reached = false;
};

double LoadAverage() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

double ProcessCpuSeconds() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

double ThreadCpuSeconds(clockid_t clock) {
  timespec now = {};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

bool At(int mode, int phase) {
  return theApp.screenMode == mode && theApp.screenPhase == phase;
}

bool MessageShown(int n) {
  if (theApp.screenMode != ScreenMode::Game || theApp.save.messageId != n ||
      theApp.gameLayers == nullptr)
    return false;
  for (Layer* layer : theApp.gameLayers->layers) {
    if (std::string(layer->name) == "MSG1Lay") return layer->IsFinished();
  }
  return false;
}

// Runs the program a frame at a time, timing each frame, into the change being played.
class Journey {
 public:
  explicit Journey(GameDriver& d) : d_(d) {}

  std::vector<Change>& Changes() { return changes_; }

  void Begin(const std::string& name) { changes_.push_back({name, {}, false}); }

  // One frame, timed from the scenario's side (the program runs while the scenario waits).
  bool Step() {
    const double from = ss::Now();
    const bool ran = d_.Step(1);
    changes_.back().frames.push_back({from, ss::Now()});
    return ran;
  }

  // Frames until `done` holds after one (read on the program's thread), then `settle` more.
  bool Until(const std::function<bool()>& done, int limit, int settle = 0) {
    for (int i = 0; i < limit; ++i) {
      if (!Step()) return false;
      bool held = false;
      d_.Do([&] { held = done(); });
      if (held) {
        for (int k = 0; k < settle; ++k) Step();
        changes_.back().reached = true;
        return true;
      }
    }
    return false;
  }

  bool UntilInteractive(int mode, int limit = 400, int settle = 0) {
    return Until([mode] { return At(mode, ScreenPhase::Interact); }, limit, settle);
  }

  void Key(int scancode) {
    d_.Key(scancode, true);
    Step();
    d_.Key(scancode, false);
  }

 private:
  GameDriver& d_;
  std::vector<Change> changes_;
};

int TitleButtonY(int button) { return TitleScreen::kButtonTop[button] + 16; }
constexpr int kTitleButtonX = TitleScreen::kButtonX + 100;
int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

void Play(GameDriver& d, Journey& j, double bootFrom, double* idleProcess, double* idleMain,
          int* idleFrames) {
  j.Begin("boot -> logo");
  j.Changes().back().frames.push_back({bootFrom, ss::Now()});  // frame 1, before the first turn
  if (!j.UntilInteractive(ScreenMode::Logo, 20)) return;

  j.Begin("logo -> attention");
  d.Click(400, 300);
  if (!j.UntilInteractive(ScreenMode::Attention, 200)) return;

  j.Begin("attention -> title (fade-in, music)");
  d.Click(400, 300);
  if (!j.UntilInteractive(ScreenMode::Title, 400, 30)) return;

  j.Begin("title -> new game");
  d.Click(kTitleButtonX, TitleButtonY(TitleButton::NewGame));
  if (!j.UntilInteractive(ScreenMode::Game, 400)) return;

  j.Begin("new game -> first message");
  if (!j.Until([] { return MessageShown(1); }, 600, 20)) return;

  // The idle message: only the click icon moves.
  double mainCpu0 = 0, mainCpu1 = 0;
  d.Do([&] {
    clockid_t clock;
    pthread_getcpuclockid(pthread_self(), &clock);
    mainCpu0 = ThreadCpuSeconds(clock);
  });
  const double process0 = ProcessCpuSeconds();
  *idleFrames = 600;
  d.Step(*idleFrames);
  const double process1 = ProcessCpuSeconds();
  d.Do([&] {
    clockid_t clock;
    pthread_getcpuclockid(pthread_self(), &clock);
    mainCpu1 = ThreadCpuSeconds(clock);
  });
  *idleProcess = process1 - process0;
  *idleMain = mainCpu1 - mainCpu0;

  j.Begin("first message -> save screen");
  j.Key(SDL_SCANCODE_S);
  if (!j.UntilInteractive(ScreenMode::Save, 100, SaveLoadFrame::kSettleFrames)) return;

  j.Begin("save into slot 5 -> game");
  d.Click(400, RowY(4));
  if (!j.UntilInteractive(ScreenMode::Game, 100, 10)) return;

  j.Begin("game -> load screen");
  j.Key(SDL_SCANCODE_L);
  if (!j.UntilInteractive(ScreenMode::LoadFromGame, 100, SaveLoadFrame::kSettleFrames)) return;

  j.Begin("load slot 5 -> game");
  d.Click(400, RowY(4));
  if (!j.Until([] { return MessageShown(1); }, 600, 10)) return;

  j.Begin("game -> settings");
  j.Key(SDL_SCANCODE_C);
  if (!j.UntilInteractive(ScreenMode::Config, 100, 10)) return;

  j.Begin("settings -> game");
  d.Click(400, 300, 3);
  if (!j.UntilInteractive(ScreenMode::Game, 100, 10)) return;

  j.Begin("game -> backlog");
  j.Key(SDL_SCANCODE_B);
  if (!j.UntilInteractive(ScreenMode::Backlog, 100, 10)) return;

  j.Begin("backlog -> game");
  d.Click(400, 300, 3);
  if (!j.UntilInteractive(ScreenMode::Game, 100, 10)) return;

  j.Begin("game -> save screen -> title");
  j.Key(SDL_SCANCODE_S);
  if (!j.UntilInteractive(ScreenMode::Save, 100, SaveLoadFrame::kSettleFrames)) return;
  d.Click(300, 570);  // to the title: the question's default answer
  if (!j.UntilInteractive(ScreenMode::Title, 600, 30)) return;

  struct Room {
    const char* name;
    int button;
    int mode;
  };
  const Room rooms[] = {
      {"CG gallery", TitleButton::Cg, ScreenMode::CgGallery},
      {"scene gallery", TitleButton::Scene, ScreenMode::SceneGallery},
      {"music room", TitleButton::Bgm, ScreenMode::MusicRoom},
      {"extras", TitleButton::Omake, ScreenMode::Extras},
  };
  for (const Room& room : rooms) {
    j.Begin(std::string("title -> ") + room.name);
    d.Click(kTitleButtonX, TitleButtonY(room.button));
    if (!j.UntilInteractive(room.mode, 200, 10)) return;
    j.Begin(std::string(room.name) + " -> title");
    d.Click(400, 300, 3);
    if (!j.UntilInteractive(ScreenMode::Title, 600, 30)) return;
  }

  // The box's default answer ends the program.
  j.Begin("title -> exit question");
  d.Click(kTitleButtonX, TitleButtonY(TitleButton::End));
  j.Until([] { return false; }, 200);
  j.Changes().back().reached = !d.Running();
}

}  // namespace

int main() {
  const std::string build = program_run::BuildFolder();
  std::printf("Screen changes on the reference device (virtual clock), load average %.2f\n",
              LoadAverage());
  ss::Sampler sampler;
  std::vector<Change> changes;
  double idleProcess = 0, idleMain = 0;
  int idleFrames = 0;
  {
    GameDriver driver(GameDriver::Options{}, build + "/benchmarks", build);
    Journey journey(driver);
    sampler.Start();
    const double bootFrom = ss::Now();
    driver.Run([&](GameDriver& d) {
      Play(d, journey, bootFrom, &idleProcess, &idleMain, &idleFrames);
    });
    sampler.Stop();
    changes = journey.Changes();
  }
  const std::vector<ss::Sample> samples = sampler.Samples();
  ss::Symbolizer symbols;

  std::vector<double> all;
  for (const Change& c : changes)
    for (const Frame& f : c.frames) all.push_back(f.to - f.from);
  std::sort(all.begin(), all.end());
  const double median = all.empty() ? 0 : all[all.size() / 2] * 1000;

  std::printf("reference: the 16.7 ms frame; this run's median frame %.2f ms over %zu frames\n",
              median, all.size());
  std::printf("%-40s %6s %9s  %s\n", "screen change", "frames", "longest", "where the longest went");
  for (const Change& c : changes) {
    const Frame* longest = nullptr;
    for (const Frame& f : c.frames)
      if (longest == nullptr || f.to - f.from > longest->to - longest->from) longest = &f;
    if (longest == nullptr) continue;
    const double ms = (longest->to - longest->from) * 1000;
    std::printf("%-40s %6zu %6.1f ms%s  %s\n", c.name.c_str(), c.frames.size(), ms,
                c.reached ? "" : "!", ss::Describe(ss::TimeByKind(samples, longest->from,
                                                                  longest->to, symbols))
                                          .c_str());
    if (const char* paths = std::getenv("SCREEN_CHANGES_PATHS")) {
      for (const auto& [n, path] : ss::TopPaths(samples, longest->from, longest->to, 6,
                                                static_cast<size_t>(std::atoi(paths)), symbols))
        std::printf("    %3d ms  %s\n", n, path.c_str());
    }
  }
  if (std::any_of(changes.begin(), changes.end(), [](const Change& c) { return !c.reached; }))
    std::printf("(! : the change did not complete)\n");
  const double budget = idleFrames / 60.0;
  std::printf("idle message over %d frames (%.0f s at 60 frames a second), load average %.2f: "
              "%.1f%% of one core (main thread %.1f%%)\n",
              idleFrames, budget, LoadAverage(), 100 * idleProcess / budget,
              100 * idleMain / budget);
  std::printf("VmHWM %ld kB\n", PeakResidentKb());
  return 0;
}
