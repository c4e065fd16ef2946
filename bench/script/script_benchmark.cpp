// Times each program in both forms, and under `node --jitless`, `duk` and `mujs` as yardsticks: the aim is to take
// less time than each of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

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

// The awaiting form's time over the blocking form's, from runs that alternate between them, the form that goes first
// changing each time: the load of this machine moves a program's time by tens of percent from one stretch of seconds
// to the next, and two rows measured apart meet it at different moments, where runs side by side meet it alike.
void Paired(benchmark::State& state, const std::string& program) {
  using Clock = std::chrono::steady_clock;
  const std::string text = ReadFile(ProgramPath(program)).value();
  const auto timed = [&](Form form) {
    const Clock::time_point began = Clock::now();
    {
      ScriptRunningMachine srm;
      srm.Limits.steps = std::uint64_t{1} << 50;
      form == Form::Blocking ? srm.Run(text, program) : srm.RunAsync(text, program).Result();
    }
    return std::chrono::duration<double>(Clock::now() - began).count();
  };
  double blocking = 0;
  double awaiting = 0;
  bool awaitingFirst = false;
  for (auto _ : state) {
    if (awaitingFirst) awaiting += timed(Form::Awaiting);
    blocking += timed(Form::Blocking);
    if (!awaitingFirst) awaiting += timed(Form::Awaiting);
    awaitingFirst = !awaitingFirst;
  }
  state.counters["awaiting_over_blocking"] = awaiting / blocking;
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

// Endless scripts of the kinds whose steps cost the most: plain work, errors thrown through every call, allocation
// that keeps everything alive, and names made up without end.
struct Endless {
  const char* name;
  const char* body;
};
constexpr Endless kEndless[] = {
    {"counting", "var o = {n: 0}; function f() {} while (true) { o.n = o.n + 1; f(); }"},
    {"throwing", "function f() { try { f(); } catch (e) { f(); } } f();"},
    {"allocating", "var o = {}; while (true) { o = {next: o, pad: [1, 2, 3], t: \"abc\"}; }"},
    {"naming", "var k = {}; var i = 0; while (true) { k[\"n\" + i] = i; i++; }"},
};
enum class Way { Blocking, Awaiting, Hook };

// How long an endless script holds the game before its budget stops it, run as a text in either form or as a hook.
// "steps" is what it was charged, the same in every run; "teardown_ms" the time that its machine then takes to free
// what the script made, which the game spends when it leaves the story.
void EndlessScript(benchmark::State& state, const std::string& body, Way way) {
  using Clock = std::chrono::steady_clock;
  const std::string source = way == Way::Hook ? "function OnL1Month() { " + body + " }" : body;
  double teardown = 0;
  for (auto _ : state) {
    auto srm = std::make_unique<ScriptRunningMachine>();
    if (way == Way::Hook) srm->Run(source, "loop.js");
    const std::uint64_t start = Meter::steps;
    const Clock::time_point began = Clock::now();
    try {
      if (way == Way::Blocking) srm->Run(source, "loop.js");
      if (way == Way::Awaiting) srm->RunAsync(source, "loop.js").Result();
      if (way == Way::Hook) srm->InvokeFunctionIfExistedAsync("OnL1Month").Result();
      return state.SkipWithError("the script ended");
    } catch (const ScriptAbortedException&) {
    } catch (const QelScriptException& error) {
      return state.SkipWithError(error.what());
    }
    const Clock::time_point stopped = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stopped - began).count());
    state.counters["steps"] = static_cast<double>(Meter::steps - start);
    srm.reset();
    teardown = std::max(teardown, std::chrono::duration<double, std::milli>(Clock::now() - stopped).count());
  }
  state.counters["teardown_ms"] = teardown;
}

// A program's rows are measured in repetitions, which `bench/run-all` interleaves at random with every other row's, so
// that a change in the machine's load touches ours and the yardsticks' alike; it compares their medians.
void Repeated(benchmark::internal::Benchmark* timing) {
  timing->Unit(benchmark::kMillisecond)->MinTime(0.4)->Repetitions(5)->ReportAggregatesOnly(true);
}
void InRealTime(benchmark::internal::Benchmark* timing) { Repeated(timing->UseRealTime()); }

const int registered = [] {
  for (const std::string program :
       {"concatenation", "records", "calls", "recursion", "closures", "sorting", "text", "methods"}) {
    benchmark::RegisterBenchmark(("Interpreter/" + program + "_blocking").c_str(), Interpreter, program, Form::Blocking)
        ->Apply(InRealTime);
    benchmark::RegisterBenchmark(("Interpreter/" + program + "_awaiting").c_str(), Interpreter, program, Form::Awaiting)
        ->Apply(InRealTime);
    benchmark::RegisterBenchmark(("Paired/" + program).c_str(), Paired, program)->Apply(InRealTime);
    for (const std::string interpreter : {"duk", "mujs"}) {
      benchmark::RegisterBenchmark(("Yardstick/" + program + "/" + interpreter).c_str(), Yardstick, program,
                                   interpreter)
          ->Apply(InRealTime);
    }
    benchmark::RegisterBenchmark(("Yardstick/" + program + "/node").c_str(), Node, program)
        ->UseManualTime()
        ->Apply(Repeated);
  }
  for (const Endless& script : kEndless) {
    for (const auto& [way, name] :
         {std::pair{Way::Blocking, "blocking"}, {Way::Awaiting, "awaiting"}, {Way::Hook, "hook"}}) {
      benchmark::RegisterBenchmark(("EndlessLoop/" + std::string(script.name) + "_" + name).c_str(), EndlessScript,
                                   script.body, way)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
  }
  return 0;
}();

}  // namespace
}  // namespace quorvel::script
