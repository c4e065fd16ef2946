// How the steps that a fused subtree is lowered to run (fused_program.h holds them, fused.cpp lowers them, and
// fused_rounds.cpp runs them inline in a loop's rounds).

#pragma once

#include <cmath>
#include <vector>

#include "script/runtime/access.h"
#include "script/runtime/evaluators.h"
#include "script/runtime/fused_program.h"
#include "script/runtime/operators.h"

namespace quorvel::script::blocking::fused {

// A name's variable as `LookUpAt` finds it, charging the same, from its entry when its place holds a value. Outside
// a loop's rounds (`!resolved`) no entry holds a place, and none is read.
template <bool resolved>
[[gnu::always_inline]] inline const Value* LookUp(const Node& name, std::uint8_t local, const Local* locals,
                                                  ScriptContext& context) {
  if constexpr (!resolved) return context.LookUpAt(name.text, name.slot_hint, name.placeless);
  const Local& found = locals[local];
  if (CallScope::HoldsValue(found.state)) [[likely]] {
    if (found.value->kind() == Kind::Property) return nullptr;
    Meter::Charge(1);
    return found.value;
  }
  return context.LookUpAt(name.text, name.slot_hint);
}

// A variable of the current call, or of the call that made its closure, as `FindVariable` finds it first, charging
// the same; null for any other, which only the tree finds.
template <bool resolved>
[[gnu::always_inline]] inline Value* FindLocal(const Node& name, ScriptContext& context, const Local& found) {
  if (resolved && CallScope::HoldsValue(found.state)) [[likely]] {
    Meter::Charge(1);
    return found.value;
  }
  CallScope* scope = context.CurrentCallScope();
  if (!scope) return nullptr;
  // A closure's name of its maker, outside a loop's rounds, as `FindVariable` finds it.
  if (!resolved && name.placeless) {
    Value* value = scope->FindOuterOfPlaceless(name.text, name.slot_hint);
    if (value) Meter::Charge(2);
    return value;
  }
  if (Value* value = scope->FindBoundAt(name.text, name.slot_hint)) {
    Meter::Charge(1);
    return value;
  }
  Value* value = scope->FindOuterAt(name.text, name.slot_hint, name.placeless);
  if (value) Meter::Charge(2);
  return value;
}

// A member as the tree reads it where its node found it last: a plain member of the owner (or, `inherited`, of its
// prototype), or the length of a list or a text. Most are the owner's own: a program whose steps meet one that is
// not runs again, out of line, looking in the prototype too, which keeps the loop of the first run small.
template <bool inherited>
[[gnu::always_inline]] inline const Value* Stored(const Value& owner, const Name& name, std::uint32_t hint) {
  if constexpr (inherited) {
    return PropertyAccessHelper::StoredAt(owner, name, hint);
  } else {
    return PropertyAccessHelper::PlainMemberAt(owner, name, hint);
  }
}
// A text's length, or a list's; -1 for anything else.
[[gnu::always_inline]] inline int LengthAt(const Value& owner, const Name& name, std::uint32_t hint) {
  int length = PropertyAccessHelper::ArrayLengthAt(owner, name, hint);
  if (length < 0 && owner.IsText() && name == KEY_LENGTH) length = static_cast<int>(owner.View().size());
  return length;
}
// A list's length is found first where it is the likelier (`lengths`): either is read only where the other is not.
template <bool inherited, bool lengths = false>
[[gnu::always_inline]] inline bool MemberNumber(const Value& owner, const Step& step, double& number) {
  const Name& name = *step.member;
  const std::uint32_t hint = step.node->slot_hint;
  if constexpr (lengths) {
    if (const int length = PropertyAccessHelper::ArrayLengthAt(owner, name, hint); length >= 0) [[likely]] {
      number = length;
      return true;
    }
  }
  if (const Value* stored = Stored<inherited>(owner, name, hint)) {
    if (stored->kind() != Kind::Number) return false;
    number = stored->Number();
    return true;
  }
  const int length = LengthAt(owner, name, hint);
  number = length;
  return length >= 0;
}
template <bool inherited>
[[gnu::always_inline]] inline const Value* MemberValue(const Value& owner, const Step& step) {
  return Stored<inherited>(owner, *step.member, step.node->slot_hint);
}
// An element of a list at a number inside it.
[[gnu::always_inline]] inline const Value* Element(const Value& target, double position) {
  const auto* array = target.As<ArrayObject>();
  if (!array || !(position >= 0 && position < array->Length())) return nullptr;
  return &array->List()[static_cast<int>(position)];
}

// A product or quotient that is not a number is the NaN value, which only the tree computes with.
[[gnu::always_inline]] inline bool Product(double result, double& number) {
  number = result;
  return !std::isnan(result);
}

// Done, or done with a write to make, by its kind, which `Perform` makes.
enum class Outcome { Odd, Due, Done, WriteLocal, WriteMember, WriteStepLocal, WriteStepMember, WriteDeclare };

// `this` of the current call, or null at the top level, where it is the global object, which no variable holds. With
// `given`, entry 0 of `locals` holds it: a method's body run without its call (method_bodies.cpp).
template <bool given>
[[gnu::always_inline]] inline const Value* ThisAt(ScriptContext& context, const Local* locals) {
  if constexpr (given) return locals[0].value;
  CallScope* scope = context.CurrentCallScope();
  return scope ? &scope->ThisObject : nullptr;
}

// Runs the steps, leaving the subtree's value on top of `numbers` or `values`; `this_given` as `ThisAt` takes it. With
// `this_plain`, that is an object whose members are not computed, whose own numbers are read without asking again.
template <bool inherited = false, bool resolved = true, bool this_given = false, bool this_plain = false>
[[gnu::always_inline]] inline Outcome Run(const Program& program, ScriptContext& context, double* numbers,
                                          const Value** values, int& top_number, int& top_value, const Local* locals) {
  int n = 0, v = 0;
  const auto done = [&](Outcome outcome) {
    top_number = n - 1;
    top_value = v - 1;
    return outcome;
  };
  for (const Step* next = program.steps.data();; ++next) {
    const Step& step = *next;
    switch (step.op) {
      case Op::EndNone:
        return done(Outcome::Done);
      case Op::EndLocal:
        return done(Outcome::WriteLocal);
      case Op::EndMember:
        return done(Outcome::WriteMember);
      case Op::EndStepLocal:
        return done(Outcome::WriteStepLocal);
      case Op::EndStepMember:
        return done(Outcome::WriteStepMember);
      case Op::EndDeclare:
        return done(Outcome::WriteDeclare);
      case Op::OuterNameNumber:
        // A loop's rounds have no entry for it, and find it as any name of no entry.
        if constexpr (!resolved) {
          const Value* value = context.LookUpOuterAt(step.node->text, step.node->slot_hint);
          if (!value || value->kind() != Kind::Number) return Outcome::Odd;
          numbers[n++] = value->Number();
          break;
        }
        [[fallthrough]];
      case Op::NameNumber: {
        const Value* value = LookUp<resolved>(*step.node, step.local, locals, context);
        if (!value || value->kind() != Kind::Number) return Outcome::Odd;
        numbers[n++] = value->Number();
        break;
      }
      case Op::NameValue:
        values[v] = LookUp<resolved>(*step.node, step.local, locals, context);
        if (!values[v++]) return Outcome::Odd;
        break;
      case Op::ThisValue:
        if (!(values[v++] = ThisAt<this_given>(context, locals))) return Outcome::Odd;
        break;
      case Op::Constant:
        numbers[n++] = step.number;
        break;
      case Op::NameMemberNumber: {
        const Value* owner = LookUp<resolved>(*step.owner, step.local, locals, context);
        if (!owner || !MemberNumber<inherited>(*owner, step, numbers[n++])) return Outcome::Odd;
        break;
      }
      case Op::NameMemberValue: {
        const Value* owner = LookUp<resolved>(*step.owner, step.local, locals, context);
        if (!owner || !(values[v++] = MemberValue<inherited>(*owner, step))) return Outcome::Odd;
        break;
      }
      case Op::MemberNumber:
        if (!MemberNumber<inherited>(*values[--v], step, numbers[n++])) return Outcome::Odd;
        break;
      case Op::ThisMemberNumber: {
        const Value* self = ThisAt<this_given>(context, locals);
        if constexpr (this_plain) {
          auto* object = self->As<ObjectValue>();
          if (!object) __builtin_unreachable();
          // What `MemberNumber` finds first, where it is a number.
          if (const Value* stored = object->Members.FindAt(*step.member, step.node->slot_hint);
              stored && stored->kind() == Kind::Number) [[likely]] {
            numbers[n++] = stored->Number();
            break;
          }
        }
        if (!self || !MemberNumber<inherited>(*self, step, numbers[n++])) return Outcome::Odd;
        break;
      }
      case Op::ThisMemberValue: {
        const Value* self = ThisAt<this_given>(context, locals);
        if (!self || !(values[v++] = MemberValue<inherited>(*self, step))) return Outcome::Odd;
        break;
      }
      case Op::MemberValue:
        if (!(values[v - 1] = MemberValue<inherited>(*values[v - 1], step))) return Outcome::Odd;
        break;
      case Op::ElementNumber: {
        const Value* element = Element(*values[--v], numbers[n - 1]);
        if (!element || element->kind() != Kind::Number) return Outcome::Odd;
        numbers[n - 1] = element->Number();
        break;
      }
      case Op::ElementValue:
        if (!(values[v - 1] = Element(*values[v - 1], numbers[--n]))) return Outcome::Odd;
        break;
      case Op::Plus:
        --n;
        numbers[n - 1] += numbers[n];
        break;
      case Op::Minus:
        --n;
        numbers[n - 1] -= numbers[n];
        break;
      case Op::Mul:
        --n;
        if (!Product(numbers[n - 1] * numbers[n], numbers[n - 1])) return Outcome::Odd;
        break;
      case Op::Div:
        --n;
        if (!Product(numbers[n - 1] / numbers[n], numbers[n - 1])) return Outcome::Odd;
        break;
      case Op::Mod:
        --n;
        numbers[n - 1] = Remainder(numbers[n - 1], numbers[n]);
        break;
      case Op::Equal:
        --n;
        numbers[n - 1] = numbers[n - 1] == numbers[n];
        break;
      case Op::NotEqual:
        --n;
        numbers[n - 1] = numbers[n - 1] != numbers[n];
        break;
      case Op::Less:
        --n;
        numbers[n - 1] = numbers[n - 1] < numbers[n];
        break;
      case Op::LessEqual:
        --n;
        numbers[n - 1] = numbers[n - 1] <= numbers[n];
        break;
      case Op::Greater:
        --n;
        numbers[n - 1] = numbers[n - 1] > numbers[n];
        break;
      case Op::GreaterEqual:
        --n;
        numbers[n - 1] = numbers[n - 1] >= numbers[n];
        break;
      case Op::PlusConstant:
        numbers[n - 1] += step.number;
        break;
      case Op::MinusConstant:
        numbers[n - 1] -= step.number;
        break;
      case Op::MulConstant:
        if (!Product(numbers[n - 1] * step.number, numbers[n - 1])) return Outcome::Odd;
        break;
      case Op::DivConstant:
        if (!Product(numbers[n - 1] / step.number, numbers[n - 1])) return Outcome::Odd;
        break;
      case Op::ModConstant:
        numbers[n - 1] = Remainder(numbers[n - 1], step.number);
        break;
      case Op::ModWholeConstant:
        numbers[n - 1] = RemainderByWhole(numbers[n - 1], step.number);
        break;
      case Op::EqualConstant:
        numbers[n - 1] = numbers[n - 1] == step.number;
        break;
      case Op::NotEqualConstant:
        numbers[n - 1] = numbers[n - 1] != step.number;
        break;
      case Op::LessConstant:
        numbers[n - 1] = numbers[n - 1] < step.number;
        break;
      case Op::LessEqualConstant:
        numbers[n - 1] = numbers[n - 1] <= step.number;
        break;
      case Op::GreaterConstant:
        numbers[n - 1] = numbers[n - 1] > step.number;
        break;
      case Op::GreaterEqualConstant:
        numbers[n - 1] = numbers[n - 1] >= step.number;
        break;
      case Op::PlusNameMember: {
        const Value* owner = LookUp<resolved>(*step.owner, step.local, locals, context);
        double right = 0;
        if (!owner || !MemberNumber<inherited>(*owner, step, right)) return Outcome::Odd;
        numbers[n - 1] += right;
        break;
      }
      case Op::LessNameMember: {
        // Most often a list's length, as in `k < list.length`.
        const Value* owner = LookUp<resolved>(*step.owner, step.local, locals, context);
        double right = 0;
        if (!owner || !MemberNumber<inherited, true>(*owner, step, right)) return Outcome::Odd;
        numbers[n - 1] = numbers[n - 1] < right;
        break;
      }
      default:
        // Every step is one of the above.
        __builtin_unreachable();
    }
  }
}

// Charges the nodes entered and notes the last place, unless the budget would be due inside the subtree.
[[gnu::always_inline]] inline bool Settle(const Program& program, ScriptContext& context) {
  Meter::Charge(program.entered);
  if (Budget::Due()) return false;
  context.Reached(*program.last);
  return true;
}

// Runs a program and, once it is done, gives its value in `last`, which holds the value that it replaces: that one
// ends after the write, as it would after the tree's.
template <bool inherited = false, bool resolved = true, bool this_given = false, bool this_plain = false>
[[gnu::always_inline]] inline Outcome Perform(const Program& program, ScriptContext& context, Value& last,
                                              const Local* locals) {
  double numbers[kDeepest];
  const Value* values[kDeepest];
  int top_number = -1, top_value = -1;
  const Outcome run = Run<inherited, resolved, this_given, this_plain>(program, context, numbers, values, top_number,
                                                                       top_value, locals);
  const auto value = [&] {
    if (program.result == Result::Value) return Value(*values[top_value]);
    if (program.result == Result::Truth) return Value(numbers[top_number] != 0);
    return Value(numbers[top_number]);
  };
  switch (run) {
    case Outcome::Odd:
    case Outcome::Due:
      return run;
    case Outcome::Done:
      if (!Settle(program, context)) return Outcome::Due;
      TakeNext(last, value());
      return Outcome::Done;
    case Outcome::WriteLocal: {
      Value* slot = FindLocal<resolved>(*program.target, context, locals[program.target_local]);
      // A global that is a property object has a setter of its own.
      if (!slot || slot->kind() == Kind::Property) return Outcome::Odd;
      if (!Settle(program, context)) return Outcome::Due;
      TakeNext(*slot, value());
      TakeNext(last, Value(*slot));
      return Outcome::Done;
    }
    case Outcome::WriteMember: {
      const Value& owner = *values[0];
      if (owner.kind() != Kind::Object) return Outcome::Odd;
      Value* slot = PropertyAccessHelper::WritableAt(owner, program.target->Child(1).text, program.target->slot_hint);
      if (!slot) return Outcome::Odd;
      if (!Settle(program, context)) return Outcome::Due;
      TakeNext(*slot, value());
      TakeNext(last, Value(*slot));
      return Outcome::Done;
    }
    case Outcome::WriteStepLocal:
    case Outcome::WriteStepMember: {
      const Node& step = *program.target;
      Value* slot = nullptr;
      if (run == Outcome::WriteStepLocal) {
        slot = FindLocal<resolved>(step.Child(0), context, locals[program.target_local]);
      } else if (values[0]->kind() == Kind::Object) {
        // The step's own node remembers where the member was found.
        slot = PropertyAccessHelper::WritableAt(*values[0], step.Child(0).Child(1).text, step.slot_hint);
      }
      if (!slot || slot->kind() != Kind::Number) return Outcome::Odd;
      if (!Settle(program, context)) return Outcome::Due;
      const double old = slot->Number();
      const double stepped = old + (step.Child(1).kind == NodeKind::INCREMENT ? 1 : -1);
      ::new (slot) Value(stepped);
      TakeNext(last, Value(step.kind == NodeKind::PRE_UNARY_STEP ? stepped : old));
      return Outcome::Done;
    }
    case Outcome::WriteDeclare: {
      const Node& declaration = *program.target;
      if constexpr (resolved) {
        // The place that `HasPlace` would find, which `Set` binds.
        if (const Local& found = locals[program.target_local]; found.value) [[likely]] {
          if (!Settle(program, context)) return Outcome::Due;
          Value result = value();
          *found.value = result;
          CallScope::MarkHolding(found.state);
          TakeNext(last, std::move(result));
          return Outcome::Done;
        }
      }
      const Name& name = static_cast<const VariableDefineNode&>(declaration).Variable->Name;
      CallScope* scope = context.CurrentCallScope();
      if (!scope || !scope->HasPlace(name, declaration.slot_hint)) return Outcome::Odd;
      if (!Settle(program, context)) return Outcome::Due;
      Value result = value();
      scope->Set(name, result, declaration.slot_hint);
      TakeNext(last, std::move(result));
      return Outcome::Done;
    }
  }
  return Outcome::Odd;
}

// The program of a fused subtree, lowered on its first run; null when it cannot be lowered, which leaves the node to
// the tree for good.
const Program* Lower(const Node& node);
// The program of a comparison too small to be fused on its own (`CanFuseSmall`), or null.
std::unique_ptr<Program> LowerTest(const Node& test);
// The tree's evaluation of a fused subtree, once it has been left to the tree; or of any other node.
Value EvaluateAsTree(const Node& node, ScriptContext& context);
// `Run` and `Perform` again, where a member may be the prototype's.
Outcome RunInherited(const Program& program, ScriptContext& context, double* numbers, const Value** values,
                     int& top_number, int& top_value, const Local* locals);
Outcome PerformInherited(const Program& program, ScriptContext& context, Value& last, const Local* locals);

// A subtree's value in `last`, by its program, or by the tree where its operands or the budget ask for it; in a
// loop's rounds (`resolved`), with the names that they found as they started.
template <bool resolved = false>
[[gnu::always_inline]] inline void RunLowered(const Node& node, const Program& program, ScriptContext& context,
                                              Value& last, const Local* locals = kNoLocals.at) {
  const std::uint64_t start = Meter::steps;
  Outcome outcome = Perform<false, resolved>(program, context, last, locals);
  if (outcome == Outcome::Odd) [[unlikely]] {
    Meter::steps = start;
    outcome = PerformInherited(program, context, last, locals);
  }
  if (outcome == Outcome::Done) [[likely]]
    return;
  // What finding the names charged is taken back with the nodes.
  Meter::steps = start;
  if (outcome == Outcome::Odd) ++node.fused_misses;
  TakeNext(last, EvaluateAsTree(node, context));
}

// Steps a variable by one, as `Perform` steps it for a program that only does that (`Write::StepLocal`), from its
// entry `found` in a loop's rounds (`resolved`); false, where the variable holds no number or the budget is due,
// leaving it to the caller to take back what finding it charged.
template <bool resolved>
[[gnu::always_inline]] inline bool StepByOne(const Program& program, ScriptContext& context, const Local& found) {
  const Node& step = *program.target;
  Value* slot = FindLocal<resolved>(step.Child(0), context, found);
  if (!slot || slot->kind() != Kind::Number || !Settle(program, context)) return false;
  ::new (slot) Value(slot->Number() + (step.Child(1).kind == NodeKind::INCREMENT ? 1 : -1));
  return true;
}

// A counted loop's step by its variable's place (`FindLoopVariable`), as `RunFusedStep` runs it.
[[gnu::always_inline]] inline void StepCounter(const Node& step, ScriptContext& context, const Local& place) {
  const auto* program = static_cast<const Program*>(step.cache.get());
  if (step.fused_misses < Node::kMostFusedMisses) [[likely]] {
    const std::uint64_t start = Meter::steps;
    if (StepByOne<true>(*program, context, place)) [[likely]]
      return;
    Meter::steps = start;
  }
  EvaluateFused(step, context);
}

// Whether a program gives a truth value and writes nothing, as a comparison does.
inline bool Compares(const Program& program) { return program.result == Result::Truth && program.write == Write::None; }
// A comparison's truth value by its program, without a value around it; `Other` where the tree has evaluated it
// instead, with the value that it gave in `other`.
template <bool resolved = false>
[[gnu::always_inline]] inline Truth TestLowered(const Node& node, const Program& program, ScriptContext& context,
                                                Value& other, const Local* locals = kNoLocals.at) {
  const std::uint64_t start = Meter::steps;
  double numbers[kDeepest];
  const Value* values[kDeepest];
  int top_number = -1, top_value = -1;
  Outcome run = Run<false, resolved>(program, context, numbers, values, top_number, top_value, locals);
  if (run == Outcome::Odd) [[unlikely]] {
    Meter::steps = start;
    run = RunInherited(program, context, numbers, values, top_number, top_value, locals);
  }
  if (run == Outcome::Done && Settle(program, context)) [[likely]]
    return numbers[top_number] != 0 ? Truth::True : Truth::False;
  Meter::steps = start;
  if (run == Outcome::Odd) ++node.fused_misses;
  other = EvaluateAsTree(node, context);
  return Truth::Other;
}

}  // namespace quorvel::script::blocking::fused
