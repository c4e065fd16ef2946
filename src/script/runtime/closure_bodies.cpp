// A closure whose body only adds to the names of the call that made it and gives one of them back, run without its
// call.
//
// The call is the reference. A closure such as `function () { count += step; return count; }` has a body of
// statements that each add a number or another such name to a name of its maker's call (fused subtrees of
// `Whole::OuterNameAdded`), ending in the `return` of such a name. Once a call of it has lowered those statements, a
// call with no values passed adds and reads in the maker's places at once, and charges at once what the call would
// charge: its block, the call, the body entered, each statement, the `return` and its name entered and read. Wherever
// the budget would be due anywhere inside, the call would overflow the stack, or a name is not a number where its node
// found it last, it changes nothing and the call runs. So every step, place and result is the call's own.

#include "script/runtime/bodies_in_place.h"
#include "script/runtime/fused_shapes.h"
#include "script/runtime/in_place.h"

namespace quorvel::script::blocking {
namespace fused {
namespace {

using enum NodeKind;

// Of the statements before the `return`; a body with more is called.
constexpr std::size_t kMostStatements = 4;

// What a call of the function needs to know to run its body without its block, kept with its final `return`.
struct ClosureBody final : NodeCache {
  bool runs = false;  // false for a body of any other kind, which is always called
  std::uint8_t count = 0;
  const Node* statements[kMostStatements] = {};
  // What the call charges before the read of the name that it gives back: its block, the call itself, the body and
  // each statement, the `return` and its name entered.
  std::uint64_t steps = 0;
};

// Whether the function's body is one that runs without its call, and what that needs, once its statements are
// lowered. False, with `lowered` false, where a call has not lowered them yet.
bool Find(const FunctionInfo& info, ClosureBody& body, bool& lowered) {
  lowered = true;
  if (!info.BodyTree) return false;
  const Node& block = *info.BodyTree;
  // A call with no values passed that binds nothing: what `CallScriptWith` runs as its body.
  if (block.kind != BLOCK || !info.Args.empty() || info.BindsInPlacesUpTo < 0 || block.children.empty() ||
      block.children.size() > kMostStatements + 1)
    return false;
  const Node& returned = *block.children.back();
  if (info.FinalReturn != &returned || returned.shape != Shape::Placed || returned.children.size() != 1) return false;
  const Node& name = returned.Child(0);
  if (name.shape != Shape::Name || !name.placeless || name.name_and_number) return false;
  body.steps = CallScope::StepsToMake(info, 0) + kStepsPerCall + 3;
  for (std::size_t i = 0; i + 1 < block.children.size(); ++i) {
    const Node& statement = block.Child(i);
    if (statement.returns_on_test || statement.shape != Shape::Fused ||
        statement.fused_misses >= Node::kMostFusedMisses)
      return false;
    const auto* program = static_cast<const Program*>(statement.cache.get());
    if (!program) {
      lowered = false;
      return false;
    }
    if (program->whole != Whole::OuterNameAdded) return false;
    // Each read of a name and the write's, as `AddToOuterName` charges them, and the nodes entered.
    body.steps += (program->steps[1].op == Op::OuterNameNumber ? 6 : 4) + program->entered;
    body.statements[body.count++] = &statement;
  }
  body.runs = true;
  return true;
}

// The function's body, if it runs without its call. A function's final `return` has no other use for its cache.
[[gnu::always_inline]] inline const ClosureBody* BodyOf(const FunctionInfo& info) {
  const Node* returned = info.FinalReturn;
  return returned ? KnownBody<ClosureBody>(returned->cache, info) : nullptr;
}

}  // namespace
}  // namespace fused

using namespace fused;

namespace {

// The rest of `RunClosureInPlace` once the body is known, for its `count` statements: with `kOne`, the one statement
// of most such bodies, as `count += step;`, whose addition the compiler then keeps out of memory.
template <bool kOne>
[[gnu::always_inline]] inline bool RunBody(const Node& call, ScriptContext& context, CallScope& maker,
                                           const FunctionInfo& info, const ClosureBody& body, Value& result) {
  const std::uint8_t count = kOne ? 1 : body.count;
  Addition additions[kOne ? 1 : kMostStatements];
  for (std::uint8_t i = 0; i < count; ++i) {
    const Node& statement = *body.statements[i];
    // A statement left to the tree is the call's own.
    if (statement.fused_misses >= Node::kMostFusedMisses) return false;
    const auto& program = *static_cast<const Program*>(statement.cache.get());
    const Node& added = *program.steps[0].node;
    if (program.target->slot_hint != added.slot_hint ||
        !FindAddition(program, maker.FindBoundAt(added.text, added.slot_hint), &maker, additions[i])) {
      // A site whose names are odd time and again is left to the call.
      ++call.fused_misses;
      return false;
    }
  }
  const Node& name = info.FinalReturn->Child(0);
  const Value* given = maker.FindBoundAt(name.text, name.slot_hint);
  if (!given || given->kind() == Value::Kind::Property) {
    ++call.fused_misses;
    return false;
  }
  // The last check of the budget inside the call is at the name returned, before its read is charged.
  const std::uint64_t start = Meter::steps;
  Meter::Charge(body.steps);
  if (Budget::Due()) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  Meter::Charge(2);
  for (std::uint8_t i = 0; i < count; ++i) {
    const Addition& addition = additions[i];
    const double operand = addition.Operand();
    const double number = addition.slot->Number();
    ::new (addition.slot) Value(addition.minus ? number - operand : number + operand);
  }
  result = *given;
  // The caller's frame points at the call, as the call's start leaves it, and the name returned is the last node
  // reached.
  context.TopScope().PointAt(call.line, call.column);
  context.ReachedPlaced(name);
  return true;
}

// `RunClosureInPlace`, inline where a counted loop's rounds call it.
[[gnu::always_inline]] inline bool RunClosure(const Node& call, ScriptContext& context, FunctionObject& closure,
                                              Value& result) {
  CallScope* maker = closure.Closure.get();
  if (!maker || call.fused_misses >= Node::kMostFusedMisses || context.Depth() >= ScriptContext::MAX_STACK)
    return false;
  const FunctionInfo& info = *closure.Info;
  const ClosureBody* body = BodyOf(info);
  if (!body) return false;
  if (const Node* list = call.ChildOrNull(1); list && !list->children.empty()) return false;
  if (body->count == 1) return RunBody</*kOne=*/true>(call, context, *maker, info, *body, result);
  return RunBody</*kOne=*/false>(call, context, *maker, info, *body, result);
}

// `total += next()` of a counted loop's round, once its node has been entered, as `AddCallNodeParser` evaluates it
// where the closure runs without its call, with the places of `total` and `next` as the loop found them: the value
// assigned in `assigned`. False, with nothing charged, where the evaluator goes on to the assignment.
[[gnu::always_inline]] inline bool AddClosure(const Node& body, ScriptContext& context,
                                              const CallScope::FixedPlace& added, const CallScope::FixedPlace& called,
                                              Value& assigned) {
  const Node& sum = body.Child(1);
  if (sum.fused_misses >= Node::kMostFusedMisses || !CallScope::HoldsValue(added.state) ||
      !CallScope::HoldsValue(called.state) || added.value->kind() != Kind::Number)
    return false;
  auto* closure = called.value->As<FunctionObject>();
  if (!closure || !closure->Info || !closure->Closure) return false;
  const std::uint64_t start = Meter::steps;
  const double first = added.value->Number();
  // The variable found, the operator and its first operand entered, that operand read, the call entered and its
  // callee found; the budget is asked once, inside the call, for all of them.
  Meter::Charge(6);
  Value value;
  if (!RunClosure(sum.Child(1), context, *closure, value)) {
    Meter::steps = start;
    return false;
  }
  Summed(sum, first, value, context, assigned);
  *added.value = assigned;
  return true;
}

}  // namespace

// Flattened, as the compiler would leave the small reads of places out of line, which each call makes several times.
[[gnu::flatten]] bool RunClosureInPlace(const Node& call, ScriptContext& context, FunctionObject& closure,
                                        Value& result) {
  return RunClosure(call, context, closure, result);
}

// Flattened for the same reason.
[[gnu::flatten]] bool RunClosureRounds(const Node& loop, const Node& test, const Node& body, const Node& step,
                                       ScriptContext& context, const Local& counter) {
  const Node& name = body.Child(0);
  const Node& sum = body.Child(1);
  const Node& call = sum.Child(1);
  const Node& callee = call.Child(0);
  if (callee.placeless || sum.shape != Shape::Placed || call.shape != Shape::Placed || sum.HeadsLongChain())
    return false;
  CallScope* scope = context.CurrentCallScope();
  const CallScope::FixedPlace added = scope->PlaceOfName(name.text, name.slot_hint);
  const CallScope::FixedPlace called = scope->PlaceOfName(callee.text, callee.slot_hint);
  if (!added.value || !called.value) return false;
  while (!context.Srm().IsForceStop()) {
    // The test compares a name with a number, so the tree evaluates it as a condition.
    if (bool holds = false; CounterTestHolds(test, context, counter, holds)) [[likely]] {
      if (!holds) break;
    } else if (!TestHolds(loop, context, EvaluateTest(test, context))) {
      break;
    }
    // As `Evaluate` enters the body and runs its evaluator, which gives no signal; its value lasts the round.
    Value outcome;
    if (Enter(body, context, /*placed=*/true) && !AddClosure(body, context, added, called, outcome))
      outcome = CallMethodEntry(body, context);
    StepCounter(step, context, counter);
  }
  return true;
}

}  // namespace quorvel::script::blocking
