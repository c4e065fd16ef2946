// Times each program in both forms, and under `node --jitless`, `duk` and `mujs` as yardsticks: the aim is to take
// less time than each of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

Path ProgramPath(const std::string& name) { return Path(SCRIPT_PROGRAMS) / (name + ".js"); }

void Interpreter(benchmark::State& state, const std::string& program, Form form) {
  const std::string text = ReadFile(ProgramPath(program)).value();
  for (auto _ : state) {
    ScriptRunningMachine srm;
    // Each program runs for longer than a story may between two waits.
    srm.Limits.steps = std::uint64_t{1} << 50;
    form == Form::Blocking ? srm.Run(text, program) : srm.RunAsync(text, program).Result();
  }
}

void Yardstick(benchmark::State& state, const std::string& program, const std::string& interpreter) {
  const std::string command = interpreter + " '" + ProgramPath(program).string() + "' >/dev/null 2>&1";
  const std::string failure = interpreter + " failed or is not installed";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError(failure.c_str());
  }
}

// Node starts in tens of milliseconds, so it times the program itself and prints the seconds it took.
constexpr const char* kTimedInNode =
    "const t = process.hrtime.bigint();"
    "require('vm').runInThisContext(require('fs').readFileSync(process.argv[1], 'utf8'));"
    "process.stdout.write(String(Number(process.hrtime.bigint() - t) / 1e9));";

void Node(benchmark::State& state, const std::string& program) {
  const std::string command =
      std::string("node --jitless -e \"") + kTimedInNode + "\" '" + ProgramPath(program).string() + "' 2>/dev/null";
  for (auto _ : state) {
    const std::unique_ptr<FILE, int (*)(FILE*)> node(popen(command.c_str(), "r"), pclose);
    double seconds = 0;
    if (!node || std::fscanf(node.get(), "%lf", &seconds) != 1) {
      return state.SkipWithError("node failed or is not installed");
    }
    state.SetIterationTime(seconds);
  }
}

// How long an endless loop holds the game before its budget stops it.
void EndlessLoop(benchmark::State& state, const std::string& source, Form form) {
  for (auto _ : state) {
    ScriptRunningMachine srm;
    try {
      form == Form::Blocking ? srm.Run(source, "loop.js") : srm.RunAsync(source, "loop.js").Result();
      return state.SkipWithError("the loop ended");
    } catch (const ScriptAbortedException&) {
    }
  }
}

void InRealTime(benchmark::internal::Benchmark* timing) {
  timing->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2);
}

// Each program's rows stand together, so that a change in the machine's load touches all of them alike.
const int registered = [] {
  for (const std::string program :
       {"concatenation", "records", "calls", "recursion", "closures", "sorting", "text", "methods"}) {
    benchmark::RegisterBenchmark(("Interpreter/" + program + "_blocking").c_str(), Interpreter, program, Form::Blocking)
        ->Apply(InRealTime);
    benchmark::RegisterBenchmark(("Interpreter/" + program + "_awaiting").c_str(), Interpreter, program, Form::Awaiting)
        ->Apply(InRealTime);
    for (const std::string interpreter : {"duk", "mujs"}) {
      benchmark::RegisterBenchmark(("Yardstick/" + program + "/" + interpreter).c_str(), Yardstick, program,
                                   interpreter)
          ->Apply(InRealTime);
    }
    benchmark::RegisterBenchmark(("Yardstick/" + program + "/node").c_str(), Node, program)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  for (const Form form : {Form::Blocking, Form::Awaiting}) {
    const std::string name = form == Form::Blocking ? "blocking" : "awaiting";
    benchmark::RegisterBenchmark(("EndlessLoop/" + name).c_str(), EndlessLoop,
                                 "var o = {n: 0}; function f() {} while (true) { o.n = o.n + 1; f(); }", form)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  return 0;
}();

}  // namespace
}  // namespace quorvel::script
