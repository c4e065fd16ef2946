#pragma once

#include <memory>
#include <optional>
#include <string>

#include "script/runtime/errors.h"
#include "script/runtime/functions.h"

namespace quorvel::script {

class ScriptRunningMachine;

// One call of a script function, or the body of a tag.
class CallScope final : public Cell {
 public:
  // Without a function it is the entry scope of a context.
  CallScope(Value this_object, AbstractFunctionObject* function)
      : ThisObject(std::move(this_object)),
        CurrentFunction(function),
        Outer(function ? function->OuterCallScope() : nullptr) {}

  void PointAt(const Node* node) {
    if (node) PointAt(node->line, node->column);
  }
  void PointAt(int line, int column) {
    Line = line;
    CharIndex = column;
  }
  // "at name(file) (line:char)"
  std::string ToString() const;

  void VisitReferences(ReferenceVisitor& visit) override;

  // A call keeps its arguments aside, and makes its "__args__" list only when something looks for that name.
  void KeepArguments(std::optional<ValueList> args) {
    kept_arguments_ = std::move(args);
    arguments_kept_ = true;
  }
  // The "__args__" variable, made now if it is still kept aside; null if this scope never had it.
  Value* FindArguments() {
    if (!arguments_kept_) return nullptr;
    arguments_kept_ = false;
    Variables.Set(KEY_ARGS, kept_arguments_ ? MakeRef<HostList>(std::move(*kept_arguments_)) : nullptr);
    kept_arguments_.reset();
    return Variables.Find(KEY_ARGS);
  }

  Value ThisObject;
  Ref<AbstractFunctionObject> CurrentFunction;
  // Where name lookup goes on: an anonymous function's closure, or the caller of a named inner function.
  Ref<CallScope> Outer;
  MemberTable Variables;
  // Of the last call made from here, or of the error raised here.
  int Line = 0;
  int CharIndex = 0;

 private:
  std::optional<ValueList> kept_arguments_;
  bool arguments_kept_ = false;
};

// A frame of an error's "stack".
class CallScopeObject final : public ObjectValue {
 public:
  explicit CallScopeObject(Ref<CallScope> scope) : scope_(std::move(scope)) {}

  Text ToString() override { return Text(scope_->ToString()); }
  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  Ref<CallScope> scope_;
};

// A variable: the table that holds its name, or the global object's when none does.
struct VariablePlace {
  CallScope* scope;  // null for a global
  MemberTable& table;
  Value* value;  // null when it is not set; good until the table changes
};

// The state of one evaluation: its machine, its global object and its stack of calls.
class ScriptContext final : public Cell {
 public:
  static constexpr std::size_t MAX_STACK = 50;

  // Keeps a scope on the call stack while it lives.
  class Activation {
   public:
    // With `link_ends`, the scope's link to its caller ends with the call.
    Activation(ScriptContext& context, Ref<CallScope> scope, bool link_ends = false);
    // A call that waits hands its activation to the coroutine that waits for it.
    Activation(Activation&& other) noexcept
        : context_(other.context_), scope_(std::move(other.scope_)), link_ends_(other.link_ends_) {}
    Activation(const Activation&) = delete;
    ~Activation();

   private:
    ScriptContext& context_;
    Ref<CallScope> scope_;  // null once handed on
    bool link_ends_;
  };

  // Counts recursion that pushes no scope: through host functions, `eval` and fresh contexts.
  class Nesting {
   public:
    explicit Nesting(ScriptContext& context);
    Nesting(const Nesting&) = delete;
    ~Nesting() { --context_.nesting_; }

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
  const MeteredVector<Ref<CallScope>>& CallStack() const { return call_stack_; }
  Value ThisObject() const { return current_ ? current_->ThisObject : Value(global_); }

  // These look through the current scope, the scopes that it links to, and the global object.
  VariablePlace FindVariable(const Name& name, std::uint32_t& hint) const {
    for (CallScope* scope = current_; scope; scope = scope->Outer.get()) {
      Meter::Charge(1);
      if (Value* value = scope->Variables.Find(name, hint)) return {scope, scope->Variables, value};
      if (name == KEY_ARGS) {
        if (Value* value = scope->FindArguments()) return {scope, scope->Variables, value};
      }
    }
    return {nullptr, global_->Members, global_->Members.Find(name, hint)};
  }
  Value LookUp(const Name& name, std::uint32_t& hint) const {
    // Most names are found where they were found last, in the innermost table: that needs no frame of its own.
    MemberTable& innermost = current_ ? current_->Variables : global_->Members;
    if (const Value* value = innermost.FindAt(name, hint); value && value->kind() != Value::Kind::Property) {
      if (current_) Meter::Charge(1);
      return *value;
    }
    return LookUpFurther(name, hint);
  }
  Value LookUpFurther(const Name& name, std::uint32_t& hint) const;

  // These two act on the current scope, or on the global object at the top level.
  void SetVariable(const Name& name, Value value) { Locals(name).Set(name, std::move(value)); }
  // The same, trying the slot where `hint` last found the name.
  void SetVariable(const Name& name, Value value, std::uint32_t& hint) {
    MemberTable& locals = Locals(name);
    if (Value* stored = locals.Find(name, hint)) {
      *stored = std::move(value);
    } else {
      locals.Set(name, std::move(value));
    }
  }
  void RemoveVariable(const Name& name) { Locals(name).Remove(name); }

  // Every object that `new`, a literal or a built-in makes comes from here. The constructor always runs blocking.
  Value CreateNewObject(AbstractFunctionObject& constructor, bool invoke_constructor = true,
                        OptionalArguments args = {});
  Ref<ObjectValue> CreateNewObject();
  Ref<ArrayObject> CreateNewArray(Arguments elements = {});

  // Notes where evaluation has got to, for an error that its thrower cannot place.
  void Reached(const Node& node) {
    if (node.line != 0) reached_ = {node.line, node.column};
  }
  // Gives an error without a place the place last reached, with the call stack as it is now.
  void PlaceError(QelScriptException& error) {
    if (!error.Error) error.Error = CreateErrorObject(reached_.line, reached_.column, Text(error.what()));
  }

  Ref<ErrorObject> CreateErrorObject(const Node& node, Text message) {
    return CreateErrorObject(node.line, node.column, std::move(message));
  }
  Ref<ErrorObject> CreateErrorObject(int line, int column, Text message);
  QelScriptRuntimeException CreateRuntimeError(const Node& node, const std::string& message);

  void VisitReferences(ReferenceVisitor& visit) override;

 private:
  MemberTable& Locals(const Name& name) const {
    if (!current_) return global_->Members;
    if (name == KEY_ARGS) current_->FindArguments();
    return current_->Variables;
  }

  ScriptRunningMachine& srm_;
  std::weak_ptr<const void> machine_life_;
  Ref<ObjectValue> global_;
  MeteredVector<Ref<CallScope>> call_stack_;
  CallScope* current_ = nullptr;
  std::size_t nesting_ = 0;
  struct {
    int line = 0;
    int column = 0;
  } reached_;
};

}  // namespace quorvel::script
