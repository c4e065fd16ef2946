// The fused statements and tests most common in a loop's rounds, which run without their steps (fused_rounds.cpp
// runs them in place of the steps).

#pragma once

#include "script/runtime/fused_steps.h"

namespace quorvel::script::blocking::fused {

// Each runs a statement of its shape as its steps and their write would, charged as they charge, and gives false,
// with nothing charged or changed, where they would not run to their end.

// Of `Program::member_stepped`: the value and its member are found once, for what finding them twice gives and
// charges, where both nodes found the member last in the same slot.
[[gnu::always_inline]] inline bool StepMember(const Program& program, ScriptContext& context, Value& last,
                                              const Local* locals) {
  const Step* const steps = program.steps.data();
  const Local& found = locals[steps[0].local];
  const std::uint32_t hint = program.target->slot_hint;
  if (!CallScope::HoldsValue(found.state) || hint != steps[1].node->slot_hint) return false;
  ObjectValue* object = found.value->As<ObjectValue>();
  if (!object || object->ComputesMembers()) return false;
  Value* slot = object->Members.FindAt(*steps[1].member, hint);
  if (!slot || slot->kind() != Kind::Number) return false;
  Meter::Charge(2);
  if (!Settle(program, context)) return false;
  const double number = slot->Number() + steps[2].number;
  ::new (slot) Value(number);
  TakeNext(last, Value(number));
  return true;
}
// Any other member set to a member of a name's value plus a number.
[[gnu::always_inline]] inline bool AddToMember(const Program& program, ScriptContext& context, Value& last,
                                               const Local* locals) {
  const Step* const steps = program.steps.data();
  const Value* owner = LookUp<true>(*steps[0].node, steps[0].local, locals, context);
  if (!owner) return false;
  const Value* read = LookUp<true>(*steps[1].owner, steps[1].local, locals, context);
  double number = 0;
  if (!read || !MemberNumber<false>(*read, steps[1], number) || owner->kind() != Kind::Object) return false;
  Value* slot = PropertyAccessHelper::WritableAt(*owner, program.target->Child(1).text, program.target->slot_hint);
  if (!slot || !Settle(program, context)) return false;
  TakeNext(*slot, Value(number + steps[2].number));
  TakeNext(last, Value(*slot));
  return true;
}
// Of `Program::members_added`: the number, the value and its members are found once, for what finding them member by
// member gives and charges. The members are added in the order of the steps, then to the number.
[[gnu::always_inline]] inline bool AddMembersToLocal(const Program& program, ScriptContext& context, Value& last,
                                                     const Local* locals) {
  const Step* const steps = program.steps.data();
  // The number and the name written are one name, whose entry is one.
  const Local& found = locals[steps[0].local];
  const Local& owner = locals[steps[1].local];
  if (!CallScope::HoldsValue(found.state) || !CallScope::HoldsValue(owner.state)) return false;
  Value* const number = found.value;
  ObjectValue* object = owner.value->As<ObjectValue>();
  if (number->kind() != Kind::Number || !object || object->ComputesMembers()) return false;
  const std::size_t members = program.members_added;
  double sum = 0;
  for (std::size_t i = 1; i <= members; ++i) {
    const Step& step = steps[i];
    const Value* member = object->Members.FindAt(*step.member, step.node->slot_hint);
    if (!member || member->kind() != Kind::Number) return false;
    sum = i == 1 ? member->Number() : sum + member->Number();
  }
  // The number, the value for each member, and the number again as it is written.
  Meter::Charge(members + 2);
  if (!Settle(program, context)) return false;
  const double result = number->Number() + sum;
  ::new (number) Value(result);
  TakeNext(last, Value(result));
  return true;
}
[[gnu::always_inline]] inline bool DeclareElement(const Program& program, ScriptContext& context, Value& last,
                                                  const Local* locals) {
  const Step* const steps = program.steps.data();
  const Value* list = LookUp<true>(*steps[0].node, steps[0].local, locals, context);
  if (!list) return false;
  const Value* position = LookUp<true>(*steps[1].node, steps[1].local, locals, context);
  if (!position || position->kind() != Kind::Number) return false;
  const Value* element = Element(*list, position->Number());
  // The place that the declaration binds, as `Perform` finds it in a loop's rounds.
  const Local& found = locals[program.target_local];
  if (!element || !found.value || !Settle(program, context)) return false;
  Value result = *element;
  *found.value = result;
  CallScope::MarkHolding(found.state);
  TakeNext(last, std::move(result));
  return true;
}

// Whether a comparison of `Test::BelowLength` holds, computed as its steps compute it: charged as they charge, and
// false, with nothing charged, where they would not run to their end.
[[gnu::always_inline]] inline bool BelowLength(const Program& program, ScriptContext& context, const Local* locals,
                                               bool& below) {
  const Step* const steps = program.steps.data();
  const std::uint64_t start = Meter::steps;
  const Value* position = LookUp<true>(*steps[0].node, steps[0].local, locals, context);
  if (position && position->kind() == Kind::Number) {
    if (const Value* list = LookUp<true>(*steps[1].owner, steps[1].local, locals, context)) {
      const int length = PropertyAccessHelper::ArrayLengthAt(*list, *steps[1].member, steps[1].node->slot_hint);
      if (length >= 0 && Settle(program, context)) [[likely]] {
        below = position->Number() < length;
        return true;
      }
    }
  }
  Meter::steps = start;
  return false;
}

// The same for `Test::MemberWithNumber` and, with `kName`, `Test::MemberWithName`.
template <bool kName>
[[gnu::always_inline]] inline bool MemberComparedWithNumber(const Program& program, ScriptContext& context,
                                                            const Local* locals, bool& holds) {
  const Step* const steps = program.steps.data();
  const std::uint64_t start = Meter::steps;
  double number = 0;
  const Value* owner = LookUp<true>(*steps[0].owner, steps[0].local, locals, context);
  const Value* other = nullptr;
  // The name is found after the member is read.
  const auto name_number = [&] {
    other = LookUp<true>(*steps[1].node, steps[1].local, locals, context);
    return other && other->kind() == Kind::Number;
  };
  if (owner && MemberNumber<false>(*owner, steps[0], number) && (!kName || name_number()) && Settle(program, context))
      [[likely]] {
    const double constant = kName ? other->Number() : steps[1].number;
    // Not a number, a member is none of the three.
    const int where = (number < constant) << 2 | (number == constant) << 1 | (number > constant);
    holds = ((where & program.holds_where) != 0) != program.holds_inverted;
    return true;
  }
  Meter::steps = start;
  return false;
}

// What a statement of `Whole::OuterNameAdded` adds to its name, a number of its maker's call whose place is `slot`:
// a number, or the other name of that call (`maker`, which is only read once `slot` is found), found where its node
// found it last and read when it is added, and the operator. False, with nothing charged or changed, where the name or
// the other one is not a number there.
struct Addition {
  Value* slot;
  const Value* other;  // the name added, or null for `number`
  double number;
  bool minus;

  [[gnu::always_inline]] double Operand() const { return other ? other->Number() : number; }
};
[[gnu::always_inline]] inline bool FindAddition(const Program& program, Value* slot, CallScope* maker,
                                                Addition& addition) {
  if (!slot || slot->kind() != Kind::Number) return false;
  const Step* const steps = program.steps.data();
  const Step& second = steps[1];
  Op op = second.op;
  addition.slot = slot;
  addition.other = nullptr;
  addition.number = second.number;
  if (op == Op::OuterNameNumber) {
    addition.other = maker->FindBoundAt(second.node->text, second.node->slot_hint);
    if (!addition.other || addition.other->kind() != Kind::Number) return false;
    op = steps[2].op;
  }
  addition.minus = op == Op::Minus || op == Op::MinusConstant;
  return true;
}

// `this.m = this.m + n`, or `- n`, or of a number, with `object` as `this`: the member, which the write finds again
// where both its nodes found it, is found once; the commonest method that writes, and so short that running its steps
// costs more than the rest of its call. Where the steps run with their entries (`resolved`), the value passed is read
// at its entry.
template <bool resolved>
[[gnu::always_inline]] inline bool AddToMemberOfThis(const Program& program, ScriptContext& context,
                                                     ObjectValue* object, const Local* locals, double& number) {
  const Step* const steps = program.steps.data();
  const std::uint32_t hint = program.target->slot_hint;
  if (hint != steps[1].node->slot_hint || !object || object->ComputesMembers()) return false;
  Value* slot = object->Members.FindAt(*steps[1].member, hint);
  if (!slot || slot->kind() != Kind::Number) return false;
  // `+ 2` rather than `+ n`, which `AddsToThisMember` tells by the third step.
  const bool constant = steps[2].op == Op::PlusConstant || steps[2].op == Op::MinusConstant;
  const std::uint64_t start = Meter::steps;
  double operand = steps[2].number;
  if (!constant) {
    const Value* other = LookUp<resolved>(*steps[2].node, steps[2].local, locals, context);
    if (!other || other->kind() != Kind::Number) {
      Meter::steps = start;
      return false;
    }
    operand = other->Number();
  }
  if (!Settle(program, context)) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  const Op op = steps[constant ? 2 : 3].op;
  number = op == Op::Minus || op == Op::MinusConstant ? slot->Number() - operand : slot->Number() + operand;
  ::new (slot) Value(number);
  return true;
}

}  // namespace quorvel::script::blocking::fused
