// What a function called by its plain name whose body only compares and computes with its parameters and numbers
// keeps for running that body without its call (plain_bodies.cpp), and without a block per call where it goes on to a
// `return` that calls such bodies (plain_recursion.cpp).

#pragma once

#include <cmath>
#include <cstdint>

#include "script/runtime/bodies_in_place.h"
#include "script/runtime/in_place.h"

namespace quorvel::script::blocking {

// Of the values passed and of the `if`s before the final `return`; a function with more is called.
constexpr std::size_t kMostParameters = kMostPlainParameters;
constexpr std::size_t kMostTests = 4;

// A leaf of the body: the parameter at `parameter`, or `number` where it is -1.
struct Leaf {
  int parameter = -1;
  double number = 0;
  double Of(const double* values) const { return parameter < 0 ? number : values[parameter]; }
};

// An `if` that returns on its test.
struct Test {
  NodeKind comparison = NodeKind::INVALID;
  // The first leaf is always a parameter, as `Find` takes only a name there.
  Leaf first, second, returned;
  const Node* reached = nullptr;   // the leaf returned, the last node that the call reaches where it returns
  const Node* passed = nullptr;    // the test's second leaf, the last node that it reaches where it goes on
  std::uint64_t steps = 0;         // the `if`, its test and the test's leaves, entered and read
  std::uint64_t return_steps = 0;  // the `return` and its leaf
};

// Of the parts of a final `return` that goes on without a block.
constexpr std::uint8_t kMostParts = 7;

// A value that a call in such a `return` passes, as the call site passes it (`PassedNumber`): a number, a parameter
// or a parameter and a number computed in place (`Node::name_and_number`): a sum or difference as the sum of the
// parameter and `number` (`n - 1` as `n + -1`, the same number to the bit), any other by its `operation`.
struct Passed {
  enum class Kind : std::uint8_t { Number, Parameter, Sum, Computed };
  Kind kind = Kind::Number;
  NodeKind operation = NodeKind::INVALID;
  std::uint8_t parameter = 0;
  double number = 0;
  const Node* node = nullptr;
};

// A part of such a `return`'s operand: a number, a parameter, an operator of two parts (not both leaves, which the
// tree computes by a way of its own) or a call by a plain name that passes such values.
struct Part {
  enum class Kind : std::uint8_t { Number, Parameter, Operator, Call };
  Kind kind = Kind::Number;
  NodeKind operation = NodeKind::INVALID;
  bool marks = false;                  // whether entering it notes its place
  std::uint8_t first = 0, second = 0;  // an operator's operands, among the parts
  std::uint8_t parameter = 0;
  std::uint8_t count = 0;  // of the values that a call passes
  // What a call charges up to its callee's body: its node entered, its callee found and its values.
  std::uint64_t steps = 0;
  double number = 0;
  const Node* node = nullptr;
  Passed passed[kMostParameters];
};

// What a call of the function needs to know to run its body without its block, kept with the function.
struct PlainBody final : NodeCache {
  bool runs = false;  // false for a body of any other kind, which is always called
  std::uint8_t parameters = 0;
  std::uint8_t count = 0;  // of the tests
  Test tests[kMostTests];
  // The final `return`, where it gives a leaf (`operation` `INVALID`) or an operator of two leaves.
  bool gives = false;
  // Where it gives a parameter as a leaf, read by the leaf's hint, which is checked at each call (`HintsAtPlace`).
  bool reads_hint = false;
  NodeKind operation = NodeKind::INVALID;
  Leaf first, second;
  const Node* reached = nullptr;
  std::uint64_t final_steps = 0;
  // What the call charges before its body's statements: its block, the call itself, the values bound and the body
  // entered.
  std::uint64_t steps = 0;
  // For a body whose final `return` only the call gives: the calls tried and those that a test ended.
  mutable std::uint64_t tries = 0;
  mutable std::uint64_t ended = 0;
  // Where its `if`s all pass: whether its final `return` runs without a block (`GoOnInPlace`), and its parts, the
  // first its operand.
  bool goes_on = false;
  std::uint8_t part_count = 0;
  Part parts[kMostParts];
};

// Whether the function's body is one that runs without its call, and what that needs.
bool Find(const FunctionInfo& info, PlainBody& body, bool& lowered);

// The function's body, if it runs without its call.
[[gnu::always_inline]] inline const PlainBody* BodyOf(const FunctionInfo& info) {
  return info.BodyTree ? KnownBody<PlainBody>(info.Plain, info) : nullptr;
}

// How a try of a body in place ended where it gave no value: `Missed` for what the site passes or calls, which counts
// toward leaving it to the call, `Called` for anything else.
enum class Tried : std::uint8_t { Ended, Tested, Missed, Called };

// A name that the final `return` gives is read as the tree reads a leaf, where its hint finds it.
inline bool HintsAtPlace(const PlainBody& body) {
  return !body.reads_hint || body.reached->slot_hint == static_cast<std::uint32_t>(body.first.parameter);
}

// The body run in place on the values passed, once they are: its tests and its final `return`, as `RunInPlace` gives
// them, with the charges from `charged` on, which it adds to.
[[gnu::always_inline]] inline Tried RunBody(const PlainBody& body, bool may_go_on, std::uint64_t charged,
                                            const double* values, double& number, const Node*& reached) {
  const auto returns = [&](const Test& test) __attribute__((always_inline)) {
    charged += test.steps;
    if (!Compares(test.comparison, values[test.first.parameter], test.second.Of(values))) return false;
    Meter::Charge(charged + test.return_steps);
    number = test.returned.Of(values);
    reached = test.reached;
    if (!body.gives) ++body.ended;
    return true;
  };
  // A body of one `if`, as most are, runs it without the loop.
  if (body.count == 1) {
    if (returns(body.tests[0])) return Tried::Ended;
  } else {
    for (std::uint8_t i = 0; i < body.count; ++i) {
      if (returns(body.tests[i])) return Tried::Ended;
    }
  }
  if (!body.gives) {
    if (!may_go_on) return Tried::Called;
    // The tests have passed as the call passes them; it goes on from its final `return`.
    Meter::Charge(charged);
    reached = body.tests[body.count - 1].passed;
    return Tried::Tested;
  }
  Meter::Charge(charged + body.final_steps);
  const double first = body.first.Of(values);
  const double second = body.second.Of(values);
  switch (body.operation) {
    case NodeKind::PLUS:
      number = first + second;
      break;
    case NodeKind::MINUS:
      number = first - second;
      break;
    case NodeKind::MOD:
      number = Remainder(first, second);
      break;
    case NodeKind::MUL:
      number = first * second;
      break;
    case NodeKind::DIV:
      number = first / second;
      break;
    default:
      number = first;
      break;
  }
  reached = body.reached;
  // A product or quotient that is no number is the NaN value, which the tree gives.
  if ((body.operation == NodeKind::MUL || body.operation == NodeKind::DIV) && std::isnan(number)) return Tried::Called;
  return Tried::Ended;
}

}  // namespace quorvel::script::blocking
