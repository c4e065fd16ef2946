#include "script/runtime/functions.h"

#include <array>
#include <atomic>
#include <functional>

#include "script/runtime/access.h"
#include "script/runtime/context.h"
#include "script/runtime/conversions.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/host_interop.h"
#include "script/runtime/machine.h"

namespace quorvel::script {
namespace {

constexpr int kStepsPerFunctionObject = 16;
// What making the prototype with the function cost, which is still charged there, so that a script stops at the
// same step as when every function got its prototype at once: the object, its block and its table's first slots,
// less the step that the function's own larger block now costs.
constexpr int kStepsPerPrototype = 18;

// Shared by all functions; the script that happens to make the first one is not charged for it.
Ref<ExternalProperty> MakePendingPrototype() {
  const std::uint64_t charged = Meter::steps;
  auto pending = MakeRef<ExternalProperty>(
      [](ObjectValue& holder) {
        return ObjectValue::HasTag(holder, ObjectValue::Tag::ScriptFunction)
                   ? static_cast<FunctionObject&>(holder).MakePrototype()
                   : Value();
      },
      [](ObjectValue& holder, const Value& value) { holder.Members.Set(KEY_PROTOTYPE, value); });
  Meter::steps = charged;
  return pending;
}

const Ref<ExternalProperty>& SharedPendingPrototype() {
  static const Ref<ExternalProperty> pending = MakePendingPrototype();
  return pending;
}

// The same, read without the guard of its first use: every function made reads it.
std::atomic<ExternalProperty*> pending_prototype{nullptr};
[[gnu::always_inline]] inline ExternalProperty* PendingPrototypeCell() {
  ExternalProperty* pending = pending_prototype.load(std::memory_order_relaxed);
  if (!pending) [[unlikely]] {
    pending = SharedPendingPrototype().get();
    pending_prototype.store(pending, std::memory_order_relaxed);
  }
  return pending;
}

// The prototype of the constructor of functions, as `GetOwnProperty` reads it, found first where it was found last.
[[gnu::always_inline]] inline Value PrototypeOfFunctions(AbstractFunctionObject& constructor) {
  static std::uint32_t hint = 0;
  if (const Value* prototype = constructor.Members.FindAt(KEY_PROTOTYPE, hint);
      prototype && !prototype->As<ExternalProperty>()) [[likely]]
    return *prototype;
  const Value* prototype = constructor.Members.Find(KEY_PROTOTYPE, hint);
  if (prototype && !prototype->As<ExternalProperty>()) return *prototype;
  return constructor.GetOwnProperty(KEY_PROTOTYPE);
}

// Functions that ended as they were made, waiting to be made anew: plain data, so that reaching it costs no call.
struct SpareFunctions {
  static constexpr std::uint32_t kMost = 64;
  enum class State : std::uint8_t { Unused, Kept, Ended };
  FunctionObject* functions[kMost];
  std::uint32_t count;
  State state;
};
thread_local SpareFunctions spare_functions{};

// Ends the spares with their thread, and keeps none after that.
void EndSparesWithThread() {
  struct Emptier {
    ~Emptier() {
      SpareFunctions& spares = spare_functions;
      spares.state = SpareFunctions::State::Ended;
      // They were counted as given back when they ended.
      const std::size_t bytes = Meter::bytes;
      while (spares.count > 0) delete spares.functions[--spares.count];
      Meter::bytes = bytes;
    }
  };
  static thread_local const Emptier emptier;
}

// Waits for a host function's task. A script that really waited starts a new budget, if its machine is still there.
class HostWait {
 public:
  HostWait(ScriptContext& context, Task<Value> task)
      : context_(context), task_(std::move(task)), waits_(!task_.Done()) {}

  bool await_ready() const noexcept { return !waits_; }
  void await_suspend(std::coroutine_handle<> parent) const noexcept {
    Budget::Pause();
    task_.await_suspend(parent);
  }
  Value await_resume() {
    if (!context_.HasMachine()) throw ScriptAbortedException("Script stopped: its machine is gone.");
    if (waits_) context_.Srm().ResumeAfterWait();
    return task_.Result();
  }

 private:
  ScriptContext& context_;
  Task<Value> task_;
  bool waits_;
};

Task<Value> AwaitBody(Ref<NativeFunctionObject>, const NativeFunctionObject::AsyncBody& body, ScriptContext& context,
                      Value owner, ValueList args) {
  HostWait wait(context, body(context, owner, args));
  co_return co_await wait;
}

}  // namespace

Ref<ObjectValue> AbstractFunctionObject::CreatePrototype(ScriptContext& context) { return context.CreateNewObject(); }

FunctionObject::FunctionObject() : AbstractFunctionObject({}, kTag) {}
FunctionObject::~FunctionObject() = default;

Text FunctionObject::ToString() {
  return Text(FunName == Name() ? "function() {...}" : "function " + FunName.Utf8() + "() {...}");
}

void FunctionObject::VisitReferences(ReferenceVisitor& visit) {
  ObjectValue::VisitReferences(visit);
  visit(Closure);
  visit(prototype_constructor_);
  visit(prototype_link_);
}

const ExternalProperty* FunctionObject::PendingPrototype() { return PendingPrototypeCell(); }

// Inline where a function ends, which is its only caller.
[[gnu::always_inline]] inline bool FunctionObject::CanBeSpare() const {
  return FunName == Name() && Members.HoldsJust(KEY_PROTO, KEY_PROTOTYPE);
}

void FunctionObject::operator delete(FunctionObject* function, std::destroying_delete_t) noexcept {
  if constexpr (Meter::kPooling) {
    SpareFunctions& spares = spare_functions;
    if (spares.count < SpareFunctions::kMost && spares.state != SpareFunctions::State::Ended && function->CanBeSpare())
        [[likely]] {
      if (spares.state == SpareFunctions::State::Unused) [[unlikely]] {
        spares.state = SpareFunctions::State::Kept;
        EndSparesWithThread();
      }
      // What its end would end, and what it would give back.
      function->Members.EmptyJust();
      function->Constructor = {};
      // Most often the last hold on the call that made it, which then ends with it.
      if (CallScope* kept = function->Closure.Detach()) Cell::ReleaseAtOnce(kept);
      function->record_.reset();
      function->prototype_constructor_ = {};
      function->prototype_link_ = {};
      Meter::CountFree(sizeof(FunctionObject));
      spares.functions[spares.count++] = function;
      return;
    }
  }
  function->~FunctionObject();
  operator delete(function, sizeof(FunctionObject));
}

// Inline where a function is made, which is its only caller.
[[gnu::always_inline]] inline FunctionObject* FunctionObject::FromSpare(AbstractFunctionObject& constructor,
                                                                        AbstractFunctionObject& object_constructor,
                                                                        const Value& link) {
  SpareFunctions& spares = spare_functions;
  if (spares.count == 0) return nullptr;
  FunctionObject* function = spares.functions[--spares.count];
  // As `new` and the table's first member count them.
  Meter::CountAllocation(sizeof(FunctionObject));
  function->Members.CountSlotsMade();
  function->List();
  function->Constructor = &constructor;
  function->prototype_constructor_ = &object_constructor;
  function->prototype_link_ = link;
  function->Members.SetJust(link, PendingPrototypeCell());
  return function;
}

// Inline where a function is made, which is its only caller.
[[gnu::always_inline]] inline void FunctionObject::DeferPrototype(AbstractFunctionObject& object_constructor,
                                                                  Value link) {
  prototype_constructor_ = &object_constructor;
  prototype_link_ = std::move(link);
  // As `Set` adds it to a table that has never held it, as a new function's has not unless a listener gave it one.
  if (Members.MayHold(KEY_PROTOTYPE)) [[unlikely]]
    return Members.Set(KEY_PROTOTYPE, PendingPrototypeCell());
  Members.AddMissing(KEY_PROTOTYPE, PendingPrototypeCell());
}

// Inline where a function is made, which is its only caller.
[[gnu::always_inline]] inline void FunctionObject::Record(const std::shared_ptr<const FunctionInfo>& info) {
  Info = info.get();
  // The maker's record holds those of the functions written in its body: of these, an anonymous one made in its call,
  // which the closure keeps, needs no hold of its own. One made by `eval`, or in a function without a body of
  // statements, belongs to another tree.
  if (Closure) {
    const AbstractFunctionObject* maker = Closure->CurrentFunction.get();
    if (maker && HasTag(*maker, kTag)) {
      const FunctionInfo* made_in = static_cast<const FunctionObject&>(*maker).Info;
      if (made_in && made_in->InnerScope && !info->OuterScope.owner_before(made_in->InnerScope) &&
          !made_in->InnerScope.owner_before(info->OuterScope)) [[likely]]
        return;
    }
  }
  record_ = info;
}

Value FunctionObject::MakePrototype() {
  if (!prototype_constructor_) return {};
  // Its steps were charged with the function's.
  const std::uint64_t charged = Meter::steps;
  Ref prototype = MakeRef<ObjectValue>();
  prototype->Constructor = std::move(prototype_constructor_);
  prototype->Members.Set(KEY_PROTO, std::move(prototype_link_));
  Meter::steps = charged;
  Members.Set(KEY_PROTOTYPE, prototype);
  return prototype;
}

namespace {

// What every function that `CreateAndInitFunction` makes is given last: the call that it keeps, and its record.
[[gnu::always_inline]] inline void GiveClosureAndRecord(FunctionObject& function, CallScope* closure,
                                                        const std::shared_ptr<const FunctionInfo>& info) {
  if (closure) {
    closure->Keep();
    function.Closure = closure;
  }
  function.Record(info);
}

}  // namespace

Value CreateAndInitFunction(ScriptContext& context, const std::shared_ptr<const FunctionInfo>& info,
                            CallScope* closure) {
  // The function's own steps, its prototype's and those of the object that it is.
  Meter::Charge(kStepsPerFunctionObject + kStepsPerPrototype + kStepsPerObject);
  const ScriptRunningMachine& srm = context.Srm();
  const BuiltinConstructors& builtins = srm.Builtins();
  AbstractFunctionObject& constructor = *builtins.FunctionFunction;
  // Most often a closure, made where one of the same members has ended, when no listener is told of new objects.
  if (info->IsAnonymous && srm.NewObjectCreated.empty()) [[likely]] {
    if (const Value link = PrototypeOfFunctions(constructor); !link.As<ExternalProperty>()) [[likely]] {
      if (FunctionObject* spare = FunctionObject::FromSpare(constructor, *builtins.ObjectFunction, link)) {
        Value made(spare);
        GiveClosureAndRecord(*spare, closure, info);
        return made;
      }
    }
  }
  // Held by the value given back from the start, which then needs no copy.
  Value made(new FunctionObject());
  auto& function = static_cast<FunctionObject&>(*CellOf(made));
  // Room for its prototype's link and its own prototype, which every script function is given at once.
  function.Members.Presize(2);
  // Linked as `LinkToConstructor` links an object; its table is new, so the link is added without looking for it.
  function.Constructor = &constructor;
  Value link = PrototypeOfFunctions(constructor);
  function.Members.AddMissing(KEY_PROTO, link);
  if (!srm.NewObjectCreated.empty()) [[unlikely]] {
    context.Announce(made, constructor);
    // What a listener left there.
    link = function.GetOwnProperty(KEY_PROTO);
  } else if (link.As<ExternalProperty>()) [[unlikely]] {
    link = function.GetOwnProperty(KEY_PROTO);
  }
  function.DeferPrototype(*builtins.ObjectFunction, std::move(link));
  if (!info->IsAnonymous) function.FunName = info->Name;
  GiveClosureAndRecord(function, closure, info);
  return made;
}

Evaluation NativeFunctionObject::Invoke(ScriptContext& context, const Value& owner, ValueList args, Form form) {
  if (form == Form::Awaiting && body_async_) return AwaitBody(this, body_async_, context, owner, std::move(args));
  return body_sync_ ? body_sync_(context, owner, args) : Value();
}

Text NativeFunctionObject::ToString() { return Text("function " + FunName.Utf8() + "() { [native code] }"); }

Value TypedNativeFunctionObject::CreateObject(ScriptContext& context, Arguments args) {
  if (Type) return CreateHostInstance(context, *Type, args);
  return factory_ ? factory_(args) : Value();
}

Ref<ObjectValue> TypedNativeFunctionObject::CreatePrototype(ScriptContext& context) {
  Ref<ObjectValue> prototype = context.CreateNewObject();
  if (builder_) builder_(*prototype);
  return prototype;
}

void TypedNativeFunctionObject::ThrowIncorrectParameters() {
  throw QelScriptRuntimeException("Cannot to create Vorkan instance with incorrect parameters.");
}

void DefineFunction(ObjectValue& object, const Name& name, NativeFunctionObject::Body body) {
  object.SetOwnProperty(name, MakeRef<NativeFunctionObject>(name, std::move(body)));
}

void DefineFunctionRunningNoScript(ObjectValue& object, const Name& name, NativeFunctionObject::Body body) {
  auto function = MakeRef<NativeFunctionObject>(name, std::move(body));
  function->RunsNoScript = true;
  object.SetOwnProperty(name, std::move(function));
}

void DefineAsyncFunction(ObjectValue& object, const Name& name, NativeFunctionObject::AsyncBody body) {
  object.SetOwnProperty(name, MakeRef<NativeFunctionObject>(name, nullptr, std::move(body)));
}

void BindInnerFunctions(CallScope& scope, ScriptContext& context, const FunctionInfo& info) {
  for (const auto& inner : info.InnerScope->Functions) {
    Budget::Spend(1);
    if (!inner->IsAnonymous) scope.Bind(info.Places.Find(inner->Name), CreateAndInitFunction(context, inner));
  }
}

Evaluation InvokeScope(ScriptContext& context, Ref<CallScope> scope, Form form, const Node* call) {
  const FunctionInfo& info = BeginCall(context, *scope, call);
  // A body in which nothing can wait runs as the blocking form runs it, without the awaiting form's frames.
  if (form == Form::Blocking || !info.BodyTree->may_wait) {
    return blocking::RunFunctionBody(context, std::move(scope), info);
  }
  return awaiting::RunFunctionBody(context, std::move(scope), info);
}

Evaluation Invoke(ScriptContext& context, Value owner, Value function, OptionalArguments args, Form form,
                  const Node* call) {
  if (auto* script = function.As<FunctionObject>()) {
    if (!script->Info) {
      Budget::Spend(kStepsPerCall);
      return Value();
    }
    const std::size_t passed = args ? args->size() : 0;
    Ref<CallScope> scope = CallScope::ForCall(std::move(owner), *script, passed, args.has_value());
    for (std::size_t i = 0; i < passed; ++i) scope->Pass([&] { return std::move((*args)[i]); });
    return InvokeScope(context, std::move(scope), form, call);
  }
  Budget::Spend(kStepsPerCall);
  if (auto* native = function.As<NativeFunctionObject>()) {
    const ScriptContext::Nesting nesting(context);
    return native->Invoke(context, owner, args ? std::move(*args) : ValueList(), form);
  }
  throw QelScriptRuntimeException(ToText(function).Utf8() + " is not a function");
}

namespace {

// `values` holds `const Value&` or what gives one.
template <typename Values>
Value InvokeWithCopiesOf(ScriptContext& context, Value owner, const Value& function, const Values& values) {
  if (auto* script = function.As<FunctionObject>(); script && script->Info) {
    Ref<CallScope> scope = CallScope::ForCall(std::move(owner), *script, std::size(values));
    for (const Value& argument : values) scope->Pass([&] { return argument; });
    // As `InvokeScope` runs it in the blocking form.
    const FunctionInfo& info = BeginCall(context, *scope, nullptr);
    return blocking::RunFunctionBody(context, std::move(scope), info);
  }
  ValueList list;
  for (const Value& argument : values) list.push_back(argument);
  return Invoke(context, std::move(owner), function, std::move(list), Form::Blocking).Finish();
}

}  // namespace

Value InvokeWithCopies(ScriptContext& context, Value owner, const Value& function, Arguments args) {
  return InvokeWithCopiesOf(context, std::move(owner), function, args);
}

Value InvokeWithCopies(ScriptContext& context, Value owner, const Value& function, const Value& first,
                       const Value& second) {
  const std::array<std::reference_wrapper<const Value>, 2> pair{first, second};
  return InvokeWithCopiesOf(context, std::move(owner), function, pair);
}

RepeatedCall::RepeatedCall(ScriptContext& context, Value function) : context_(context), function_(std::move(function)) {
  auto* script = function_.As<FunctionObject>();
  if (script && script->Info) script_ = script;
  if (!script_) return;
  binds_only_ = script_->Info->ReturnsWithoutArguments;
}

RepeatedCall::~RepeatedCall() {
  if (spare_) CallScope::Discard(std::move(spare_));
}

Evaluation InvokeIfExisted(ScriptContext& context, Value owner, const Name& name, OptionalArguments args, Form form) {
  Value function = PropertyAccessHelper::GetProperty(context, owner, name);
  if (!function.As<AbstractFunctionObject>()) return Value();
  return Invoke(context, std::move(owner), std::move(function), std::move(args), form);
}

}  // namespace quorvel::script
