#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "script/runtime/call_scope.h"
#include "script/runtime/errors.h"
#include "script/runtime/functions.h"
#include "script/runtime/run_limits.h"

namespace quorvel::script {

class ScriptRunningMachine;

// The scopes of the calls running in a context, the entry scope first. Its block grows as a metered vector's does and
// is counted as that is, while a call pushes and pops its scope inline.
class ScopeStack {
 public:
  // The deepest that calls go, the entry scope counted.
  static constexpr std::size_t kDeepest = 50;

  ScopeStack() = default;
  ScopeStack(const ScopeStack&) = delete;
  ~ScopeStack();

  [[gnu::always_inline]] void Push(Ref<CallScope>&& scope) {
    if (size_ == capacity_) [[unlikely]]
      Grow();
    ::new (static_cast<void*>(scopes_ + size_)) Ref<CallScope>(std::move(scope));
    ++size_;
  }
  // The same where `HasRoom` has been asked since the last push.
  [[gnu::always_inline]] void PushWithRoom(Ref<CallScope>&& scope) {
    ::new (static_cast<void*>(scopes_ + size_)) Ref<CallScope>(std::move(scope));
    ++size_;
  }
  // Takes the top scope off, leaving it to the caller to end the stack's reference.
  [[gnu::always_inline]] [[nodiscard]] CallScope* Pop() noexcept {
    Ref<CallScope>& top = scopes_[--size_];
    CallScope* scope = top.Detach();
    top.~Ref();
    return scope;
  }

  std::size_t size() const { return size_; }
  // Whether one more scope fits without the block growing.
  bool HasRoom() const { return size_ < capacity_; }
  // Whether one more scope fits both without growing and within `kDeepest`: one test where most calls pass both.
  [[gnu::always_inline]] bool HasRoomWithin() const { return size_ < room_; }
  // How many more scopes fit so.
  std::size_t RoomWithin() const { return room_ - size_; }
  Ref<CallScope>& operator[](std::size_t index) const { return scopes_[index]; }
  Ref<CallScope>& back() const { return scopes_[size_ - 1]; }
  Ref<CallScope>* begin() const { return scopes_; }
  Ref<CallScope>* end() const { return scopes_ + size_; }

 private:
  void Grow();

  Ref<CallScope>* scopes_ = nullptr;
  std::size_t size_ = 0;
  std::uint32_t capacity_ = 0;
  std::uint32_t room_ = 0;  // the lesser of `capacity_` and `kDeepest`
};
// A context is charged by its size, so the stack must not make it larger.
static_assert(sizeof(ScopeStack) == 3 * sizeof(void*));

// The state of one evaluation: its machine, its global object and its stack of calls.
class ScriptContext final : public Cell {
 public:
  static constexpr std::size_t MAX_STACK = ScopeStack::kDeepest;
  // Of host calls and nested contexts within one another.
  static constexpr std::size_t kMaxNesting = 150;

  // Keeps a scope on the call stack while it lives.
  class Activation {
   public:
    // With `link_ends`, the scope's link to its caller ends with the call.
    [[gnu::always_inline]] Activation(ScriptContext& context, Ref<CallScope>&& scope, bool link_ends = false)
        : context_(context), scope_(scope.get()), outer_(context.current_), link_ends_(link_ends) {
      if (!context.call_stack_.HasRoomWithin()) [[unlikely]] {
        if (context.call_stack_.size() >= MAX_STACK) throw CallStackOverflowException();
        CheckNativeStack();
        context.call_stack_.Push(std::move(scope));
      } else {
        CheckNativeStack();
        context.call_stack_.PushWithRoom(std::move(scope));
      }
      context.current_ = scope_;
    }
    // For a call whose start has been checked deeper in the native stack, with no call begun since: both stacks have
    // room for it.
    struct Checked {};
    [[gnu::always_inline]] Activation(ScriptContext& context, Ref<CallScope>&& scope, Checked)
        : context_(context), scope_(scope.get()), outer_(context.current_), link_ends_(false) {
      context.call_stack_.PushWithRoom(std::move(scope));
      context.current_ = scope_;
    }
    // A call that waits hands its activation to the coroutine that waits for it.
    Activation(Activation&& other) noexcept
        : context_(other.context_),
          scope_(std::exchange(other.scope_, nullptr)),
          outer_(other.outer_),
          link_ends_(other.link_ends_) {}
    Activation(const Activation&) = delete;
    [[gnu::always_inline]] ~Activation() {
      if (!scope_) return;
      // Before the stack lets go of the scope, which may be its last holder.
      if (link_ends_) scope_->Outer = {};
      CallScope* ending = context_.call_stack_.Pop();
      // Calls end in the order opposite to their start, so the call below is current again.
      context_.current_ = outer_;
      ending->Leave();
    }

    CallScope& Scope() const { return *scope_; }

   private:
    ScriptContext& context_;
    CallScope* scope_;  // held by the call stack; null once handed on
    CallScope* outer_;  // the call current before it
    bool link_ends_;
  };

  // Marks the call whose body the awaiting form runs as the blocking form does, while it runs. An error that leaves
  // one of its loops that hold calls is then charged what it is charged in the awaiting form, where such a loop
  // stands for a frame of its own (the loops of the functions that it calls run blocking in either form).
  class LoopsAsAwaiting {
   public:
    LoopsAsAwaiting(ScriptContext& context, const CallScope* scope)
        : context_(context), previous_(std::exchange(context.loops_as_awaiting_, scope)) {}
    LoopsAsAwaiting(const LoopsAsAwaiting&) = delete;
    ~LoopsAsAwaiting() { context_.loops_as_awaiting_ = previous_; }

   private:
    ScriptContext& context_;
    const CallScope* previous_;
  };
  // Whether a loop that holds calls, in the current call, stands for such a frame.
  bool LoopChargesAsAwaiting() const { return current_ && current_ == loops_as_awaiting_; }

  // Counts recursion that pushes no scope: through host functions, `eval` and fresh contexts.
  class Nesting {
   public:
    // Inline, as every call of a built-in makes one.
    [[gnu::always_inline]] explicit Nesting(ScriptContext& context) : context_(context) {
      if (context.nesting_ >= kMaxNesting) [[unlikely]]
        throw CallStackOverflowException();
      CheckNativeStack();
      ++context.nesting_;
    }
    Nesting(const Nesting&) = delete;
    [[gnu::always_inline]] ~Nesting() { --context_.nesting_; }

   private:
    ScriptContext& context_;
  };

  explicit ScriptContext(ScriptRunningMachine& srm);

  ScriptRunningMachine& Srm() const { return srm_; }
  // False once the machine has been destroyed, which can happen while a script waits.
  bool HasMachine() const { return !machine_life_.expired(); }
  ObjectValue& GlobalObject() const { return *global_; }
  // A fresh context that goes on counting this one's recursion.
  Ref<ScriptContext> CreateNested();

  // Null at the top level, where only the entry scope is on the stack.
  CallScope* CurrentCallScope() const { return current_; }
  CallScope& TopScope() const { return *call_stack_.back(); }
  const ScopeStack& CallStack() const { return call_stack_; }
  std::size_t Depth() const { return call_stack_.size(); }
  // Whether a call can begin without the call stack's block growing, which the meter counts.
  bool StackHasRoom() const { return call_stack_.HasRoom(); }
  // How many calls can begin, one within another, before the call stack is too deep or its block grows.
  std::size_t CallsWithRoom() const { return call_stack_.RoomWithin(); }
  Value ThisObject() const { return current_ ? current_->ThisObject : Value(global_); }

  // These look through the current scope, the scopes that it links to, and the global object.
  // With `placeless`, the name is known to have no place in the current call (`Node::placeless`).
  [[gnu::always_inline]] VariablePlace FindVariable(const Name& name, std::uint32_t& hint,
                                                    bool placeless = false) const {
    // Most names are a place of the current call, which `hint` names.
    if (current_) {
      if (Value* value = current_->FindBoundAt(name, hint)) {
        Meter::Charge(1);
        return {current_, value};
      }
      // As `FindVariableFurther` finds it first, charging for both calls.
      if (Value* value = current_->FindOuterAt(name, hint, placeless)) {
        Meter::Charge(2);
        return {current_->Outer.get(), value};
      }
    }
    return FindVariableFurther(name, hint);
  }
  VariablePlace FindVariableFurther(const Name& name, std::uint32_t& hint) const;
  [[gnu::always_inline]] Value LookUp(const Name& name, std::uint32_t& hint, bool placeless = false) const {
    if (const Value* value = LookUpAt(name, hint, placeless)) return *value;
    return LookUpFurther(name, hint);
  }
  // Most names are found where they were found last, in the innermost scope: that needs no frame of its own. This
  // is that first try of `LookUp`, which gives the variable itself, good until the scope's names or values change;
  // when it gives null, `LookUpFurther` finishes the lookup. With `placeless`, as for `FindVariable`.
  [[gnu::always_inline]] const Value* LookUpAt(const Name& name, std::uint32_t hint, bool placeless = false) const {
    if (!current_) {
      const Value* value = global_->Members.FindAt(name, hint);
      return value && value->kind() != Value::Kind::Property ? value : nullptr;
    }
    if (const Value* value = current_->FindAt(name, hint)) {
      if (value->kind() == Value::Kind::Property) return nullptr;
      Meter::Charge(1);
      return value;
    }
    // A closure's name, as `LookUpFurther` finds it first, charging for both calls; a property is left to it.
    const Value* value = current_->FindOuterAt(name, hint, placeless);
    if (!value || value->kind() == Value::Kind::Property) return nullptr;
    Meter::Charge(2);
    return value;
  }
  // The same for a name known to have no place in the current call (`Node::placeless`), as a closure's name of the
  // call that made it: only that call's place is tried.
  [[gnu::always_inline]] const Value* LookUpOuterAt(const Name& name, std::uint32_t hint) const {
    if (!current_) return LookUpAt(name, hint);
    const Value* value = current_->FindOuterOfPlaceless(name, hint);
    if (!value || value->kind() == Value::Kind::Property) return nullptr;
    Meter::Charge(2);
    return value;
  }
  // The same for a name node. Most are the current call's own names (`Node::own_place`), read at their places
  // without a check of whose they are.
  [[gnu::always_inline]] const Value* LookUpAt(const Node& name) const {
    if (current_) {
      if (const Value* value = current_->AtOwnPlace(name.own_place)) {
        if (value->kind() == Value::Kind::Property) return nullptr;
        Meter::Charge(1);
        return value;
      }
    }
    return LookUpAt(name.text, name.slot_hint, name.placeless);
  }
  Value LookUpFurther(const Name& name, std::uint32_t& hint) const;
  // A name that is most often a global, as a function's is: a call that links to no other scope and surely lacks
  // the name has it read from the global object at once. Then `at_once` is true and `value` is the global's, or null
  // when there is none; otherwise the name is looked up as any other.
  struct GlobalAtOnce {
    bool at_once;
    const Value* value;
  };
  // With `placeless`, the name is known to have no place in the current call (`Node::placeless`).
  [[gnu::always_inline]] GlobalAtOnce FindGlobalAtOnce(const Name& name, std::uint32_t& hint,
                                                       bool placeless = false) const {
    if (!current_ || current_->Outer || !(placeless ? current_->LacksAdded() : current_->Lacks(name)))
      return {false, nullptr};
    Meter::Charge(1);  // for the call passed over, as the full search charges it
    return {true, global_->Members.Find(name, hint)};
  }
  // What a global found by `FindGlobalAtOnce` reads as.
  Value ReadGlobal(const Value* value) const {
    if (!value) return {};
    if (value->kind() == Value::Kind::Property) return BoundGlobal(*value);
    return *value;
  }

  // These act on the current scope, or on the global object at the top level.
  void SetVariable(const Name& name, Value value) {
    std::uint32_t hint = NamePlaces::kNone;
    SetVariable(name, std::move(value), hint);
  }
  // The same, trying the place where `hint` last found the name.
  void SetVariable(const Name& name, Value value, std::uint32_t& hint) {
    Store(current_, name, std::move(value), hint);
  }
  void RemoveVariable(const Name& name) {
    if (current_) {
      current_->Remove(name);
    } else {
      global_->Members.Remove(name);
    }
  }
  // Sets a variable of `scope`, or a global without one.
  [[gnu::always_inline]] void Store(CallScope* scope, const Name& name, Value value, std::uint32_t& hint) const {
    if (scope) return scope->Set(name, std::move(value), hint);
    StoreGlobal(name, std::move(value), hint);
  }
  void StoreGlobal(const Name& name, Value value, std::uint32_t& hint) const;
  // What a global that is a property object reads as.
  Value BoundGlobal(const Value& property) const;

  // Every object that `new`, a literal or a built-in makes comes from here. The constructor always runs blocking.
  Value CreateNewObject(AbstractFunctionObject& constructor, bool invoke_constructor = true,
                        OptionalArguments args = {});
  // The two ends of `CreateNewObject`, for a `new` that runs its constructor itself between them: the object that
  // `constructor` makes of `args`, given its constructor and prototype; and showing it to the listeners.
  Value MakeInstance(AbstractFunctionObject& constructor, Arguments args);
  void Announce(const Value& instance, AbstractFunctionObject& constructor) const;
  // A plain object; `members` is how many members it will be given, which it makes room for at once.
  Ref<ObjectValue> CreateNewObject(std::uint32_t members = 0);
  Ref<ArrayObject> CreateNewArray(Arguments elements = {});

  // Notes where evaluation has got to, for an error that its thrower cannot place.
  void Reached(const Node& node) {
    if (node.line != 0) ReachedPlaced(node);
  }
  // The same for a node that has a place.
  void ReachedPlaced(const Node& node) { reached_ = {node.line, node.column}; }
  // Gives an error without a place the place last reached, with the call stack as it is now.
  void PlaceError(QelScriptException& error) { PlaceError(error, reached_.line, reached_.column); }
  // An error that the host threw with its text alone has an error object without a place (a limit, "Call stack
  // overflow.", a bad argument); it takes this one, as an error without an object does.
  void PlaceError(QelScriptException& error, int line, int column);
  // A host failure stays one until it leaves a call, but keeps the place last reached for the error it becomes.
  void PlaceError(HostError& failure) {
    if (!failure.Error) failure.Error = CreateErrorObject(reached_.line, reached_.column, Text(failure.what()));
  }

  Ref<ErrorObject> CreateErrorObject(const Node& node, Text message) {
    return CreateErrorObject(node.line, node.column, std::move(message));
  }
  Ref<ErrorObject> CreateErrorObject(int line, int column, Text message);
  QelScriptRuntimeException CreateRuntimeError(const Node& node, const std::string& message);

  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  // Gives `error` its place and the calls running now as its stack.
  void Place(ErrorObject& error, int line, int column);

  ScriptRunningMachine& srm_;
  std::weak_ptr<const void> machine_life_;
  Ref<ObjectValue> global_;
  ScopeStack call_stack_;
  CallScope* current_ = nullptr;
  const CallScope* loops_as_awaiting_ = nullptr;
  std::size_t nesting_ = 0;
  struct {
    int line = 0;
    int column = 0;
  } reached_;
};

// Each call makes its own objects for the inner functions; the parameters come after them and may hide them.
void BindInnerFunctions(CallScope& scope, ScriptContext& context, const FunctionInfo& info);
// What it charges a call that binds its parameters as they are passed, whose inner functions are all anonymous.
[[gnu::always_inline]] inline void ChargeAnonymousInnerFunctions(const FunctionInfo& info) {
  for (std::uint32_t i = info.AnonymousInnerFunctions; i != 0; --i) Budget::Spend(1);
}

// Starts a call of the script function of a scope made by `CallScope::ForCall`, whose arguments have been passed
// into it: binds its names. The form's `RunFunctionBody` then runs the body that it gives.
[[gnu::always_inline]] inline const FunctionInfo& BeginCall(ScriptContext& context, CallScope& scope,
                                                            const Node* call) {
  Budget::Spend(kStepsPerCall);
  const FunctionInfo& info = *static_cast<FunctionObject&>(*scope.CurrentFunction).Info;
  context.TopScope().PointAt(call);
  if (!info.BindsOnlyParameters) [[unlikely]] {
    if (info.IsInner) {
      // It may write the caller's names.
      if (CallScope* caller = context.CurrentCallScope()) caller->KeepPassedValues();
      scope.Outer = context.CurrentCallScope();
    }
    if (info.InnerScope && !info.InnerScope->Functions.empty()) BindInnerFunctions(scope, context, info);
  }
  scope.BindParameters(info);
  return info;
}

}  // namespace quorvel::script
