// A sort's comparer whose call would only subtract, computed without the call.

#include "script/runtime/context.h"
#include "script/runtime/functions.h"
#include "script/runtime/fused_steps.h"

namespace quorvel::script {
namespace {

using blocking::fused::MemberNumber;
using blocking::fused::Program;

// Which of the two values that a comparer is given a name of its body reads: its parameter of that place, which
// `CallAgain` binds to the value of that position; -1 for any other name.
int ValueOf(const FunctionInfo& info, const Node& name) {
  if (name.shape != Shape::Name || name.placeless) return -1;
  const std::uint32_t place = info.Places.Find(name.text);
  return place < 2 && info.Args.size() >= 2 && info.Args[place] == name.text ? static_cast<int>(place) : -1;
}

const Program* MembersSubtracted(const Node& expression) {
  const auto* program = static_cast<const Program*>(expression.cache.get());
  return program && program->whole == blocking::fused::Whole::MembersSubtracted ? program : nullptr;
}

}  // namespace

void RepeatedCall::FindOrder() {
  order_.shape = Order::Shape::None;
  const FunctionInfo& info = *script_->Info;
  // A call that `CallAgain` binds without copies and whose body is a `return` alone.
  if (!binds_only_ || info.BindsWhilePassingUpTo < 2 || !info.OnlyReturns || !info.FinalReturn ||
      info.Args.size() < 2 || info.Args[0] == info.Args[1])
    return;
  const Node& expression = info.FinalReturn->Child(0);
  // Its block made anew, the call, the values bound, the body and the `return` entered.
  std::uint64_t steps = spare_->ReopenSteps() + kStepsPerCall + 2 + 2;
  int left = -1, right = -1;
  Order::Shape shape = Order::Shape::None;
  if (expression.shape == Shape::Placed && expression.kind == NodeKind::MINUS && !expression.HeadsLongChain()) {
    left = ValueOf(info, expression.Child(0));
    right = ValueOf(info, expression.Child(1));
    // The operator and its two leaves entered, and each name found at its place.
    steps += 5;
    shape = Order::Shape::Values;
  } else if (const Program* program = expression.shape == Shape::Fused ? MembersSubtracted(expression) : nullptr) {
    left = ValueOf(info, *program->steps[0].owner);
    right = ValueOf(info, *program->steps[1].owner);
    // Its nodes entered, and each name found at its place.
    steps += program->entered + 2;
    shape = Order::Shape::Members;
  }
  if (left < 0 || right < 0) return;
  order_ = {shape, static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right), steps, &expression};
}

bool RepeatedCall::Subtract(const Value& first, const Value& second, double& difference) {
  if (order_.shape == Order::Shape::Unknown) [[unlikely]] {
    FindOrder();
    if (order_.shape == Order::Shape::None) return false;
  }
  const Node& expression = *order_.expression;
  // A site that the tree has been left to, and a call that would not begin, are the call's own.
  if (expression.fused_misses >= Node::kMostFusedMisses || context_.Depth() >= ScriptContext::MAX_STACK) return false;
  const Value& left = order_.left == 0 ? first : second;
  const Value& right = order_.right == 0 ? first : second;
  double minuend = 0, subtrahend = 0;
  const Node* last = nullptr;  // the node that the call notes last
  if (order_.shape == Order::Shape::Values) {
    // Each name where the call finds it at once, holding a number, as the operator then reads the two leaves.
    const Node& left_name = expression.Child(0);
    const Node& right_name = expression.Child(1);
    if (left_name.slot_hint != order_.left || right_name.slot_hint != order_.right ||
        left.kind() != Value::Kind::Number || right.kind() != Value::Kind::Number)
      return false;
    minuend = left.Number();
    subtrahend = right.Number();
    last = &right_name;
  } else {
    // As the fused subtree subtracts them, each member where its node found it last.
    const Program* program = MembersSubtracted(expression);
    if (!program) return false;
    const blocking::fused::Step* steps = program->steps.data();
    if (steps[0].owner->slot_hint != order_.left || steps[1].owner->slot_hint != order_.right ||
        !MemberNumber<false>(left, steps[0], minuend) || !MemberNumber<false>(right, steps[1], subtrahend))
      return false;
    last = program->last;
  }
  // The budget would be looked at nowhere inside the call, whose steps only add up to less than where it is.
  Meter::Charge(order_.steps);
  if (Budget::Due()) {
    Meter::steps -= order_.steps;
    return false;
  }
  context_.ReachedPlaced(*script_->Info->FinalReturn);
  context_.Reached(*last);
  difference = minuend - subtrahend;
  return true;
}

}  // namespace quorvel::script
