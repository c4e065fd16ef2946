/*
 * Runs script text, files, compiled scripts, single expressions and function calls for a host.
 * Each kind of run is wrapped in a start function and handed to `Enter`, which opens a budget and
 * passes on to `AsScriptRun`, where host failures become script errors. Text is compiled inside
 * that start function, so its errors take the same way out. The runs share the global object, the
 * stop flag and the set of imported paths. `Reset` builds the globals, builtins and default
 * context anew and also serves the constructor.
 */
#include "script/runtime/machine.h"

#include "engine/base/engine_log.h"
#include "script/runtime/conversions.h"

namespace quorvel::script {
namespace {

namespace fs = std::filesystem;

constexpr int kStepsPerWrite = 2000;
constexpr int kStepsPerImport = 2000;
constexpr std::size_t kLongestPath = 4096;

QelScriptCompilingException CompilingException(const SyntaxError& error) {
  auto object = MakeRef<ErrorObject>(Text(error.Message));
  object->Line = error.Line;
  object->CharIndex = error.CharIndex;
  return QelScriptCompilingException(object);
}

void Warn(const std::string& file_name, const std::string& text) {
  Meter::Charge(kStepsPerWrite);
  LogWarning(file_name + ": " + text);
}

// The handler decides how far a faulty text gets. Without one the parser is told to stop at the
// first error, which is thrown; with one, each error is passed on and the script is still
// returned. A fatal error throws either way, before any parser warning is logged.
CompiledScript CompileWith(std::string_view text, ParseOptions options, const CompilingErrorHandler& handler) {
  options.stop_at_first_error = !handler;
  CompiledScript script = Parse(text, options);
  for (const SyntaxError& error : script.CompilingErrors) {
    if (!handler) throw CompilingException(error);
    handler(error);
  }
  if (script.FatalError) throw CompilingException(*script.FatalError);
  for (const std::string& warning : script.Warnings)
    Warn(options.filename.empty() ? "script" : options.filename, warning);
  return script;
}

CompiledScript CompileText(std::string_view text, const std::string& file_name, bool ignore_syntax_errors) {
  if (!ignore_syntax_errors) return ScriptRunningMachine::Compile(text, file_name);
  return ScriptRunningMachine::Compile(text, file_name,
                                       [&](const SyntaxError& error) { Warn(file_name, error.Message); });
}

QelScriptException FileNotFound(const Path& path) { return QelScriptException("File not found: " + path.string()); }

// Links are not followed: "/w/a/../b" becomes "/w/b" by its text alone. Should `absolute` fail,
// the result is an empty path instead of a filesystem exception.
Path FullPath(const Path& path) {
  std::error_code error;
  return fs::absolute(path, error).lexically_normal();
}

CompiledScript CompileFile(const Path& path) {
  const std::optional<std::string> text = ReadFile(path);
  if (!text) throw FileNotFound(FullPath(path));
  return CompileText(*text, path.string(), /*ignore_syntax_errors=*/true);
}

// Links are followed first, so that none leads out of the folder.
bool ResolvesInside(const Path& path, const Path& folder) {
  // A file that does not exist makes `canonical` fail and so counts as outside. An empty relative
  // path means that the two have no common root.
  std::error_code path_error, folder_error;
  const Path relative = fs::canonical(path, path_error).lexically_relative(fs::canonical(folder, folder_error));
  return !path_error && !folder_error && !relative.empty() && IsConfinedPath(relative);
}

// Gives an error that its thrower could not place the place that evaluation had reached.
Task<Value> EvaluatePlacingErrors(const Node& tree, ScriptContext& context, Form form) {
  try {
    co_return co_await ParseNode(tree, context, form);
  } catch (QelScriptException& error) {
    // A bare `throw` sends on the same exception object, now with its place, so that `AsScriptRun`
    // still sees its real type.
    context.PlaceError(error);
    throw;
  } catch (HostError& failure) {
    context.PlaceError(failure);
    throw;
  }
}

// Takes the tree by value so that the coroutine's frame owns it: the evaluation below has only a
// reference, which must stay good across waits.
Task<Value> EvaluateTree(NodePtr tree, ScriptContext& context, Form form) {
  const ScriptContext::Nesting nesting(context);
  // The text may write the names of the call that it runs in.
  if (CallScope* call = context.CurrentCallScope()) call->KeepPassedValues();
  co_return co_await Evaluation(EvaluatePlacingErrors(*tree, context, form));
}

// Holds the context for the whole run, as `start` gets only a reference. The outcome is kept in
// `result` or `error` instead of leaving from inside the `try`, so that the budget is paused first
// on both ways out.
Task<Value> AsScriptRun(Ref<ScriptContext> context, std::function<Evaluation(ScriptContext&)> start) {
  Value result;
  std::exception_ptr error;
  try {
    Evaluation evaluation = start(*context);
    result = co_await evaluation;
  } catch (const QelScriptException&) {
    error = std::current_exception();
  } catch (const std::exception& failure) {
    const auto* placed = dynamic_cast<const HostError*>(&failure);
    const auto object = placed && placed->Error ? placed->Error : MakeRef<ErrorObject>(Text(failure.what()));
    error = std::make_exception_ptr(QelScriptRuntimeException(object, std::current_exception()));
  }
  Budget::Pause();
  if (error) std::rethrow_exception(error);
  co_return result;
}

}  // namespace

ScriptRunningMachine::ScriptRunningMachine(int core_features) : core_features_(core_features) {
  std::error_code error;
  WorkPath = fs::current_path(error);
  Reset();
}

ScriptRunningMachine::~ScriptRunningMachine() {
  LogErrorsOf("Unbinding script events", [&] { Host.DetachAllEvents(); });
  // Also breaks the cycles that run through what a host function has captured.
  global_->Members = {};
  // `SetForceStop` reports only changes, so a machine destroyed while stopped takes its note back
  // here; otherwise `Budget` would not be told that the stop has ended.
  SetForceStop(false);
}

void ScriptRunningMachine::Reset() {
  Host.DetachAllEvents();
  Host.ImportedNamespace.clear();
  Host.ImportedTypes.clear();
  Timers.Clear();
  SetForceStop(false);
  global_ = MakeWorldObject();
  builtins_ = BuiltinConstructors::Create();
  // Must exist before a function can be set as a global, since `EnsurePrototype` makes the missing
  // prototype with the default context.
  default_context_ = CreateContext();
  builtins_.ApplyToScriptRunningMachine(*this);
  for (const auto& listener : Resetted) listener();
}

void ScriptRunningMachine::SetWorkMode(int mode) {
  if (std::exchange(work_mode_, mode) == mode) return;
  for (const auto& listener : WorkModeChanged) listener();
}

void ScriptRunningMachine::EnsurePrototype(AbstractFunctionObject& function) {
  if (!function.GetOwnProperty(KEY_PROTOTYPE).IsNull()) return;
  function.SetOwnProperty(KEY_PROTOTYPE, function.CreatePrototype(*default_context_));
}

void ScriptRunningMachine::SetGlobalVariable(const Name& name, Value value) {
  if (auto* function = value.As<AbstractFunctionObject>()) EnsurePrototype(*function);
  global_->SetOwnProperty(name, std::move(value));
}

void ScriptRunningMachine::RegisterClass(AbstractFunctionObject& constructor, Name name) {
  // Both refusals come before the first change, so a rejected constructor keeps its name and
  // prototype. An accepted one is renamed to the name it is registered under.
  if (name == Name()) name = constructor.FunName;
  if (name == Name()) throw QelScriptException("Class should has a name to register: " + constructor.ToString().Utf8());
  if (HasClassRegistered(name)) throw QelScriptException("Class named '" + name.Utf8() + "' has been defined.");
  EnsurePrototype(constructor);
  constructor.FunName = name;
  class_defines_.Set(name, &constructor);
}

Ref<AbstractFunctionObject> ScriptRunningMachine::GetClass(const Name& name) {
  const Value* registered = class_defines_.Find(name);
  return (registered ? *registered : GetGlobalVariable(name)).As<AbstractFunctionObject>();
}

CompiledScript ScriptRunningMachine::Compile(std::string_view text, const std::string& file_name,
                                             const CompilingErrorHandler& handler) {
  return CompileWith(text, {EntryRule::Script, Path(file_name).filename().string()}, handler);
}

// The budget entry lasts only until this returns, which for an awaiting run may be at a wait;
// `ResumeAfterWait` takes the budget up again. The start functions capture their callers'
// parameters by reference, so an awaiting run must not use those captures once this has returned.
Task<Value> ScriptRunningMachine::Enter(Ref<ScriptContext> context, Start start) {
  const Budget::Entry entry(Limits);
  return AsScriptRun(context ? context : CreateContext(), std::move(start));
}

Task<Value> ScriptRunningMachine::EnterScript(Ref<ScriptContext> context, std::function<CompiledScript()> compile,
                                              Form form) {
  return Enter(std::move(context), [&](ScriptContext& in) { return EvaluateScript(compile(), &in, form); });
}

Task<Value> ScriptRunningMachine::EvaluateScript(CompiledScript script, Ref<ScriptContext> context, Form form) {
  // Cleared only after compiling, since the script comes in as an argument: a text that fails to
  // compile leaves an earlier stop in force.
  SetForceStop(false);
  if (!script.RootNode) co_return Value();
  // Named functions become globals before the first statement runs, so a call may stand above the
  // declaration. They go to the global object even when the script runs in a nested context, as an
  // import does.
  for (const auto& function : script.RootScope->Functions) {
    if (!function->IsAnonymous) global_->SetOwnProperty(function->Name, CreateAndInitFunction(*context, function));
  }
  Value result = co_await Evaluation(EvaluatePlacingErrors(*script.RootNode, *context, form));
  co_return UnboxAnything(std::move(result));
}

Value ScriptRunningMachine::Run(std::string_view text, const std::string& file_name, bool ignore_syntax_errors) {
  const auto compile = [&] { return CompileText(text, file_name, ignore_syntax_errors); };
  return EnterScript(default_context_, compile, Form::Blocking).Result();
}

Task<Value> ScriptRunningMachine::RunAsync(std::string text, std::string file_name, bool ignore_syntax_errors) {
  return EnterScript(
      default_context_, [&] { return CompileText(text, file_name, ignore_syntax_errors); }, Form::Awaiting);
}

Value ScriptRunningMachine::RunCompiledScript(const CompiledScript& script, Ref<ScriptContext> context) {
  return EnterScript(
             std::move(context), [&] { return script; }, Form::Blocking)
      .Result();
}

Task<Value> ScriptRunningMachine::RunCompiledScriptAsync(CompiledScript script, Ref<ScriptContext> context) {
  return EnterScript(
      std::move(context), [&] { return script; }, Form::Awaiting);
}

// Not confined to `WorkPath` and not entered in `imported_code_files_`, so a file can be loaded
// repeatedly, and loading it does not keep a later `import` from running it.
Value ScriptRunningMachine::Load(const Path& path) {
  return EnterScript(
             default_context_, [&] { return CompileFile(path); }, Form::Blocking)
      .Result();
}

Task<Value> ScriptRunningMachine::LoadAsync(Path path) {
  return EnterScript(
      default_context_, [&] { return CompileFile(path); }, Form::Awaiting);
}

Value ScriptRunningMachine::CalcExpression(std::string_view text, Ref<ScriptContext> context, bool ignore_errors) {
  const auto start = [&](ScriptContext& in) { return EvaluateExpression(text, in, ignore_errors, Form::Blocking); };
  return Enter(std::move(context), start).Result();
}

Task<Value> ScriptRunningMachine::CalcExpressionAsync(std::string text, Ref<ScriptContext> context,
                                                      bool ignore_errors) {
  return Enter(std::move(context),
               [&](ScriptContext& in) { return EvaluateExpression(text, in, ignore_errors, Form::Awaiting); });
}

Value ScriptRunningMachine::InvokeFunction(ScriptContext& context, Value owner, Value function,
                                           OptionalArguments args) {
  const auto start = [&](ScriptContext& in) { return Invoke(in, owner, function, std::move(args), Form::Blocking); };
  return Enter(&context, start).Result();
}

Task<Value> ScriptRunningMachine::InvokeFunctionAsync(Ref<ScriptContext> context, Value owner, Value function,
                                                      OptionalArguments args) {
  return Enter(std::move(context),
               [&](ScriptContext& in) { return Invoke(in, owner, function, std::move(args), Form::Awaiting); });
}

Value ScriptRunningMachine::InvokeAbstractFunction(Value owner, Value function, OptionalArguments args) {
  return InvokeFunction(*CreateContext(), std::move(owner), std::move(function), std::move(args));
}

Task<Value> ScriptRunningMachine::InvokeAbstractFunctionAsync(Value owner, Value function, OptionalArguments args) {
  return InvokeFunctionAsync({}, std::move(owner), std::move(function), std::move(args));
}

Value ScriptRunningMachine::InvokeFunctionIfExisted(const Name& name, OptionalArguments args) {
  const auto start = [&](ScriptContext& in) {
    return InvokeIfExisted(in, global_, name, std::move(args), Form::Blocking);
  };
  return Enter({}, start).Result();
}

Task<Value> ScriptRunningMachine::InvokeFunctionIfExistedAsync(Name name, OptionalArguments args) {
  return Enter({},
               [&](ScriptContext& in) { return InvokeIfExisted(in, global_, name, std::move(args), Form::Awaiting); });
}

Evaluation ScriptRunningMachine::EvaluateExpression(std::string_view text, ScriptContext& context, bool ignore_errors,
                                                    Form form) {
  CompilingErrorHandler handler;
  // An empty body is enough: having a handler at all makes `CompileWith` go on past syntax errors,
  // which are dropped here without a log line.
  if (ignore_errors) handler = [](const SyntaxError&) {};
  NodePtr tree = CompileWith(text, {EntryRule::Expression}, handler).RootNode;
  SetForceStop(false);
  if (!tree) return Value();
  return EvaluateTree(std::move(tree), context, form);
}

Evaluation ScriptRunningMachine::ImportCodeFile(const std::string& relative_path, ScriptContext& importer, Form form) {
  // Paid before any check, so refused and repeated imports cost as well: a path of 20 bytes costs
  // 2020.
  Budget::Spend(kStepsPerImport + relative_path.size());
  if (relative_path.size() > kLongestPath || relative_path.find('\0') != relative_path.npos)
    throw FileNotFound(relative_path);
  // An absolute `relative_path` replaces `WorkPath` in this join, and `ResolvesInside` then
  // refuses it if it leads elsewhere.
  const Path path = FullPath(WorkPath / relative_path);
  // Recorded before the file runs, so two files that import each other come to an end: the inner
  // import finds the path and gives null. A path whose import failed stays recorded too.
  if (!imported_code_files_.insert(path).second) return Value();
  if (!ResolvesInside(path, WorkPath)) throw FileNotFound(path);
  // In a context of its own, so that its variables are globals wherever the `import` stands.
  return EvaluateScript(CompileFile(path), importer.CreateNested(), form);
}

void ScriptRunningMachine::ResumeAfterWait() {
  const std::int64_t frame = Scheduler::Current().Frame();
  // `exchange` stores this frame and returns the one before. Starting from -1, a first resume in
  // frame 7 differs and gets a new budget, a second in frame 7 finds 7 and shares it, and frame 8
  // starts another.
  Budget::Resume(Limits, /*new_budget=*/std::exchange(last_resumed_frame_, frame) != frame);
}

void ScriptRunningMachine::StandardIOWrite(const Value& value) {
  // The text is made only to price the value; listeners get the value itself. The charge does not
  // depend on how many there are.
  Budget::Spend(kStepsPerWrite + ToText(value).size());
  for (const auto& listener : OutputListeners) listener->Write(value);
}

void ScriptRunningMachine::StandardIOWriteLine(const std::string& line) {
  Budget::Spend(kStepsPerWrite + line.size());
  for (const auto& listener : OutputListeners) listener->WriteLine(line);
}

}  // namespace quorvel::script
