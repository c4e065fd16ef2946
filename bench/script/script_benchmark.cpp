// Times each program in both forms, and under `duk` as the yardstick: the aim is at most 3 times its time.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

Path ProgramPath(const char* name) { return Path(SCRIPT_PROGRAMS) / name; }

void Interpreter(benchmark::State& state, const char* program, Form form) {
  const std::string text = ReadFile(ProgramPath(program)).value();
  for (auto _ : state) {
    ScriptRunningMachine srm;
    form == Form::Blocking ? srm.Run(text, program) : srm.RunAsync(text, program).Result();
  }
}

void Yardstick(benchmark::State& state, const char* program) {
  const std::string command = "duk '" + ProgramPath(program).string() + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("duk is not installed");
  }
}

void InRealTime(benchmark::internal::Benchmark* timing) {
  timing->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
}

BENCHMARK_CAPTURE(Interpreter, recursion_blocking, "recursion.js", Form::Blocking)->Apply(InRealTime);
BENCHMARK_CAPTURE(Interpreter, recursion_awaiting, "recursion.js", Form::Awaiting)->Apply(InRealTime);
BENCHMARK_CAPTURE(Yardstick, recursion, "recursion.js")->Apply(InRealTime);
BENCHMARK_CAPTURE(Interpreter, records_blocking, "records.js", Form::Blocking)->Apply(InRealTime);
BENCHMARK_CAPTURE(Interpreter, records_awaiting, "records.js", Form::Awaiting)->Apply(InRealTime);
BENCHMARK_CAPTURE(Yardstick, records, "records.js")->Apply(InRealTime);

}  // namespace
}  // namespace quorvel::script
