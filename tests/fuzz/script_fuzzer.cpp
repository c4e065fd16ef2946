// Compiles and runs its input in both forms, then saves and reloads whatever the script left in `kept`.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/engine_log.h"
#include "fuzz/cut_seeds.h"
#include "script/runtime/json.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

constexpr RunLimits kLimits = {.steps = 250'000, .bytes = 32 << 20};
constexpr int kFrames = 3;

Task<Value> WaitOneFrame() {
  co_await NextFrame();
  co_return true;
}

void RunInput(const std::string& text, Form form) {
  static const TemporaryFolder kWorkFolder;
  const LogCapture quiet;
  Scheduler scheduler;
  ScriptRunningMachine srm(CoreFeatures::FullFeatures);
  srm.SetWorkMode(kStoryWorkMode);
  srm.WorkPath = kWorkFolder.path();
  srm.Limits = kLimits;
  DefineAsyncFunction(srm.GlobalObject(), "wait",
                      [](ScriptContext&, const Value&, Arguments) { return WaitOneFrame(); });
  Task<Value> run;
  try {
    // Syntax errors are ignored, so that the evaluators meet the damaged trees that an import can bring.
    if (form == Form::Blocking) {
      srm.Run(text, "input.js", true);
    } else {
      run = srm.RunAsync(text, "input.js", true);
    }
    for (int frame = 0; frame < kFrames; ++frame) scheduler.Advance(1);
    if (run.Done()) run.Result();
    const std::string stored = ConvertToJSONString(srm.GetGlobalVariable("kept")).Utf8();
    const LogCapture reading;
    ReadStoredData(srm, stored);
    if (!reading.warnings.empty() || !reading.errors.empty()) std::abort();
  } catch (const QelScriptException& error) {
    error.GetFullErrorInfo();
  }
}

}  // namespace
}  // namespace quorvel::script

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  quorvel::fuzz::WarnOfCutSeeds(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  quorvel::script::RunInput(text, quorvel::script::Form::Blocking);
  quorvel::script::RunInput(text, quorvel::script::Form::Awaiting);
  return 0;
}
