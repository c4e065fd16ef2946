#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/files.h"
#include "script/frontend/parser.h"
#include "script/runtime/builtins.h"
#include "script/runtime/context.h"
#include "script/runtime/host_interop.h"
#include "script/runtime/run_limits.h"
#include "script/runtime/standard_io.h"
#include "script/runtime/timer_host.h"

namespace quorvel::script {

// Flags for the optional globals.
struct CoreFeatures {
  enum : int {
    None = 0,
    Alert = 1,
    Eval = 2,
    AsyncCalling = 4,
    Console = 8,
    JSON = 16,
    StandardFeatures = 31,
    ArrayExtension = 65536,
    FullFeatures = StandardFeatures | ArrayExtension,
  };
};

// Flags for what scripts may do with host objects.
enum MachineWorkMode : int {
  AllowDirectAccess = 1,
  AllowHostEventBind = 2,
  AllowImportTypeInScript = 4,
  IgnoreHostExceptions = 8,
  AutoImportRelationType = 16,
  AutoUppercaseWhenHostCalling = 32,
};
inline constexpr int kDefaultWorkMode = IgnoreHostExceptions | AutoImportRelationType | AutoUppercaseWhenHostCalling;
inline constexpr int kStoryWorkMode = kDefaultWorkMode | AllowHostEventBind;

// The packaged script that runs before any other.
inline constexpr const char* kCoreScriptName = "qel/scripts/core";

// Called for each syntax error, after which the text runs as far as it could be read. Without a handler the first
// syntax error is thrown as a `QelScriptCompilingException`.
using CompilingErrorHandler = std::function<void(const SyntaxError&)>;

// A base is destroyed last, so this frees the cycles that a machine's members leave behind.
struct FinalCollection {
  ~FinalCollection() { CollectGarbage(); }
};

// The interpreter: everything that a group of scripts shares. Whatever a script does, its entry points end with a value
// or a `QelScriptException`. Those named `...Async` let host functions make the script wait; dropping their task
// cancels the script. Destroying the machine ends a waiting script with an error when it would have gone on.
class ScriptRunningMachine : FinalCollection {
 public:
  explicit ScriptRunningMachine(int core_features = CoreFeatures::StandardFeatures);
  ScriptRunningMachine(const ScriptRunningMachine&) = delete;
  ~ScriptRunningMachine();

  // Drops the globals and the timers. Classes, listeners and settings stay.
  void Reset();
  // Until the next run, every node evaluates to null.
  void ForceStop() { SetForceStop(true); }
  bool IsForceStop() const { return is_force_stop_; }

  int Features() const { return core_features_; }
  int WorkMode() const { return work_mode_; }
  bool HasMode(MachineWorkMode flag) const { return work_mode_ & flag; }
  void SetWorkMode(int mode);

  // ---- Globals, contexts and classes ----
  ObjectValue& GlobalObject() const { return *global_; }
  const BuiltinConstructors& Builtins() const { return builtins_; }
  ScriptContext& DefaultContext() const { return *default_context_; }
  Ref<ScriptContext> CreateContext() { return MakeRef<ScriptContext>(*this); }
  Ref<ObjectValue> CreateNewObject() { return default_context_->CreateNewObject(); }

  // Gives a function its "prototype" if it has none.
  void SetGlobalVariable(const Name& name, Value value);
  Value GetGlobalVariable(const Name& name) const { return global_->GetOwnProperty(name); }
  bool RemoveGlobalVariable(const Name& name) { return global_->RemoveOwnProperty(name); }

  void RegisterClass(AbstractFunctionObject& constructor, Name name = {});
  bool HasClassRegistered(const Name& name) { return class_defines_.Find(name) != nullptr; }
  // The registered class, or else the global function, of that name.
  Ref<AbstractFunctionObject> GetClass(const Name& name);

  // ---- Running. The result is the last statement's value, unboxed. `Run` and `Load` use the default context. ----
  static CompiledScript Compile(std::string_view text, const std::string& file_name,
                                const CompilingErrorHandler& handler = {});
  // Ignored syntax errors are logged as warnings.
  Value Run(std::string_view text, const std::string& file_name, bool ignore_syntax_errors = false);
  Task<Value> RunAsync(std::string text, std::string file_name, bool ignore_syntax_errors = false);
  // Without a context, in a fresh one.
  Value RunCompiledScript(const CompiledScript& script, Ref<ScriptContext> context = {});
  Task<Value> RunCompiledScriptAsync(CompiledScript script, Ref<ScriptContext> context = {});
  // Runs any file that the host names, ignoring its syntax errors.
  Value Load(const Path& path);
  Task<Value> LoadAsync(Path path);
  // One expression, not unboxed.
  Value CalcExpression(std::string_view text, Ref<ScriptContext> context = {}, bool ignore_errors = false);
  Task<Value> CalcExpressionAsync(std::string text, Ref<ScriptContext> context = {}, bool ignore_errors = false);

  // ---- Calling. Those without a context make a fresh one. ----
  Value InvokeFunction(ScriptContext& context, Value owner, Value function, OptionalArguments args = {});
  Task<Value> InvokeFunctionAsync(Ref<ScriptContext> context, Value owner, Value function, OptionalArguments args = {});
  Value InvokeAbstractFunction(Value owner, Value function, OptionalArguments args = {});
  Task<Value> InvokeAbstractFunctionAsync(Value owner, Value function, OptionalArguments args = {});
  // Calls a global function; null if there is none of that name.
  Value InvokeFunctionIfExisted(const Name& name, OptionalArguments args = {});
  Task<Value> InvokeFunctionIfExistedAsync(Name name, OptionalArguments args = {});

  // ---- For the evaluators, inside a run ----
  Evaluation EvaluateExpression(std::string_view text, ScriptContext& context, bool ignore_errors, Form form);
  // Runs a regular file inside the work path, unless this machine has been asked for that path before.
  Evaluation ImportCodeFile(const std::string& relative_path, ScriptContext& importer, Form form);

  // Starts a new budget, which all the scripts that go on in one frame share.
  void ResumeAfterWait();

  // ---- Output ----
  void AddStdOutputListener(std::shared_ptr<IStandardOutputListener> listener) {
    OutputListeners.push_back(std::move(listener));
  }
  void StandardIOWrite(const Value& value);
  void StandardIOWriteLine(const std::string& line);

  // Expires with the machine.
  std::weak_ptr<const void> Life() const { return life_; }

  Path WorkPath;  // the folder that `import` reads from, and cannot leave
  RunLimits Limits;
  std::vector<std::shared_ptr<IStandardOutputListener>> OutputListeners;
  std::shared_ptr<IStandardInputProvider> StandardInputProvider = std::make_shared<IStandardInputProvider>();
  HostInterop Host{*this};
  QelTimerHost Timers{*this};

  std::vector<std::function<void(const Value& object, AbstractFunctionObject& constructor)>> NewObjectCreated;
  std::vector<std::function<void()>> Resetted, WorkModeChanged;

 private:
  using Start = std::function<Evaluation(ScriptContext& context)>;

  // The way in for the host: starts a budget, keeps the context alive and turns a host failure into a script error.
  Task<Value> Enter(Ref<ScriptContext> context, Start start);
  Task<Value> EnterScript(Ref<ScriptContext> context, std::function<CompiledScript()> compile, Form form);
  Task<Value> EvaluateScript(CompiledScript script, Ref<ScriptContext> context, Form form);
  void EnsurePrototype(AbstractFunctionObject& function);

  std::shared_ptr<const void> life_ = std::make_shared<char>();
  int core_features_;
  int work_mode_ = kDefaultWorkMode;
  // Every change goes through here, so that the budget knows of it.
  void SetForceStop(bool stop) {
    if (stop != is_force_stop_) Budget::NoteStopped(stop);
    is_force_stop_ = stop;
  }
  bool is_force_stop_ = false;
  std::int64_t last_resumed_frame_ = -1;
  Ref<ObjectValue> global_;
  BuiltinConstructors builtins_;
  Ref<ScriptContext> default_context_;
  MemberTable class_defines_;
  std::set<Path> imported_code_files_;
};

}  // namespace quorvel::script
