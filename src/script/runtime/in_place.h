// The small parts of a call that it runs in place of the tree, in both forms alike: the `if`s that end it early and
// the arguments such as `n - 1`; and a counted loop's test.

#pragma once

#include <cmath>

#include "script/runtime/call_scope.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/operators.h"

namespace quorvel::script {

// Whether a loop's test of its variable and a number, as `k < 10`, holds, in `holds`, by the variable's place
// (`blocking::FindLoopVariable`): charged, checked and placed as `EvaluateCondition` does it. False where anything
// else, the budget due included, leaves it to the tree, with nothing charged.
[[gnu::always_inline]] inline bool CounterTestHolds(const Node& test, ScriptContext& context,
                                                    const blocking::fused::Local& place, bool& holds) {
  if (!place.value || !CallScope::HoldsValue(place.state) || place.value->kind() != Value::Kind::Number ||
      test.fused_misses >= Node::kMostFusedMisses) [[unlikely]]
    return false;
  const std::uint64_t start = Meter::steps;
  // The comparison's node, its name and both its leaves.
  Meter::Charge(4);
  if (Budget::Due()) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  const Node& right = test.Child(1);
  context.ReachedPlaced(right);
  holds = CalcNumbers(test.kind, place.value->Number(), NumberOf(right)).IsTrue();
  return true;
}

// What an `if` that returns on its test (`Node::returns_on_test`) did, run in place.
enum class Guard : std::uint8_t { Passed, Returned, Tree };

[[gnu::always_inline]] inline bool Compares(NodeKind comparison, double first, double second) {
  // The most common first, without the table of jumps that the others take.
  if (comparison == NodeKind::LESS_THAN) return first < second;
  switch (comparison) {
    case NodeKind::LESS_THAN:
      return first < second;
    case NodeKind::LESS_EQUALS:
      return first <= second;
    case NodeKind::GREAT_THAN:
      return first > second;
    case NodeKind::GREAT_EQUALS:
      return first >= second;
    case NodeKind::EQUALS:
      return first == second;
    default:
      return first != second;
  }
}

// Runs such an `if` as the tree runs it, its nodes charged and its place noted alike, with what it returns in
// `value`. `Tree`, with nothing charged, where an operand holds no number, a name is found only further out or the
// budget is due within it: then the tree runs it, as it would have.
[[gnu::always_inline]] inline Guard GuardInPlace(const Node& guard, ScriptContext& context, Value& value) {
  const Node& test = guard.Child(0);
  if (test.fused_misses >= Node::kMostFusedMisses) return Guard::Tree;
  const Node& left = test.Child(0);
  const Node& right = test.Child(1);
  const std::uint64_t start = Meter::steps;
  const Value* named = context.LookUpAt(left);
  if (!named || named->kind() != Value::Kind::Number) {
    Meter::steps = start;
    return Guard::Tree;
  }
  const double first = named->Number();
  double second = 0;
  if (right.shape == Shape::Number) {
    second = NumberOf(right);
  } else if (named = context.LookUpAt(right); named && named->kind() == Value::Kind::Number) {
    second = named->Number();
  } else {
    Meter::steps = start;
    return Guard::Tree;
  }
  // The `if`, its test and the test's two leaves.
  Meter::Charge(4);
  if (!Compares(test.kind, first, second)) {
    if (Budget::Due()) [[unlikely]] {
      Meter::steps = start;
      return Guard::Tree;
    }
    context.ReachedPlaced(right);
    return Guard::Passed;
  }
  // The `return` and its leaf.
  Meter::Charge(2);
  const Node& leaf = guard.Child(1).Child(0);
  const Value* found = leaf.shape == Shape::Name ? context.LookUpAt(leaf) : nullptr;
  if ((leaf.shape == Shape::Name && !found) || Budget::Due()) [[unlikely]] {
    Meter::steps = start;
    return Guard::Tree;
  }
  context.ReachedPlaced(leaf);
  value = found ? Value(*found) : Value(NumberOf(leaf));
  return Guard::Returned;
}

// The value of an operator of a name and a number (`Node::name_and_number`), entered, charged and placed as the tree
// evaluates it, in `number`. False, with nothing charged, where the name holds no number, the budget is due within it
// or a product or quotient is no number: then the tree evaluates it, as it would have.
// With `kNames`, the operator may be one of two names, as a `return` of one is. With `kUnchecked`, the caller asks
// whether the budget is due and notes the place once it has computed all that it runs in place.
template <bool kNames = false, bool kUnchecked = false>
[[gnu::always_inline]] inline bool NameAndNumberInPlace(const Node& node, ScriptContext& context, double& number) {
  if (node.fused_misses >= Node::kMostFusedMisses) return false;
  const Node& left = node.Child(0);
  const Node& right = node.Child(1);
  const std::uint64_t start = Meter::steps;
  const Value* named = context.LookUpAt(left);
  if (named && named->kind() == Value::Kind::Number) {
    const double first = named->Number();
    double second = 0;
    if (!kNames || right.shape == Shape::Number) {
      second = NumberOf(right);
    } else if (named = context.LookUpAt(right); !named || named->kind() != Value::Kind::Number) {
      Meter::steps = start;
      return false;
    } else {
      second = named->Number();
    }
    // The operator and its two leaves.
    Meter::Charge(3);
    if (kUnchecked || !Budget::Due()) [[likely]] {
      if constexpr (!kUnchecked) context.ReachedPlaced(right);
      // The sums and differences first, as the most common.
      if (node.kind == NodeKind::MINUS || node.kind == NodeKind::PLUS) [[likely]] {
        number = node.kind == NodeKind::PLUS ? first + second : first - second;
        return true;
      }
      if (node.kind == NodeKind::MOD) {
        number = RemainderOutOfLine(first, second);
        return true;
      }
      // A product or quotient that is no number is the NaN value, which the tree gives.
      number = node.kind == NodeKind::MUL ? first * second : first / second;
      if (!std::isnan(number)) return true;
    }
  }
  Meter::steps = start;
  return false;
}

// The script function that a call by the plain name `name` calls, found without a copy of it, or null; then `global`
// is what `FindGlobalAtOnce` found for the name. One that a variable of this call holds, as a closure most often is,
// is found where `LookUpCallee` finds it first; one that a global holds where `FindGlobalAtOnce` does. Both calls
// then run the one inline `CallScript` of the evaluator.
[[gnu::always_inline]] inline FunctionObject* NamedScript(const Node& name, ScriptContext& context,
                                                          ScriptContext::GlobalAtOnce& global) {
  // A name without a place in this call is not one of its places.
  CallScope* scope = name.placeless ? nullptr : context.CurrentCallScope();
  if (scope) {
    if (const Value* local = scope->FindBoundAt(name.text, name.slot_hint)) {
      if (auto* script = local->As<FunctionObject>(); script && script->Info) {
        Meter::Charge(1);
        return script;
      }
    }
  }
  global = context.FindGlobalAtOnce(name.text, name.slot_hint, name.placeless);
  if (global.at_once && global.value) {
    if (auto* script = global.value->As<FunctionObject>(); script && script->Info) return script;
  }
  return nullptr;
}

// The value of what a `return` returns, which cannot wait.
[[gnu::always_inline]] inline Value ReturnedOperand(const Node& operand, ScriptContext& context) {
  if (double number = 0; operand.name_and_number && NameAndNumberInPlace<true>(operand, context, number)) return number;
  return blocking::Evaluate(operand, context);
}

// The value of any argument of a call that cannot wait.
[[gnu::always_inline]] inline Value ArgumentValue(const Node& argument, ScriptContext& context) {
  if (double number = 0; argument.name_and_number && NameAndNumberInPlace(argument, context, number)) return number;
  return blocking::Evaluate(argument, context);
}

}  // namespace quorvel::script
