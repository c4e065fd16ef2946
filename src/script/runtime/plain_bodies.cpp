// A function called by its plain name whose body only compares and computes with its parameters and numbers, run
// without its call.
//
// The call is the reference. A function such as `fib(n) { if (n < 2) return n; ... }`, `clamp(value, low, high)`
// or `add(a, b) { return a + b; }` has a body of `if`s that return a leaf on a comparison of leaves
// (`Node::returns_on_test`), ending in a `return`. Where the call's arguments are numbers, names that hold numbers, a
// name and a number computed in place or calls of such bodies by their plain names that end in place in turn (as in
// `add(total, clamp(square(i % 100), 10, 5000))`), the call site runs the `if`s on the values passed, and where one of
// them returns or the final `return` gives a leaf or an operator of two leaves, it computes the value and charges what
// the call would charge: its block, the call, the values bound, the body entered, each test and the `return` that ends
// it. Where the `if`s all pass on to a `return` that only the call can give, as `fib`'s, the call goes on from that
// `return` with its steps charged already (plain_recursion.cpp). Wherever the budget would be due anywhere inside, the
// call would not begin or the call stack would grow, an operand holds no number or a product is no number, it takes
// its charges back before it has changed anything and the call runs. The budget is asked once, after all that the
// outermost call charges, and only that call notes its place, as the calls passed to it are made again by the call
// where it runs. So every step, place and result is the call's own.

#include <cmath>

#include "script/runtime/call_scope.h"
#include "script/runtime/plain_bodies.h"

namespace quorvel::script::blocking {
namespace {

using enum NodeKind;

// A body whose final `return` only its call gives, where the call cannot go on from it (a body that may wait, in the
// awaiting form), runs its tests in place only while they end at least one call in this many, counted after as many
// calls as `kCallsBeforeCounting`.
constexpr std::uint64_t kEndedAtLeastOneIn = 8;
constexpr std::uint64_t kCallsBeforeCounting = 64;

// The parameter that a name of the body reads at its own place, or -1.
int ParameterOf(const FunctionInfo& info, const Node& name) {
  if (name.shape != Shape::Name || name.placeless || name.own_place >= info.Args.size()) return -1;
  return info.Args[name.own_place] == name.text ? static_cast<int>(name.own_place) : -1;
}

// A leaf that is a parameter or a number, with the steps of entering and reading it, as the tree charges them.
bool LeafOf(const FunctionInfo& info, const Node& node, Leaf& leaf, std::uint64_t& steps) {
  if (node.shape == Shape::Number) {
    leaf.number = NumberOf(node);
    steps += 1;
    return true;
  }
  leaf.parameter = ParameterOf(info, node);
  steps += 2;
  return leaf.parameter >= 0;
}

bool IsComputedInPlace(NodeKind kind) {
  return kind == PLUS || kind == MINUS || kind == MUL || kind == DIV || kind == MOD;
}

// A value passed by a call of the final `return`, as `Passed` takes it, with its charges added to `steps`.
bool PassedOf(const FunctionInfo& info, const Node& node, Passed& passed, std::uint64_t& steps) {
  passed.node = &node;
  if (node.shape == Shape::Number) {
    passed.number = NumberOf(node);
    steps += 1;
    return true;
  }
  const Node& name = node.shape == Shape::Name ? node : node.Child(0);
  const int parameter = ParameterOf(info, name);
  if (parameter < 0) return false;
  passed.parameter = static_cast<std::uint8_t>(parameter);
  if (node.shape == Shape::Name) {
    passed.kind = Passed::Kind::Parameter;
    steps += 2;
    return true;
  }
  // The operator and its two leaves, and the name read.
  passed.kind = node.kind == PLUS || node.kind == MINUS ? Passed::Kind::Sum : Passed::Kind::Computed;
  passed.operation = node.kind;
  passed.number = node.kind == MINUS ? -NumberOf(node.Child(1)) : NumberOf(node.Child(1));
  steps += 4;
  return node.name_and_number && IsComputedInPlace(node.kind) && node.Child(1).shape == Shape::Number;
}

// Adds the part of the final `return` that `node` is, with its operands, at `index` of the body's parts.
bool AddPart(const FunctionInfo& info, const Node& node, PlainBody& body, std::uint8_t& index) {
  if (body.part_count == kMostParts) return false;
  index = body.part_count++;
  Part& part = body.parts[index];
  part.node = &node;
  // A leaf notes its place as it is entered.
  part.marks = true;
  if (node.shape == Shape::Number) {
    part.number = NumberOf(node);
    return true;
  }
  if (node.shape == Shape::Name) {
    const int parameter = ParameterOf(info, node);
    part.kind = Part::Kind::Parameter;
    part.parameter = static_cast<std::uint8_t>(parameter);
    return parameter >= 0;
  }
  if ((node.shape != Shape::Placed && node.shape != Shape::Unplaced) || node.entry != static_cast<int>(node.kind))
    return false;
  part.marks = node.shape == Shape::Placed || node.line != 0;
  if (node.kind == FUNCTION_CALL) {
    const Node& name = node.Child(0);
    const Node* list = node.ChildOrNull(1);
    const std::size_t count = list ? list->children.size() : 0;
    // The callee is found among the globals, as no place of the call has its name.
    if (name.kind != IDENTIFIER || count > kMostParameters || info.Places.Find(name.text) != NamePlaces::kNone)
      return false;
    part.kind = Part::Kind::Call;
    part.count = static_cast<std::uint8_t>(count);
    part.steps = 2;
    for (std::size_t i = 0; i < count; ++i) {
      if (!PassedOf(info, list->Child(i), part.passed[i], part.steps)) return false;
    }
    return true;
  }
  // A sum of more, or an operator of two leaves, is computed by a way of its own.
  if (!IsComputedInPlace(node.kind) || node.children.size() != 2 || node.name_and_number || node.chain_length > 1 ||
      (node.Child(0).IsLeaf() && node.Child(1).IsLeaf()))
    return false;
  part.kind = Part::Kind::Operator;
  part.operation = node.kind;
  std::uint8_t first = 0, second = 0;
  if (!AddPart(info, node.Child(0), body, first) || !AddPart(info, node.Child(1), body, second)) return false;
  body.parts[index].first = first;
  body.parts[index].second = second;
  return true;
}

}  // namespace

bool Find(const FunctionInfo& info, PlainBody& body, bool& lowered) {
  // Nothing of it needs a call to have run first.
  lowered = true;
  const Node& block = *info.BodyTree;
  // A call that binds the values passed in the parameters' places, and nothing else.
  if (block.kind != BLOCK || info.IsInner || !info.PlainParameters || info.AnonymousInnerFunctions != 0 ||
      info.BindsInPlacesUpTo < 0 || static_cast<std::size_t>(info.BindsInPlacesUpTo) != info.Args.size() ||
      info.Args.size() > kMostParameters || block.children.empty() || block.children.size() > kMostTests + 1 ||
      info.FinalReturn != block.children.back().get())
    return false;
  for (std::size_t i = 0; i < info.Args.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (info.Args[i] == info.Args[j]) return false;
    }
  }
  body.count = static_cast<std::uint8_t>(block.children.size() - 1);
  for (std::size_t i = 0; i < body.count; ++i) {
    const Node& guard = block.Child(i);
    if (!guard.returns_on_test) return false;
    const Node& test = guard.Child(0);
    Test& kept = body.tests[i];
    kept.comparison = test.kind;
    // The `if` and its test entered; each leaf as `LeafOf` charges it.
    kept.steps = 2;
    if (test.Child(0).shape != Shape::Name || !LeafOf(info, test.Child(0), kept.first, kept.steps) ||
        !LeafOf(info, test.Child(1), kept.second, kept.steps))
      return false;
    kept.passed = &test.Child(1);
    kept.return_steps = 1;
    kept.reached = &guard.Child(1).Child(0);
    if (!LeafOf(info, *kept.reached, kept.returned, kept.return_steps)) return false;
  }
  body.parameters = static_cast<std::uint8_t>(info.Args.size());
  body.steps = CallScope::StepsToMake(info, info.Args.size()) + kStepsPerCall + body.parameters + 1;
  const Node& returned = *info.FinalReturn;
  body.runs = body.count > 0;
  if (returned.children.size() != 1) return body.runs;
  const Node& operand = returned.Child(0);
  // The `return` entered, and its operand as the call computes it.
  body.final_steps = 1;
  if (operand.IsLeaf()) {
    // A name returned is read by its hint, which must be its place.
    body.gives = LeafOf(info, operand, body.first, body.final_steps);
    body.reached = &operand;
  } else if (operand.name_and_number && IsComputedInPlace(operand.kind) && operand.Child(0).shape == Shape::Name) {
    // The operator and its two leaves entered, and each name read.
    body.final_steps += 1;
    body.operation = operand.kind;
    body.gives = LeafOf(info, operand.Child(0), body.first, body.final_steps) &&
                 LeafOf(info, operand.Child(1), body.second, body.final_steps);
    body.reached = &operand.Child(1);
  }
  if (!body.gives) body.final_steps = 0;
  std::uint8_t root = 0;
  body.goes_on = !body.gives && body.count > 0 && AddPart(info, operand, body, root);
  body.reads_hint = body.gives && body.operation == INVALID && body.first.parameter >= 0;
  body.runs = body.count > 0 || body.gives;
  return body.runs;
}
namespace {

// A call site that cannot run the body in place for what it passes or calls: past `kMostFusedMisses` it calls.
[[gnu::noinline]] PlainCall Missed(const Node& call) {
  if (call.fused_misses < Node::kMostFusedMisses) ++call.fused_misses;
  return PlainCall::Called;
}
Tried CalledInPlace(const Node& argument, ScriptContext& context, double& number);

// The value of an argument as the call evaluates it, where it is a number computed in place, charged but neither
// checked against the budget nor placed, which the outermost call in place does once for all.
[[gnu::always_inline]] inline Tried PassedNumber(const Node& argument, ScriptContext& context, double& number) {
  if (argument.shape == Shape::Number) {
    Meter::Charge(1);
    number = NumberOf(argument);
    return Tried::Ended;
  }
  if (argument.shape == Shape::Name) {
    Meter::Charge(1);
    const Value* value = context.LookUpAt(argument.text, argument.slot_hint, argument.placeless);
    if (!value || value->kind() != Value::Kind::Number) return Tried::Missed;
    number = value->Number();
    return Tried::Ended;
  }
  if (argument.name_and_number) [[likely]]
    return NameAndNumberInPlace<false, true>(argument, context, number) ? Tried::Ended : Tried::Missed;
  return CalledInPlace(argument, context, number);
}
// The body of a call of `info` that passes the values of `list` run in place, up to what its end places: its value
// in `number` and the last node that it reaches in `reached` where it has `Ended`, or the values passed in `values`
// where it has `Tested`. Its charges are left for the caller to keep or take back, and the budget for it to ask. The
// caller has checked that the site is not left to the call (`Node::fused_misses`).
template <std::size_t kCount = 0>
[[gnu::always_inline]] inline Tried RunInPlace(const Node* list, ScriptContext& context, const FunctionInfo& info,
                                               bool may_go_on, double& number, const Node*& reached, double* values) {
  // A call that would not begin is the call's own, and so is one that the call stack grows for, which the meter
  // counts.
  if (context.Depth() >= ScriptContext::MAX_STACK || !context.StackHasRoom() ||
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < native_stack_limit)
    return Tried::Called;
  const PlainBody* body = BodyOf(info);
  const std::size_t count = kCount ? kCount : list ? list->children.size() : 0;
  if (!body || count != body->parameters || !HintsAtPlace(*body)) return Tried::Missed;
  if (!may_go_on && !body->gives) {
    if (body->tries >= kCallsBeforeCounting && body->ended * kEndedAtLeastOneIn < body->tries) return Tried::Called;
    ++body->tries;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (const Tried passed = PassedNumber(list->Child(i), context, values[i]); passed != Tried::Ended) return passed;
  }
  return RunBody(*body, may_go_on, body->steps, values, number, reached);
}

// An argument that calls a function by its plain name, entered and its callee found as the call's evaluator enters
// and finds them, whose body runs in place to its value. Out of line, as the body that it runs in place is the one
// that passes it.
[[gnu::noinline]] Tried CalledInPlace(const Node& argument, ScriptContext& context, double& number) {
  if (argument.kind != FUNCTION_CALL || argument.fused_misses >= Node::kMostFusedMisses ||
      argument.Child(0).kind != IDENTIFIER)
    return Tried::Missed;
  Meter::Charge(1);
  ScriptContext::GlobalAtOnce global{};
  const FunctionObject* script = NamedScript(argument.Child(0), context, global);
  if (!script || script->Closure) return Tried::Missed;
  double values[kMostParameters];
  const Node* reached = nullptr;
  const Tried tried =
      RunInPlace(argument.ChildOrNull(1), context, *script->Info, /*may_go_on=*/false, number, reached, values);
  // One that its own site leaves to the call leaves this one to its call too.
  return tried == Tried::Called ? Tried::Missed : tried;
}
}  // namespace

PlainCall RunPlainInPlace(const Node& call, ScriptContext& context, const FunctionInfo& info, bool may_go_on,
                          double& number, double* values) {
  const std::uint64_t start = Meter::steps;
  const Node* reached = nullptr;
  const Node* list = call.ChildOrNull(1);
  const Tried tried = list && list->children.size() == 1
                          ? RunInPlace<1>(list, context, info, may_go_on, number, reached, values)
                          : RunInPlace(list, context, info, may_go_on, number, reached, values);
  // Where the budget is due after all that the call charges, it is due somewhere within, where the call asks.
  if (tried == Tried::Ended || tried == Tried::Tested) [[likely]] {
    if (!Budget::Due()) [[likely]] {
      // The caller's frame points at the call, as the call's start leaves it, and the leaf that ended the body is the
      // last node reached.
      context.TopScope().PointAt(call.line, call.column);
      context.ReachedPlaced(*reached);
      return tried == Tried::Tested ? PlainCall::Tested : PlainCall::Ended;
    }
  } else if (tried == Tried::Missed) {
    Missed(call);
  }
  Meter::steps = start;
  return PlainCall::Called;
}

}  // namespace quorvel::script::blocking
