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
// it. Where the `if`s all pass on to a `return` that only the call can give, as `fib`'s, the call makes its block
// without charging it again and goes on from that `return`. Wherever the budget would be due anywhere inside, the
// call would not begin or the call stack would grow, an operand holds no number or a product is no number, it takes
// its charges back before it has changed anything and the call runs. The budget is asked once, after all that the
// outermost call charges, and only that call notes its place, as the calls passed to it are made again by the call
// where it runs. So every step, place and result is the call's own.

#include <cmath>

#include "script/runtime/bodies_in_place.h"
#include "script/runtime/call_scope.h"
#include "script/runtime/in_place.h"

namespace quorvel::script::blocking {
namespace {

using enum NodeKind;

// Of the values passed and of the `if`s before the final `return`; a function with more is called.
constexpr std::size_t kMostParameters = kMostPlainParameters;
constexpr std::size_t kMostTests = 4;
// A body whose final `return` only its call gives, where the call cannot go on from it (a body that may wait, in the
// awaiting form), runs its tests in place only while they end at least one call in this many, counted after as many
// calls as `kCallsBeforeCounting`.
constexpr std::uint64_t kEndedAtLeastOneIn = 8;
constexpr std::uint64_t kCallsBeforeCounting = 64;

// A leaf of the body: the parameter at `parameter`, or `number` where it is -1.
struct Leaf {
  int parameter = -1;
  double number = 0;
  double Of(const double* values) const { return parameter < 0 ? number : values[parameter]; }
};

// An `if` that returns on its test.
struct Test {
  NodeKind comparison = INVALID;
  // The first leaf is always a parameter, as `Find` takes only a name there.
  Leaf first, second, returned;
  const Node* reached = nullptr;   // the leaf returned, the last node that the call reaches where it returns
  const Node* passed = nullptr;    // the test's second leaf, the last node that it reaches where it goes on
  std::uint64_t steps = 0;         // the `if`, its test and the test's leaves, entered and read
  std::uint64_t return_steps = 0;  // the `return` and its leaf
};

// What a call of the function needs to know to run its body without its block, kept with the function.
struct PlainBody final : NodeCache {
  bool runs = false;  // false for a body of any other kind, which is always called
  std::uint8_t parameters = 0;
  std::uint8_t count = 0;  // of the tests
  Test tests[kMostTests];
  // The final `return`, where it gives a leaf (`operation` INVALID) or an operator of two leaves.
  bool gives = false;
  // Where it gives a parameter as a leaf, read by the leaf's hint, which is checked at each call (`HintsAtPlace`).
  bool reads_hint = false;
  NodeKind operation = INVALID;
  Leaf first, second;
  const Node* reached = nullptr;
  std::uint64_t final_steps = 0;
  // What the call charges before its body's statements: its block, the call itself, the values bound and the body
  // entered.
  std::uint64_t steps = 0;
  // For a body whose final `return` only the call gives: the calls tried and those that a test ended.
  mutable std::uint64_t tries = 0;
  mutable std::uint64_t ended = 0;
};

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

// Whether the function's body is one that runs without its call, and what that needs.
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
  body.reads_hint = body.gives && body.operation == INVALID && body.first.parameter >= 0;
  body.runs = body.count > 0 || body.gives;
  return body.runs;
}

// The function's body, if it runs without its call.
[[gnu::always_inline]] inline const PlainBody* BodyOf(const FunctionInfo& info) {
  return info.BodyTree ? KnownBody<PlainBody>(info.Plain, info) : nullptr;
}

// A call site that cannot run the body in place for what it passes or calls: past `kMostFusedMisses` it calls.
[[gnu::noinline]] PlainCall Missed(const Node& call) {
  if (call.fused_misses < Node::kMostFusedMisses) ++call.fused_misses;
  return PlainCall::Called;
}

// How a try of a body in place ended where it gave no value: `Missed` for what the site passes or calls, which counts
// toward leaving it to the call, `Called` for anything else.
enum class Tried : std::uint8_t { Ended, Tested, Missed, Called };

// A name that the final `return` gives is read as the tree reads a leaf, where its hint finds it.
bool HintsAtPlace(const PlainBody& body) {
  return !body.reads_hint || body.reached->slot_hint == static_cast<std::uint32_t>(body.first.parameter);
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
  // What the body charges, summed here and kept at its end.
  std::uint64_t charged = body->steps;
  const auto returns = [&](const Test& test) __attribute__((always_inline)) {
    charged += test.steps;
    if (!Compares(test.comparison, values[test.first.parameter], test.second.Of(values))) return false;
    Meter::Charge(charged + test.return_steps);
    number = test.returned.Of(values);
    reached = test.reached;
    if (!body->gives) ++body->ended;
    return true;
  };
  // A body of one `if`, as most are, runs it without the loop.
  if (body->count == 1) {
    if (returns(body->tests[0])) return Tried::Ended;
  } else {
    for (std::uint8_t i = 0; i < body->count; ++i) {
      if (returns(body->tests[i])) return Tried::Ended;
    }
  }
  if (!body->gives) {
    if (!may_go_on) return Tried::Called;
    // The tests have passed as the call passes them; it goes on from its final `return`.
    Meter::Charge(charged);
    reached = body->tests[body->count - 1].passed;
    return Tried::Tested;
  }
  Meter::Charge(charged + body->final_steps);
  const double first = body->first.Of(values);
  const double second = body->second.Of(values);
  switch (body->operation) {
    case PLUS:
      number = first + second;
      break;
    case MINUS:
      number = first - second;
      break;
    case MOD:
      number = Remainder(first, second);
      break;
    case MUL:
      number = first * second;
      break;
    case DIV:
      number = first / second;
      break;
    default:
      number = first;
      break;
  }
  reached = body->reached;
  // A product or quotient that is no number is the NaN value, which the tree gives.
  if ((body->operation == MUL || body->operation == DIV) && std::isnan(number)) return Tried::Called;
  return Tried::Ended;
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
