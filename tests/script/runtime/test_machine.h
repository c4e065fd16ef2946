#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/engine_log.h"
#include "script/runtime/conversions.h"
#include "script/runtime/machine.h"

namespace quorvel::script {

// A machine in the story's mode. `out(...)` notes its arguments, and `wait(x)` gives x back in the next frame.
class TestMachine : public ScriptRunningMachine {
 public:
  TestMachine() : ScriptRunningMachine(CoreFeatures::FullFeatures) {
    SetWorkMode(kStoryWorkMode);
    DefineFunction(GlobalObject(), "out", [this](ScriptContext&, const Value&, Arguments args) {
      for (const Value& value : args) Note(ConvertToString(value).Utf8());
      return Value();
    });
    DefineAsyncFunction(GlobalObject(), "wait", [](ScriptContext&, const Value&, Arguments args) {
      return Echo(args.empty() ? Value() : args[0]);
    });
  }

  // What the script noted, then "!" and the message of the error that ended it, if one did.
  std::string Play(const std::string& source, Form form = Form::Blocking) {
    try {
      if (form == Form::Blocking) {
        Run(source, "test.js");
      } else {
        Task<Value> run = RunAsync(source, "test.js");
        while (!run.Done()) Scheduler::Current().Advance(0.1f);
        run.Result();
      }
    } catch (const QelScriptException& error) {
      Note("!" + std::string(error.what()));
    }
    return TakeNotes();
  }

  // Runs a compiled script in `form` to its end; an error that ends it is thrown.
  void RunIn(const CompiledScript& script, Form form) {
    if (form == Form::Blocking) {
      RunCompiledScript(script);
      return;
    }
    Task<Value> run = RunCompiledScriptAsync(script);
    while (!run.Done()) Scheduler::Current().Advance(0.1f);
    run.Result();
  }

  std::string TakeNotes() { return std::exchange(notes_, {}); }

 private:
  static Task<Value> Echo(Value value) {
    co_await NextFrame();
    co_return value;
  }
  void Note(const std::string& text) { notes_ += (notes_.empty() ? "" : " ") + text; }

  std::string notes_;
};

// "0 1 ... n-1 ", what a loop that notes its rounds has noted after `n` of them.
inline std::string CountedTo(int n) {
  std::string counted;
  for (int i = 0; i < n; ++i) counted += std::to_string(i) + " ";
  return counted;
}

struct ScriptCase {
  std::string source;
  std::string expected;
  std::optional<std::string> expected_when_awaiting = {};
};

// Runs each script on a fresh machine, in both forms.
inline void ExpectOutputs(std::initializer_list<ScriptCase> cases, RunLimits limits = {}) {
  Scheduler scheduler;
  for (const ScriptCase& script : cases) {
    for (const Form form : {Form::Blocking, Form::Awaiting}) {
      TestMachine machine;
      machine.Limits = limits;
      const bool differs = form == Form::Awaiting && script.expected_when_awaiting;
      EXPECT_EQ(machine.Play(script.source, form), differs ? *script.expected_when_awaiting : script.expected)
          << (form == Form::Blocking ? "blocking: " : "awaiting: ") << script.source;
    }
  }
}

}  // namespace quorvel::script
