// A plain recursion without a block per call.
//
// A call of a function whose `if`s have passed (plain_bodies.cpp) goes on from its final `return` without a block
// where that `return` computes with parameters, numbers and calls by plain names of such bodies, as `fib`'s does: each
// call keeps its values in a native frame (`Level`), charges what the tree charges node by node and notes the same
// places. Wherever the budget is due, a callee is not such a body or a value is odd, the blocks of the calls up to
// there are made, the place last reached is noted and the tree evaluates that node in them, as it would have: no
// reader of a call's names (an error's stack, a check of the budget) can tell the two apart.

#include <algorithm>

#include "script/runtime/call_scope.h"
#include "script/runtime/plain_bodies.h"

namespace quorvel::script::blocking {
namespace {

using enum NodeKind;

// A call that runs so. Its values are passed into it once it is made, and its other members are given on its start.
struct Level {
  Level() {}
  Level(const Level&) = delete;
  Level* caller;  // null for the first
  const Node* call;
  FunctionObject* script;
  const PlainBody* body;
  double values[kMostParameters];
  const Node* pointed;  // the last call made from it, where its frame points
  CallScope* scope;     // its block, once made, which `activation` then keeps on the call stack
  union {
    ScriptContext::Activation activation;
  };
  ~Level() {}
  // Ends its block's activation, where it has one.
  void End() {
    if (scope) activation.~Activation();
  }
};

// What the calls of one such recursion share.
struct Recursion {
  ScriptContext& context;
  CallScope* caller;  // of the first call
  // The calls without a block, which count toward the depth of the call stack.
  std::size_t pending = 0;
  // The last node reached, where the context has not noted it.
  const Node* reached = nullptr;
};

// Makes the blocks of `level` and of the calls that it is within, as their calls would have made them, with their
// values bound and their steps charged already, and pushes them on the call stack.
[[gnu::noinline]] void MakeBlocks(Recursion& run, Level& level) {
  if (level.scope) return;
  if (level.caller) MakeBlocks(run, *level.caller);
  ScriptContext& context = run.context;
  CallScope* caller = level.caller ? level.caller->scope : run.caller;
  const FunctionInfo& info = *level.script->Info;
  const std::size_t count = info.Args.size();
  // The caller outlives the call, so its `this` is borrowed.
  Ref<CallScope> scope = CallScope::ForCallWith</*kStepsCharged=*/true>(
      [&]() __attribute__((always_inline)) {
        return caller ? Value(Value::Uncounted{}, caller->ThisObject) : context.ThisObject();
      },
      *level.script, count, /*listed=*/true, caller != nullptr);
  scope->BindOnly(
      count, [&](std::size_t i) __attribute__((always_inline)) { return Value(level.values[i]); });
  scope->KeepArgumentsInParameters(info);
  if (level.pointed) scope->PointAt(level.pointed->line, level.pointed->column);
  level.scope = scope.get();
  ::new (static_cast<void*>(&level.activation))
      ScriptContext::Activation(context, std::move(scope), ScriptContext::Activation::Checked{});
  --run.pending;
}

// Where the tree goes on from: the blocks made and the place last reached noted.
void HandToTree(Recursion& run, Level& level) {
  MakeBlocks(run, level);
  if (run.reached) run.context.ReachedPlaced(*run.reached);
  run.reached = nullptr;
}

// A node of `level`'s final `return`, evaluated by the tree.
[[gnu::noinline]] Value ByTree(Recursion& run, Level& level, const Node& node) {
  HandToTree(run, level);
  return blocking::Evaluate(node, run.context);
}

// The final `return` of `level`, evaluated by the tree.
[[gnu::noinline]] Value ReturnedByTree(Recursion& run, Level& level) {
  HandToTree(run, level);
  const Node& returned = *level.script->Info->FinalReturn;
  if (!Enter(returned, run.context, /*placed=*/true)) return Value();
  Value value = ReturnedOperand(returned.Child(0), run.context);
  value.SetSignal(Signal::None);
  return value;
}

// An operator whose operands are not both numbers, computed by the rule for any values in the blocks.
[[gnu::noinline]] Value CalcOthers(Recursion& run, Level& level, NodeKind operation, const Value& first,
                                   const Value& second) {
  HandToTree(run, level);
  return Calc(operation, first, second, run.context);
}

// A node's step, and its place noted; false, with nothing charged, where the budget is due at it.
[[gnu::always_inline]] inline bool Entered(Recursion& run, const Part& part) {
  Meter::Charge(1);
  if (Budget::Due()) [[unlikely]] {
    Meter::steps -= 1;
    return false;
  }
  if (part.marks) run.reached = part.node;
  return true;
}

[[gnu::always_inline]] inline Value RunLevel(Recursion& run, Level& level);

// A call of the final `return`: its callee found, its values passed and its body's `if`s run as `RunPlainInPlace`
// runs them, charged as one and checked at their end; the tree makes it wherever it would not run so.
[[gnu::noinline]] Value CallOfPart(Recursion& run, Level& level, const Part& part) {
  const Node& call = *part.node;
  ScriptContext& context = run.context;
  if (call.fused_misses >= Node::kMostFusedMisses || run.pending >= context.CallsWithRoom() ||
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < native_stack_limit)
    return ByTree(run, level, call);
  const Node& name = call.Child(0);
  const Value* global = context.GlobalObject().Members.Find(name.text, name.slot_hint);
  FunctionObject* script = global ? global->As<FunctionObject>() : nullptr;
  if (!script || !script->Info || script->Closure) return ByTree(run, level, call);
  const PlainBody* body = BodyOf(*script->Info);
  if (!body || body->parameters != part.count || !HintsAtPlace(*body)) return ByTree(run, level, call);
  const std::uint64_t start = Meter::steps;
  Level next;
  for (std::uint8_t i = 0; i < part.count; ++i) {
    const Passed& passed = part.passed[i];
    double& value = next.values[i];
    if (passed.kind == Passed::Kind::Sum) [[likely]] {
      value = level.values[passed.parameter] + passed.number;
      continue;
    }
    if (passed.kind == Passed::Kind::Number) {
      value = passed.number;
      continue;
    }
    const double first = level.values[passed.parameter];
    if (passed.kind == Passed::Kind::Parameter) {
      // Read by its hint, as the call site reads it.
      if (passed.node->slot_hint != passed.parameter) return ByTree(run, level, call);
      value = first;
      continue;
    }
    if (passed.operation == MOD) {
      value = RemainderOutOfLine(first, passed.number);
      continue;
    }
    value = passed.operation == MUL ? first * passed.number : first / passed.number;
    // A product or quotient that is no number is the NaN value, which the call site leaves to the tree.
    if (std::isnan(value)) {
      Meter::steps = start;
      return ByTree(run, level, call);
    }
  }
  double number = 0;
  const Node* reached = nullptr;
  const Tried tried = RunBody(*body, /*may_go_on=*/true, part.steps + body->steps, next.values, number, reached);
  if (tried == Tried::Called || Budget::Due()) [[unlikely]] {
    Meter::steps = start;
    return ByTree(run, level, call);
  }
  // The caller's frame points at the call, as the call's start leaves it.
  level.pointed = &call;
  if (level.scope) level.scope->PointAt(call.line, call.column);
  run.reached = reached;
  if (tried == Tried::Ended) return Value(number);
  next.caller = &level;
  next.call = &call;
  next.script = script;
  next.body = body;
  next.pointed = nullptr;
  next.scope = nullptr;
  ++run.pending;
  return RunLevel(run, next);
}

// The value of a part of `level`'s final `return`, as the tree evaluates it.
Value PartValue(Recursion& run, Level& level, const Part& part);

// The same, with a call, the most common part, and a number made without a frame between.
[[gnu::always_inline]] inline Value ValueOf(Recursion& run, Level& level, const Part& part) {
  if (part.kind == Part::Kind::Call) return CallOfPart(run, level, part);
  if (part.kind == Part::Kind::Number && Entered(run, part)) return Value(part.number);
  return PartValue(run, level, part);
}

Value PartValue(Recursion& run, Level& level, const Part& part) {
  switch (part.kind) {
    case Part::Kind::Number:
      if (!Entered(run, part)) return ByTree(run, level, *part.node);
      return Value(part.number);
    case Part::Kind::Parameter:
      // Read by its hint, as the tree reads a name.
      if (part.node->slot_hint != part.parameter || !Entered(run, part)) return ByTree(run, level, *part.node);
      Meter::Charge(1);
      return Value(level.values[part.parameter]);
    case Part::Kind::Operator: {
      if (!Entered(run, part)) return ByTree(run, level, *part.node);
      const Part* parts = level.body->parts;
      const Value first = ValueOf(run, level, parts[part.first]);
      const Value second = ValueOf(run, level, parts[part.second]);
      if (first.kind() == Value::Kind::Number && second.kind() == Value::Kind::Number) [[likely]]
        return CalcNumbers(part.operation, first.Number(), second.Number());
      return CalcOthers(run, level, part.operation, first, second);
    }
    case Part::Kind::Call:
      break;
  }
  return CallOfPart(run, level, part);
}

// Ends a call that an error leaves, as its call would end: charged while it is still on the stack, so that the
// error's frames show it, and the error placed at the call.
[[noreturn, gnu::noinline]] void Unwind(Recursion& run, Level& level) {
  if (level.scope) {
    try {
      throw;
    } catch (QelScriptException& error) {
      run.context.PlaceError(error);
      ChargeUnwoundCall();
    } catch (HostError& failure) {
      run.context.PlaceError(failure);
      ChargeUnwoundCall();
    } catch (...) {
    }
    level.End();
  } else {
    --run.pending;
  }
  RethrowAt(*level.call, run.context);
}

// Goes on with a call whose `if`s have passed, from its final `return`, and ends it. Inline in the call of a part,
// which then is this.
[[gnu::always_inline]] inline Value RunLevel(Recursion& run, Level& level) {
  Value value;
  try {
    if (level.body->goes_on) {
      const Node& returned = *level.script->Info->FinalReturn;
      Meter::Charge(1);
      if (Budget::Due()) [[unlikely]] {
        Meter::steps -= 1;
        value = ReturnedByTree(run, level);
      } else {
        run.reached = &returned;
        value = ValueOf(run, level, level.body->parts[0]);
      }
    } else {
      value = ReturnedByTree(run, level);
    }
  } catch (...) {
    Unwind(run, level);
  }
  if (level.scope) {
    level.End();
  } else {
    --run.pending;
  }
  return value;
}

}  // namespace

Value GoOnInPlace(const Node& call, ScriptContext& context, FunctionObject& script, const double* values) {
  Recursion run{context, context.CurrentCallScope()};
  Level first;
  first.caller = nullptr;
  first.pointed = nullptr;
  first.scope = nullptr;
  first.call = &call;
  first.script = &script;
  first.body = BodyOf(*script.Info);
  std::copy_n(values, first.body->parameters, first.values);
  run.pending = 1;
  Value value = RunLevel(run, first);
  if (run.reached) context.ReachedPlaced(*run.reached);
  return value;
}

}  // namespace quorvel::script::blocking
