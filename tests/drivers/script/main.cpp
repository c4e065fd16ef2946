// quorvel-script [--awaiting] [--steps N] FILE: runs a script as a story's script would run, without the game.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <limits>

#include "drivers/guarded_main.h"
#include "engine/base/engine_log.h"
#include "engine/base/resources.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

constexpr float kFrameSeconds = 1.0f / 30;
// Timers run on a virtual clock; one that repeats is given up after this long.
constexpr double kLongestTimerRun = 600;

class ConsoleListener : public IStandardOutputListener {
 public:
  void WriteLine(const std::string& line) override { std::cout << line << '\n'; }
  void Write(const Value& value) override { std::cout << ToText(value).Utf8(); }
};

// Gives whether every callback ended without an error.
bool RunTimers(ScriptRunningMachine& srm, Scheduler& scheduler) {
  const LogCapture log;
  while (!srm.Timers.Idle() && log.errors.empty() && scheduler.Now() < kLongestTimerRun)
    scheduler.Advance(kFrameSeconds);
  for (const std::string& warning : log.warnings) std::cerr << warning << '\n';
  for (const std::string& error : log.errors) std::cerr << error << '\n';
  return log.errors.empty();
}

bool RunFile(const Path& file, bool awaiting, std::uint64_t steps) {
  Scheduler scheduler;
  ScriptRunningMachine srm(CoreFeatures::FullFeatures);
  srm.SetWorkMode(kStoryWorkMode);
  srm.Limits.steps = steps == 0 ? std::numeric_limits<std::uint64_t>::max() : steps;
  srm.WorkPath = std::filesystem::absolute(file).parent_path();
  srm.AddStdOutputListener(std::make_shared<ConsoleListener>());
  try {
    const std::optional<std::string> core = ReadResource(kCoreScriptName), text = ReadFile(file);
    if (!core || !text) throw QelScriptException("File not found: " + (core ? file.string() : kCoreScriptName));
    srm.Run(*core, kCoreScriptName);
    // No function here waits, so the awaiting form has finished too when it returns.
    awaiting ? srm.RunAsync(*text, file.string()).Result() : srm.Run(*text, file.string());
  } catch (const QelScriptException& error) {
    const std::string text = error.GetFullErrorInfo();
    std::cerr << text << (text.ends_with('\n') ? "" : "\n");
    return false;
  }
  return RunTimers(srm, scheduler);
}

}  // namespace
}  // namespace quorvel::script

static int RunScript(int argc, char** argv) {
  CLI::App app("Runs a story script without the game. Its imports are read from the folder that it lies in.");
  std::string file;
  bool awaiting = false;
  std::uint64_t steps = quorvel::script::RunLimits().steps;
  app.add_flag("--awaiting", awaiting, "Run it as a hook runs, in the awaiting form");
  app.add_option("--steps", steps, "Steps that it may take without waiting, as in the game; 0: no limit")
      ->capture_default_str();
  app.add_option("FILE", file, "The script")->required();
  CLI11_PARSE(app, argc, argv);
  return quorvel::script::RunFile(file, awaiting, steps) ? 0 : 1;
}

int main(int argc, char** argv) {
  return quorvel::GuardedMain([&] { return RunScript(argc, argv); });
}
