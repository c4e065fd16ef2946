#pragma once

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>

#include "script/runtime/evaluation.h"
#include "script/runtime/objects.h"

namespace quorvel::script {

class CallScope;
struct HostType;

// Anything that can be called or used with `new`.
class AbstractFunctionObject : public ObjectValue {
 public:
  explicit AbstractFunctionObject(Name name, Tag tag = Tag::Other) : ObjectValue(tag), FunName(std::move(name)) {}

  // The instance that `new` starts from; null stands for a plain object.
  virtual Value CreateObject(ScriptContext&, Arguments) { return {}; }
  virtual Ref<ObjectValue> CreatePrototype(ScriptContext& context);
  // Where name lookup goes on after a call's own variables.
  virtual CallScope* OuterCallScope() const { return nullptr; }

  Name FunName;  // empty for an anonymous function
};

// A function written in script. One made by `new Function()` has no record and does nothing.
class FunctionObject final : public AbstractFunctionObject {
 public:
  using TaggedClass = FunctionObject;
  static constexpr Tag kTag = Tag::ScriptFunction;

  FunctionObject();
  ~FunctionObject() override;

  static void operator delete(void* cell, std::size_t size) noexcept { Cell::operator delete(cell, size); }
  // An anonymous function that ends with only the members that it was made with keeps its block and its table for
  // the next one made (`CreateAndInitFunction`), counted as given back: a closure made in a loop takes the place of
  // the one that ended before it.
  static void operator delete(FunctionObject* function, std::destroying_delete_t) noexcept;
  // An anonymous function made so, its members and its prototype deferred as for any function, charged as if it
  // were made anew; null when none waits. It has no record yet.
  static FunctionObject* FromSpare(AbstractFunctionObject& constructor, AbstractFunctionObject& object_constructor,
                                   const Value& link);

  CallScope* OuterCallScope() const override { return Closure.get(); }
  Text ToString() override;
  void VisitReferences(ReferenceVisitor& visit) override;

  // What the "prototype" member holds until something reads or writes it; then it becomes the object made as the
  // function was, so that a closure that is only called costs no object.
  static const ExternalProperty* PendingPrototype();
  void DeferPrototype(AbstractFunctionObject& object_constructor, Value link);
  Value MakePrototype();

  // Its record, which lives in the tree of its program. The function holds it unless its maker's record holds it
  // already: a closure keeps the call that it was made in, which keeps its maker, whose record keeps the maker's body.
  void Record(const std::shared_ptr<const FunctionInfo>& info);
  const FunctionInfo* Info = nullptr;
  Ref<CallScope> Closure;  // of an anonymous function: the call in which it was made

 private:
  // Whether it can wait to be made anew.
  bool CanBeSpare() const;

  std::shared_ptr<const FunctionInfo> record_;  // empty where the maker's record holds `Info`
  // What the prototype is made of: its constructor and its "__proto__", both as they were when the function was.
  Ref<AbstractFunctionObject> prototype_constructor_;
  Value prototype_link_;
};

// Makes a script function with its own "prototype" object, and with `closure` as the call that it was made in, which
// it then keeps past its end.
Value CreateAndInitFunction(ScriptContext& context, const std::shared_ptr<const FunctionInfo>& info,
                            CallScope* closure = nullptr);

// The body of a host function that gives its value at once. One that captures nothing is held as a plain function,
// which a call reaches without a `std::function`; the built-ins are all such.
class NativeBody {
 public:
  using Plain = Value (*)(ScriptContext& context, const Value& owner, Arguments args);
  using General = std::function<Value(ScriptContext& context, const Value& owner, Arguments args)>;

  NativeBody() = default;
  NativeBody(std::nullptr_t) {}
  template <typename F>
  requires(!std::same_as<std::remove_cvref_t<F>, NativeBody> && !std::same_as<std::remove_cvref_t<F>, std::nullptr_t> &&
           std::is_invocable_r_v<Value, F&, ScriptContext&, const Value&, Arguments>) NativeBody(F&& body) {
    if constexpr (std::is_convertible_v<F, Plain>) {
      plain_ = body;
    } else {
      general_ = std::forward<F>(body);
    }
  }

  explicit operator bool() const { return plain_ || general_; }
  // The plain function that it runs, or null: a call may know a built-in by it.
  Plain AsPlain() const { return plain_; }
  [[gnu::always_inline]] Value operator()(ScriptContext& context, const Value& owner, Arguments args) const {
    return plain_ ? plain_(context, owner, args) : general_(context, owner, args);
  }

 private:
  Plain plain_ = nullptr;
  General general_;
};

// A function of the host. `owner` is the call's `this`. The collector cannot see what a body captures, so a body
// captures no `Ref` or `Value` that leads back to its function.
class NativeFunctionObject : public AbstractFunctionObject {
 public:
  using TaggedClass = NativeFunctionObject;
  static constexpr Tag kTag = Tag::NativeFunction;

  using Body = NativeBody;
  // Only calls a coroutine. The context, the owner and the arguments live until that has ended.
  using AsyncBody = std::function<Task<Value>(ScriptContext& context, const Value& owner, Arguments args)>;

  // The blocking form runs `body`; the awaiting form prefers `async_body`. Without a body to run, a call gives null.
  explicit NativeFunctionObject(Name name, Body body = {}, AsyncBody async_body = {})
      : AbstractFunctionObject(std::move(name), kTag),
        body_sync_(std::move(body)),
        body_async_(std::move(async_body)) {}

  // An override leaves both bodies empty, since a call may run the body that `BodyAtOnce` gives without it.
  virtual Evaluation Invoke(ScriptContext& context, const Value& owner, ValueList args, Form form);
  Text ToString() override;

  // The body that `Invoke` would run in `form` and that gives its value at once; null if there is none such.
  const Body* BodyAtOnce(Form form) const {
    return body_sync_ && (form == Form::Blocking || !body_async_) ? &body_sync_ : nullptr;
  }

  // True for a built-in whose call runs no script function and changes what no name and no named member holds, as
  // a list's `push`: a loop whose calls reach only such functions can run as the blocking form runs it.
  bool RunsNoScript = false;

 private:
  Body body_sync_;
  AsyncBody body_async_;
};

// A constructor for objects of a class of the host.
class TypedNativeFunctionObject : public NativeFunctionObject {
 public:
  using Factory = std::function<Value(Arguments args)>;
  using PrototypeBuilder = std::function<void(ObjectValue& prototype)>;

  explicit TypedNativeFunctionObject(Name name, Factory factory = {}, Body body = {}, PrototypeBuilder builder = {})
      : NativeFunctionObject(std::move(name), std::move(body)),
        factory_(std::move(factory)),
        builder_(std::move(builder)) {}
  // Creates through the type's constructor that takes as many arguments as are given.
  TypedNativeFunctionObject(const HostType& type, Name name) : NativeFunctionObject(std::move(name)), Type(&type) {}

  Value CreateObject(ScriptContext& context, Arguments args) override;
  Ref<ObjectValue> CreatePrototype(ScriptContext& context) override;

  // The script error for a `new` whose arguments no constructor takes.
  [[noreturn]] static void ThrowIncorrectParameters();

  const HostType* const Type = nullptr;

 private:
  Factory factory_;
  PrototypeBuilder builder_;
};

// Each adds a host function as a member named like it.
void DefineFunction(ObjectValue& object, const Name& name, NativeFunctionObject::Body body);
// The same for a built-in that `RunsNoScript`.
void DefineFunctionRunningNoScript(ObjectValue& object, const Name& name, NativeFunctionObject::Body body);
void DefineAsyncFunction(ObjectValue& object, const Name& name, NativeFunctionObject::AsyncBody body);

// The arguments of a call. Without a list, a script function finds null under "__args__".
using OptionalArguments = std::optional<ValueList>;

// Calls any function object. `call` is the node that the caller's frame then points at.
Evaluation Invoke(ScriptContext& context, Value owner, Value function, OptionalArguments args, Form form,
                  const Node* call = nullptr);
// The same in the blocking form with copies of `args`, which a script function takes without a list of its own, as
// a comparer that sorting calls again and again.
Value InvokeWithCopies(ScriptContext& context, Value owner, const Value& function, Arguments args);
Value InvokeWithCopies(ScriptContext& context, Value owner, const Value& function, const Value& first,
                       const Value& second);
class RepeatedCall;
namespace blocking {
// One call of a `RepeatedCall`'s script function, in the block of the one before when that has been left; the block
// is left again when nothing else has kept it.
Value CallAgain(RepeatedCall& call, const Value& first, const Value& second);
}  // namespace blocking
// Calls one function again and again with two values and no owner, as sorting calls its comparer, in the blocking
// form. A script function's call is made in the block of the one before when nothing has kept that.
class RepeatedCall {
 public:
  RepeatedCall(ScriptContext& context, Value function);
  RepeatedCall(const RepeatedCall&) = delete;
  ~RepeatedCall();

  Value operator()(const Value& first, const Value& second) {
    if (spare_ && order_.shape != Order::Shape::None) {
      if (double difference = 0; Subtract(first, second, difference)) return difference;
    }
    return script_ ? blocking::CallAgain(*this, first, second)
                   : InvokeWithCopies(context_, {}, function_, first, second);
  }

 private:
  friend Value blocking::CallAgain(RepeatedCall& call, const Value& first, const Value& second);

  // A function whose body is one `return` of the difference of its two values, or of a member of each, as most
  // comparers are, once a call of it has run: the difference is computed without a call, charged and placed as the
  // call is, wherever the call would not be cut short and its operands are numbers (sort_comparer.cpp).
  struct Order {
    enum class Shape : std::uint8_t { Unknown, None, Values, Members };
    Shape shape = Shape::Unknown;
    std::uint8_t left = 0;  // which of the two values the left operand reads, and the right
    std::uint8_t right = 1;
    std::uint64_t steps = 0;  // what the call charges
    const Node* expression = nullptr;
  };
  bool Subtract(const Value& first, const Value& second, double& difference);
  void FindOrder();

  ScriptContext& context_;
  Value function_;
  FunctionObject* script_ = nullptr;  // what `function_` holds, if that is a script function with a body
  Ref<CallScope> spare_;              // vacated
  bool binds_only_ = false;           // the function's `ReturnsWithoutArguments`, read once
  Order order_;
};
// What every call costs, besides its nodes.
inline constexpr int kStepsPerCall = 8;
// Both together.
Evaluation InvokeScope(ScriptContext& context, Ref<CallScope> scope, Form form, const Node* call);
// The same for a member of `owner`; null if that is not a function.
Evaluation InvokeIfExisted(ScriptContext& context, Value owner, const Name& name, OptionalArguments args, Form form);

}  // namespace quorvel::script
