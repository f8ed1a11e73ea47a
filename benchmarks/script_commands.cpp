// The interpreter's speed: lines per millisecond of the command loop over a 100,000-line script
// of mixed commands, the resume of a saved game that skips 50,000 lines, and EvaluateExpression
// on typical parameters. Each figure has a reference measured in the same run: reading the same
// lines with DataFile::ReadLine alone, and strtod on the same number.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "game/config_block.h"
#include "game/game_application.h"
#include "game/system_motions.h"
#include "graphics/motion_library.h"
#include "script/script_object.h"
#include "script/variable_table.h"

namespace {

constexpr int kLines = 100000;

// Ten lines of the mix, repeated: definitions and assignments with expressions, a string with
// variables, IF / ELSE / ENDIF, a label jump, flags, a comment, a blank line and a label; every
// block ends with a yielding WaitTime 0, as the scripts hold between messages.
std::string MixedScript(int lines) {
  std::string text =
      "#VarNum\"n\",1;\r\n#VarNum\"m\",2;\r\n#VarStr\"s\"\"name\";\r\n";
  int written = 3;
  int block = 0;
  while (written + 10 <= lines) {
    const std::string label = "l" + std::to_string(block++);
    text += "#VarSet\"n\",([n]+3)*2%97-1;\r\n";
    text += "#VarSet\"s\"\"No.[n]\";\r\n";
    text += "#IF,[n];\">=\",[m]*3;\r\n";
    text += "#VarSet\"m\",[m]+1;\r\n";
    text += "#ELSE;\r\n";
    text += "#ENDIF;\r\n";
    text += "#LabelJump\"" + label + "\";\r\n";
    text += "// skipped by the jump\r\n";
    text += "@" + label + ";\r\n";
    text += (block % 10 == 0) ? "#WaitTime,0;\r\n" : "#CGFlag,3,[n]%30;\r\n";
    written += 10;
  }
  while (written + 1 < lines) {
    text += "\r\n";
    ++written;
  }
  return text + "#ExitScp;\r\n";
}

struct Interpreter {
  std::string text;
  std::string path;
  MotionLibrary motions;
  VariableTable* variables = new VariableTable();

  // Every run of the script starts with no variables.
  void ClearVariables() {
    delete variables;
    variables = new VariableTable();
  }

  explicit Interpreter(std::string script) : text(std::move(script)) {
    DataFile::RegisterMemoryBlock(text.data(), static_cast<int>(text.size()));
    path = DataFile::MemoryBlockName(text.data(), static_cast<int>(text.size()));
    AddSystemMotions(motions);
    theApp.ResetRuntime();
    theApp.save = SaveBlock{};
    theApp.config = ConfigBlock{};
    FillConfigDefaults(theApp.config);
  }
  ~Interpreter() {
    DataFile::UnregisterMemoryBlock(text.data());
    delete variables;
  }
  ScriptObject* NewScript() {
    ScriptObject* script = new ScriptObject(nullptr, "bench", path.c_str(), ScriptEndAction::Keep,
                                            nullptr, 0, nullptr, nullptr, variables, &motions);
    script->state = ScriptState::Running;
    return script;
  }
};

void ReadAllLines(DataFile& file, int count) {
  char line[256];
  file.Rewind();
  for (int i = 0; i < count && file.ReadLine(line, sizeof line) == 0; ++i) {
    benchmark::DoNotOptimize(line[0]);
  }
}

void BM_ReadLinesReference(benchmark::State& state) {
  Interpreter bench(MixedScript(kLines));
  DataFile file;
  file.Load(bench.path.c_str());
  for (auto _ : state) ReadAllLines(file, kLines);
  // Printed per second: lines per millisecond are that figure divided by 1,000.
  state.counters["lines"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadLinesReference)->Unit(benchmark::kMillisecond);

void BM_CommandLoop(benchmark::State& state) {
  Interpreter bench(MixedScript(kLines));
  for (auto _ : state) {
    state.PauseTiming();
    bench.ClearVariables();
    state.ResumeTiming();
    ScriptObject* script = bench.NewScript();
    while (script->endState == 0 && script->RunCommands() == 0) {
    }
    benchmark::DoNotOptimize(script->linesRead);
    DeleteScriptObject(script);
  }
  // Printed per second: lines per millisecond are that figure divided by 1,000.
  state.counters["lines"] = benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CommandLoop)->Unit(benchmark::kMillisecond);

void BM_ResumeReference(benchmark::State& state) {
  Interpreter bench(MixedScript(kLines));
  DataFile file;
  file.Load(bench.path.c_str());
  for (auto _ : state) ReadAllLines(file, kLines / 2);
  state.counters["lines"] =
      benchmark::Counter(kLines / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ResumeReference)->Unit(benchmark::kMillisecond);

void BM_ResumeSkipping50000Lines(benchmark::State& state) {
  Interpreter bench(MixedScript(kLines / 2));
  for (auto _ : state) {
    ScriptObject* script = bench.NewScript();
    theApp.save.resumeFlag = 1;
    theApp.save.savedLineCount = kLines / 2 - 1;  // the ExitScp line runs
    script->RunCommands();
    benchmark::DoNotOptimize(script->endState);
    DeleteScriptObject(script);
  }
  state.counters["lines"] =
      benchmark::Counter(kLines / 2, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ResumeSkipping50000Lines)->Unit(benchmark::kMillisecond);

const char* const kExpressions[] = {",5;", ",800,", ",(2+3)*4;", ",[n]*2+1;", ",0.5;"};

void BM_StrtodReference(benchmark::State& state) {
  for (auto _ : state) {
    for (const char* text : kExpressions) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtod(text + 1, &end));
    }
  }
  state.counters["calls"] = benchmark::Counter(
      static_cast<double>(std::size(kExpressions)) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StrtodReference);

void BM_EvaluateExpression(benchmark::State& state) {
  Interpreter bench("");
  bench.variables->numbers.push_back(new NumericVariable{"n", 4.0});
  ScriptObject* script = bench.NewScript();
  for (auto _ : state) {
    for (const char* text : kExpressions) {
      double value = 0.0;
      const char* cursor = text;
      benchmark::DoNotOptimize(script->EvaluateExpression(&value, cursor, ','));
      benchmark::DoNotOptimize(value);
    }
  }
  state.counters["calls"] = benchmark::Counter(
      static_cast<double>(std::size(kExpressions)) * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  DeleteScriptObject(script);
}
BENCHMARK(BM_EvaluateExpression);

}  // namespace

BENCHMARK_MAIN();
