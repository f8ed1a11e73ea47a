// Saving and loading a game on the save and load screens, through the whole program on the
// reference device with the virtual clock: the wall time from the click on a slot row to the game
// standing again (save) and to the resumed message typed out (load), for a resumed script whose
// message stands on line 10, 1,000 and 10,000. Reference, measured in the same run: as many
// frames of the resumed game standing still.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <time.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/game_application.h"
#include "game/save_block.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/testing/platform.h"
#include "program_run.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
using program_run::BuildFolder;
using program_run::NowSeconds;
namespace pt = platform::testing;

bool MessageTyped() {
  if (theApp.screenMode != ScreenMode::Game || theApp.gameLayers == nullptr ||
      theApp.save.resumeFlag != 0)
    return false;
  const int id = theApp.gameLayers->FindLayerByName("MSG1Lay");
  return id >= 0 && theApp.gameLayers->layers[static_cast<size_t>(id)]->IsFinished();
}

// A scenario script whose message is on line `line`, and a save that resumes it there.
void WriteResumable(const fs::path& folder, int line) {
  fs::create_directories(folder / "data/scp");
  fs::create_directories(folder / "save");
  std::ofstream script(folder / "data/scp/bench_resume.txt", std::ios::binary | std::ios::trunc);
  for (int i = 1; i < line; ++i) script << "// line\r\n";
  script << "#MsgDraw,1,\"MSG1Lay\"\"type\";\r\nResumed.\r\n}\r\n#InputWait;\r\n";
  SaveBlock save = {};
  save.savedLineCount = line;
  save.messageId = 1;
  std::strcpy(save.resumeScript, "data/scp/bench_resume.txt");
  std::strcpy(save.messageText, "Resumed.");
  std::ofstream(folder / "save/save01.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(&save), sizeof save);
}

int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

void BM_LoadAndSave(benchmark::State& state) {
  const std::string build = BuildFolder();
  const int line = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GameDriver driver(GameDriver::Options{}, build + "/benchmarks", build);
    WriteResumable(driver.ProgramFolder(), line);
    double loadSeconds = 0, saveSeconds = 0, idleSeconds = 0;
    int loadFrames = 0;
    driver.Run([&](GameDriver& d) {
      d.StepUntil([] { return theApp.screenMode == ScreenMode::Title &&
                              theApp.screenPhase == ScreenPhase::Interact; },
                  5000);
      d.Do([] {
        theApp.screenMode = ScreenMode::Load;
        theApp.screenPhase = ScreenPhase::Enter;
        theApp.saveLoadReturnMode = ScreenMode::Title;
        theApp.savePage = 1;
        pt::UseScriptedMessageBoxes(true);
      });
      d.Step(2 + SaveLoadFrame::kSettleFrames);
      for (int i = 0; i < 8; ++i) d.AnswerNextBox(IDOK);  // script reports, if any
      const int startFrame = d.FrameCount();
      double begin = NowSeconds();
      d.Click(400, RowY(0));
      d.StepUntil(MessageTyped, 2000);
      loadSeconds = NowSeconds() - begin;
      loadFrames = d.FrameCount() - startFrame;

      begin = NowSeconds();
      d.Step(loadFrames);
      idleSeconds = NowSeconds() - begin;

      d.Do([] {
        theApp.screenMode = ScreenMode::Save;
        theApp.screenPhase = ScreenPhase::Enter;
        theApp.saveLoadReturnMode = ScreenMode::Game;
      });
      d.Step(2 + SaveLoadFrame::kSettleFrames);
      begin = NowSeconds();
      d.Click(400, RowY(1));
      d.StepUntil([] { return theApp.screenMode == ScreenMode::Game; }, 10);
      saveSeconds = NowSeconds() - begin;
    });
    state.SetIterationTime(loadSeconds);
    state.counters["load_frames"] = loadFrames;
    state.counters["load_wall_ms"] = loadSeconds * 1000;
    state.counters["save_wall_ms"] = saveSeconds * 1000;
    state.counters["ref_idle_frames_wall_ms"] = idleSeconds * 1000;
  }
}
BENCHMARK(BM_LoadAndSave)->Arg(10)->Arg(1000)->Arg(10000)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
