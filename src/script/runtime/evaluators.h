#pragma once

#include <array>
#include <type_traits>

#include "script/runtime/access.h"
#include "script/runtime/evaluation.h"
#include "script/runtime/machine.h"
#include "script/runtime/run_limits.h"

// One evaluator for each kind of node. They read children by position, as the grammar lays them out.
//
// The evaluators are written once, in the .inc files beside this one, and compiled twice: into `blocking`, where they
// are plain functions that return values, and into `awaiting`, where those that evaluate other nodes are coroutines.
// The awaiting form hands a subtree in which nothing can wait to the blocking form, so it pays for a coroutine only
// where a wait can happen. The tree and the context that an evaluation refers to outlive it.
namespace quorvel::script {

// A node that stands for the object that `new` has just made, in a copy of the rest of the expression.
struct ReplacedCommonTree : Node {
  Value Object;
};

// The class that a template declares. Its base class makes its objects.
class TemplateConstructorObject final : public TypedNativeFunctionObject {
 public:
  TemplateConstructorObject(const Node& definition, TypedNativeFunctionObject& base);

  bool HasParameter(const Name& name) const;

  Value CreateObject(ScriptContext& context, Arguments args) override {
    return typed_constructor_->CreateObject(context, args);
  }
  Ref<ObjectValue> CreatePrototype(ScriptContext& context) override {
    return typed_constructor_->CreatePrototype(context);
  }
  Evaluation Invoke(ScriptContext& context, const Value& owner, ValueList args, Form form) override {
    return typed_constructor_->Invoke(context, owner, std::move(args), form);
  }
  void VisitReferences(ReferenceVisitor& visit) override {
    ObjectValue::VisitReferences(visit);
    visit(typed_constructor_);
  }

  const NodePtr TemplateTag;

 private:
  NodePtr parameters_;
  Ref<TypedNativeFunctionObject> typed_constructor_;
};

// ---- The parts that are the same in both forms (evaluators.cpp) ----
[[gnu::always_inline]] inline Value ConstantOf(const Node& literal) {
  switch (literal.kind) {
    case NodeKind::CONST_VALUE: {
      const auto& constant = static_cast<const ConstValueNode&>(literal).ConstValue;
      const double* number = std::get_if<double>(&constant);
      return number ? Value(*number) : Value(std::get<Text>(constant));
    }
    case NodeKind::LIT_TRUE:
      return true;
    case NodeKind::LIT_FALSE:
      return false;
    case NodeKind::LIT_NAN:
      return Value::NaN();
    default:
      return {};
  }
}

Value AnonymousFunctionNodeParser(const Node& node, ScriptContext& context);
// The branch of a `?:` node that its condition's value chooses.
const Node& ChooseBranch(const Node& node, ScriptContext& context, const Value& condition);
Name KeyOf(const Node& key);
// Errors at `access`, a member or an element, whose owner is null, with the owner's name if it is a plain name.
[[noreturn]] void ThrowNullOwner(const Node& access, ScriptContext& context, const std::string& message);
// That a member of `owner` can be read or written at `node`; throws if not.
void CheckOtherMemberOwner(const Node& node, ScriptContext& context, const Value& owner);
[[gnu::always_inline]] inline void CheckMemberOwner(const Node& node, ScriptContext& context, const Value& owner) {
  // A script object always has members.
  if (owner.kind() != Value::Kind::Object) CheckOtherMemberOwner(node, context, owner);
}
Value TemplateDefineNodeParser(const Node& node, ScriptContext& context);

// The value of a leaf that is a name other than "script", which the tree builder tells apart.
[[gnu::always_inline]] inline Value NameValue(const Node& name, ScriptContext& context) {
  return context.LookUp(name.text, name.slot_hint, name.placeless);
}
// The value of any leaf.
[[gnu::always_inline]] inline Value EvaluateLeaf(const Node& node, ScriptContext& context) {
  if (node.shape == Shape::Name) return NameValue(node, context);
  if (node.shape == Shape::Number) return NumberOf(node);
  if (node.shape == Shape::This) return context.ThisObject();
  if (node.shape == Shape::Script) return &context.GlobalObject();
  return ConstantOf(node.Child(0));
}
// Gives the error being handled the position of the call that it is leaving, unless it has an error object already.
// Only within a handler of errors.
[[noreturn]] void RethrowAt(const Node& call, ScriptContext& context);
// What every node costs before its evaluator runs. False when the machine has been told to stop. The budget's check
// and the stop come together in one comparison, which is seldom true. A node that the caller knows to have a place
// (a leaf always has one) notes it without a test.
bool EnterWhenDue(const Node& node, ScriptContext& context);
[[gnu::always_inline]] inline bool Enter(const Node& node, ScriptContext& context, bool placed = false) {
  Meter::Charge(1);
  if (Budget::Due()) [[unlikely]]
    return EnterWhenDue(node, context);
  if (placed) {
    context.ReachedPlaced(node);
  } else {
    context.Reached(node);
  }
  return true;
}

// A sequence's last value gives way to the next statement's. A value that holds a text or a cell lives until the next
// statement has given its own, and any other has nothing to let go of, so the next takes its place without the swap
// of an assignment.
[[gnu::always_inline]] inline void TakeNext(Value& last, Value&& next) {
  if (last.kind() < Value::Kind::Text) {
    ::new (&last) Value(std::move(next));
  } else {
    last = std::move(next);
  }
}

// Whether a loop goes on, by its test's value. It is nearly always a plain truth value, which takes no call; for any
// other, a Boolean object holds, and anything else is an error at the loop.
bool TestHoldsOther(const Node& loop, ScriptContext& context, const Value& test);
[[gnu::always_inline]] inline bool TestHolds(const Node& loop, ScriptContext& context, const Value& test) {
  return test.IsBoolean() ? test.IsTrue() : TestHoldsOther(loop, context, test);
}
// Which child of an `if` a condition's value chooses: 1 or 2 for a truth value, and 0 for anything else, after which
// the statement gives false.
[[gnu::always_inline]] inline std::size_t BranchChosen(const Value& condition) {
  if (!condition.IsBoolean()) return 0;
  return condition.IsTrue() ? 1 : 2;
}

namespace blocking {
namespace fused {
// A name of the current call found once, as a loop starts, for the steps that read it in every round: the call's
// places stay where they are, so only whether its place holds a value is read each time.
struct Local {
  Value* value;
  std::uint8_t* state;
};
}  // namespace fused
// The place in the current call of the variable of a `for` loop that the tree runs, as `k` of `for (...; k < 10;
// k++)`: a name that its test compares with a number and its fused step steps by one. Its value is null where the
// loop has no such test and step, the name no place, or the step no program yet (fused.cpp).
fused::Local FindLoopVariable(const Node* test, const Node* step, ScriptContext& context);
// Runs such a loop's step, as `RunFusedStep` runs it, by the variable's place.
void StepLoopVariable(const Node& step, ScriptContext& context, const fused::Local& place);
// Enters a subtree of the shape `Shape::Fused` and gives its value (fused.cpp).
Value EvaluateFused(const Node& node, ScriptContext& context);
// The same for a loop's step, whose value no one reads: `k++` runs without its steps.
void RunFusedStep(const Node& node, ScriptContext& context);
// The same for a loop's or a branch's test: its truth value, or `Other` when it gives none, with what it gave in
// `other`.
enum class Truth : std::uint8_t { False, True, Other };
Truth EvaluateFusedTest(const Node& node, ScriptContext& context, Value& other);
// A call of a script method by `call`, with `owner` as `this`, whose body is one fused subtree, or the `return` of
// one, that reads only `this`, its members, the method's parameters and numbers: the body's value in `result`,
// computed without the call, charged and placed as the call is. False, with nothing charged, where the call would be
// cut short or run otherwise; then the call runs (method_bodies.cpp).
bool RunMethodInPlace(const Node& call, ScriptContext& context, const Value& owner, const FunctionInfo& info,
                      Value& result);
// The same for a call of a member of a name's value, as `army.grow(1)`, whose node has been entered, from its start:
// the owner and the method found as the call finds them. In a loop's rounds, `owner` is the name's place, as the
// rounds found it (`fused::Local`).
bool EvaluateMethodInPlace(const Node& call, ScriptContext& context, Value& result,
                           const fused::Local* owner = nullptr);
// The same for a node of `kAddMethodEntry`, as `total += army.strength()`, with the places of the owner's name and of
// the name that it adds to, or null.
bool AddMethodEntryInPlace(const Node& node, ScriptContext& context, Value& result, const fused::Local* owner,
                           const fused::Local* sum);
// `first` plus or minus a value computed in place that is no number, as `total += …`'s operator computes it.
Value SummedOther(const Node& sum, double first, const Value& value, ScriptContext& context);
// What `total += …` assigns, in `assigned`: `first` plus or minus the value computed in place, as the operator
// computes it. `assigned` may be `value`.
[[gnu::always_inline]] inline void Summed(const Node& sum, double first, const Value& value, ScriptContext& context,
                                          Value& assigned) {
  if (value.kind() == Value::Kind::Number) [[likely]] {
    assigned = Value(sum.kind == NodeKind::PLUS ? first + value.Number() : first - value.Number());
  } else {
    assigned = SummedOther(sum, first, value, context);
  }
}
// The same for a node of either of the two evaluators of a method's call (`kMethodCallEntry`, `kAddMethodEntry`),
// whose node has been entered: its value, computed as its evaluator computes it before it calls the method. In a
// loop's rounds, with the places of the names, as there.
[[gnu::always_inline]] inline bool MethodEntryInPlace(const Node& node, ScriptContext& context, Value& result,
                                                      const fused::Local* owner, const fused::Local* sum) {
  if (node.entry == kMethodCallEntry)
    return node.fused_misses < Node::kMostFusedMisses && EvaluateMethodInPlace(node, context, result, owner);
  // `total += army.strength()` where the rounds found `total`, as `AddMethodEntryInPlace` adds, without its frame.
  const Node& operation = node.Child(1);
  if (!sum || !CallScope::HoldsValue(sum->state) || sum->value->kind() != Value::Kind::Number ||
      operation.shape != Shape::Placed || operation.Child(1).shape != Shape::Placed)
    return AddMethodEntryInPlace(node, context, result, owner, sum);
  const std::uint64_t start = Meter::steps;
  const double first = sum->value->Number();
  // The variable found, the operator, its first operand and the call entered, and the operand found.
  Meter::Charge(5);
  if (!EvaluateMethodInPlace(operation.Child(1), context, result, owner)) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  Summed(operation, first, result, context, result);
  *sum->value = result;
  return true;
}
// Such a node that `MethodEntryInPlace` could not compute, evaluated as its evaluator goes on from there.
Value CallMethodEntry(const Node& node, ScriptContext& context);
// The same for a call of `closure` with no values passed, whose body only adds numbers or the names of its maker's
// call to such names and ends in the `return` of one (closure_bodies.cpp).
bool RunClosureInPlace(const Node& call, ScriptContext& context, FunctionObject& closure, Value& result);
// Runs the rounds of a `for` loop whose start has run, whose test and step are those of its variable at `counter`
// (`FindLoopVariable`) and whose body is one `total += next()` (`kAddCallEntry`): the places of the name added to and
// of the name called are found once, as the call's places stay where they are while it lasts, and each round runs as
// the tree runs it, the closure's value added in place where it runs without its call. False, having run nothing,
// where either name has no place (closure_bodies.cpp).
bool RunClosureRounds(const Node& loop, const Node& test, const Node& body, const Node& step, ScriptContext& context,
                      const fused::Local& counter);
// The same for a call by its plain name of a function of `info` that is no closure, whose body only compares and
// computes with its parameters and numbers, where one of its `if`s returns or its final `return` gives a leaf or an
// operator of two (plain_bodies.cpp): `Ended`, with the value, a number, in `result`. `Tested`, where
// `may_go_on` and its `if`s have all passed, charged as the call charges them with the values passed in `values`
// (room for `kMostPlainParameters`): the call then goes on from its final `return`, its block and values bound
// charged already. `Called`, with nothing charged, where the call runs. Only for a site that is not left to the
// call (`Node::fused_misses`).
enum class PlainCall : std::uint8_t { Ended, Tested, Called };
inline constexpr std::size_t kMostPlainParameters = 4;
PlainCall RunPlainInPlace(const Node& call, ScriptContext& context, const FunctionInfo& info, bool may_go_on,
                          double& result, double* values);
// Goes on with such a call that has been `Tested`, of `script`, from its final `return`, and gives its value: without
// a block where that `return` computes only with parameters, numbers and calls of such bodies (plain_bodies.cpp).
Value GoOnInPlace(const Node& call, ScriptContext& context, FunctionObject& script, const double* values);
// Runs a `for` loop whose start has run, its rounds laid out as one list of items (fused_rounds.cpp), and gives its
// value in `result`; false when the loop is left to the tree.
bool RunRounds(const Node& loop, ScriptContext& context, Value& result);
// The same for a `for`-`in` loop, whose variable its evaluator binds: its body laid out, or null when the loop is
// left to the tree; and one round of it, which gives the signal that ended it early, if any, with the round's value
// in `last[0]` of `kRoundLevels` values, which hold the values of the blocks in it and which the round leaves empty
// but for that one.
struct Rounds;
inline constexpr std::uint8_t kRoundLevels = 4;
const Rounds* RoundsOfEach(const Node& loop);
Signal RunEachRound(const Rounds& rounds, ScriptContext& context, Value* last);
}  // namespace blocking

// Enters a node and gives its value: a leaf's at once, any other's by the evaluator that `evaluators` has for its kind
// (or its own entry, `Node::entry`).
template <typename Result, typename Evaluators>
[[gnu::always_inline]] inline Result EvaluateBy(const Evaluators& evaluators, const Node& node,
                                                ScriptContext& context) {
  if (node.shape != Shape::Placed) [[unlikely]] {
    // Names are the most common leaves.
    if (node.shape == Shape::Name) return Enter(node, context, /*placed=*/true) ? NameValue(node, context) : Value();
    // Nothing in it can wait, so both forms evaluate it alike.
    if (node.shape == Shape::Fused) return blocking::EvaluateFused(node, context);
    if (node.IsLeaf()) return Enter(node, context, /*placed=*/true) ? EvaluateLeaf(node, context) : Value();
    if (!Enter(node, context)) return Value();
  } else if (!Enter(node, context, /*placed=*/true)) {
    return Value();
  }
  return evaluators[node.entry](node, context);
}

// Each form's evaluators, by the kind of node, which fits a byte.
inline constexpr std::size_t kEvaluatorCount = 256;
static_assert(MAX_TOKENS <= static_cast<int>(kEvaluatorCount));
static_assert(kMethodCallEntry < kEvaluatorCount - 1 && kAddMethodEntry < kEvaluatorCount - 1 &&
                  kAddCallEntry < kEvaluatorCount - 1,
              "the last entry is the end of input's");

// ---- Each form's ways in ----
namespace blocking {
using Evaluator = Value (*)(const Node& node, ScriptContext& context);
extern const std::array<Evaluator, kEvaluatorCount> kEvaluators;
[[gnu::always_inline]] inline Value Evaluate(const Node& node, ScriptContext& context) {
  return EvaluateBy<Value>(kEvaluators, node, context);
}
Value Locate(const Node& node, ScriptContext& context, AccessValue& place);
// The children of a node in turn, as `ParseChildNodes` evaluates them, in a part that cannot wait.
Value ParseChildNodes(const Node& node, ScriptContext& context);
// The value of a loop's or a branch's test in a part that cannot wait, with a comparison computed in place.
Value EvaluateTest(const Node& test, ScriptContext& context);
// The body of a script function, whose scope has been made.
Value RunFunctionBody(ScriptContext& context, Ref<CallScope> scope, const FunctionInfo& info);
}  // namespace blocking

namespace awaiting {
using Evaluator = Evaluation (*)(const Node& node, ScriptContext& context);
extern const std::array<Evaluator, kEvaluatorCount> kEvaluators;
[[gnu::always_inline]] inline Evaluation Evaluate(const Node& node, ScriptContext& context) {
  // Nothing below it can wait, so it cannot tell the forms apart.
  if (!node.may_wait) return blocking::Evaluate(node, context);
  return EvaluateBy<Evaluation>(kEvaluators, node, context);
}
Evaluation RunFunctionBody(ScriptContext& context, Ref<CallScope> scope, const FunctionInfo& info);
// The same as `blocking::CallMethodEntry`, in this form.
Evaluation CallMethodEntry(const Node& node, ScriptContext& context);
// The rest of an `if` statement, whose node has been entered, from its test's evaluation.
Evaluation GoOnFromTest(const Node& node, ScriptContext& context, Evaluation test);
}  // namespace awaiting

}  // namespace quorvel::script
