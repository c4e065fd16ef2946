#pragma once

#include <memory>
#include <string>
#include <vector>

#include "script/runtime/machine.h"

namespace quorvel::script {

// Recorded only: nothing stops at one.
struct Breakpoint {
  std::string FilePath;
  int Line = 0;
  int Index = 0;
  int Length = 0;
  std::string TestCode;
};

// Gives a machine the global "debug", with `assert` and `total_created_objects`, also after each reset.
class ScriptDebugger {
 public:
  static constexpr const char* DEBUG_OBJECT_NAME = "debug";

  explicit ScriptDebugger(ScriptRunningMachine& srm);

  void AddBreakpoint(Breakpoint breakpoint) { breakpoints_.push_back(std::move(breakpoint)); }
  const std::vector<Breakpoint>& Breakpoints() const { return breakpoints_; }
  void RestoreDebugger() { srm_.SetGlobalVariable(DEBUG_OBJECT_NAME, debug_object_); }

 private:
  ScriptRunningMachine& srm_;
  Ref<ObjectValue> debug_object_ = MakeRef<ObjectValue>();
  std::vector<Breakpoint> breakpoints_;
};

}  // namespace quorvel::script
