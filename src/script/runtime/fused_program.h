// What a fused subtree is lowered to: its steps, the shapes that run without them, and the names that a loop's rounds
// find for them (fused_steps.h runs them).

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/runtime/evaluators.h"

namespace quorvel::script::blocking::fused {

using Kind = Value::Kind;

// Of the numbers and of the values that wait for their operator at once, and of the steps; a subtree that needs
// more is left to the tree.
constexpr int kDeepest = 8;
constexpr std::size_t kMostSteps = 40;

enum class Op : std::uint8_t {
  // Each pushes a number, or a value where it is held.
  NameNumber,
  NameValue,
  ThisValue,
  Constant,
  NameMemberNumber,  // a member of a name's value
  NameMemberValue,
  MemberNumber,  // a member of the value on top
  MemberValue,
  ThisMemberNumber,  // a member of `this`
  ThisMemberValue,
  ElementNumber,  // an element of the value below the number on top
  ElementValue,
  // Each takes two numbers, or one and the constant of its step, and pushes a number or a truth value.
  Plus,
  Minus,
  Mul,
  Div,
  Mod,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  PlusConstant,
  MinusConstant,
  MulConstant,
  DivConstant,
  ModConstant,
  EqualConstant,
  NotEqualConstant,
  LessConstant,
  LessEqualConstant,
  GreaterConstant,
  GreaterEqualConstant,
  // `%` by a constant that `IsWholeDivisor` allows.
  ModWholeConstant,
  // `+` and `<` of the number on top and a member of a name's value, as in `total + officer.wu` and `k <
  // list.length`, the most common, in one step.
  PlusNameMember,
  LessNameMember,
  // A number that a name holds which has no place in the current call (`Node::placeless`), most often one of the
  // call that made a closure.
  OuterNameNumber,
  // One ends every program, for what it writes (`Write`, in its order), so that running one asks no other question
  // of where it ends or of what comes next.
  EndNone,
  EndLocal,
  EndMember,
  EndStepLocal,
  EndStepMember,
  EndDeclare,
};
constexpr int kOperators = static_cast<int>(Op::PlusConstant) - static_cast<int>(Op::Plus);

struct Step {
  Op op;
  const Node* node;             // the name, member or element read
  const Node* owner = nullptr;  // the name whose member is read
  double number = 0;
  // The name's entry in the table of names that a loop's rounds find once (`Local`); 0 for none. Set as the loop
  // is laid out, which its program belongs to.
  mutable std::uint8_t local = 0;
  // Of a step that reads a member: the member's name, the node's second child, at hand.
  const Name* member = nullptr;
};

// A comparison of the shapes most common in a loop's rounds, which run without their steps (fused_shapes.h): a name's
// number below a list's length that another name holds, as `k < list.length`, and a member of a name's value compared
// with a number, as `r.a != 12`, or with another name's number, as `r.cityid == city`.
enum class Test : std::uint8_t { Steps, BelowLength, MemberWithNumber, MemberWithName };
// A whole subtree of a shape that runs without its steps outside a loop's rounds (fused.cpp): a difference of two
// members of names' values, as a comparer's `a.soldiers - b.soldiers`, and a closure's name of its maker plus or minus
// another such name or a number, written back to it, as `count += step`, a member of `this` plus or minus a name
// or a number, written back to it, as a method's `this.soldiers = this.soldiers + n`, and a declaration of a name of
// the call to a number, as a maker's `var count = 0`.
enum class Whole : std::uint8_t { Steps, MembersSubtracted, OuterNameAdded, ThisMemberAdded, NumberDeclared };

// What the whole subtree gives: a number, a truth value, or a value held somewhere.
enum class Result : std::uint8_t { Number, Truth, Value };
// What it writes at its end.
enum class Write : std::uint8_t { None, Local, Member, StepLocal, StepMember, Declare };

struct Program final : NodeCache {
  std::vector<Step> steps;
  std::uint64_t entered = 0;   // nodes, each charged a step
  const Node* last = nullptr;  // the node entered last
  Result result = Result::Value;
  Write write = Write::None;
  const Node* target = nullptr;           // the name, member, step or declaration written
  mutable std::uint8_t target_local = 0;  // the entry of the name written, as `Step::local`
  Whole whole = Whole::Steps;
  // In a loop's rounds: a member of a name's value stepped by a number, as `r.a = r.a + 1` and `r.a += 1`.
  bool member_stepped = false;
  // In a loop's rounds: how many members of one name's value it adds to a number that another name holds and writes
  // there, as `total += r.a + r.b`; 0 for any other program.
  std::uint8_t members_added = 0;
  Test test = Test::Steps;
  // Of `Test::MemberWithNumber` and `Test::MemberWithName`: which of less, equal and greater (bits 2, 1, 0) make it
  // hold, and whether it holds where none of those does instead, as `!=` holds where `==` does not.
  std::uint8_t holds_where = 0;
  bool holds_inverted = false;
};

// A name of the current call, found as a loop's rounds start, for the steps that read it in every round (`Local`,
// evaluators.h). Entry 0, and every entry outside a loop's rounds, holds no place and leaves the name to `LookUpAt`.
constexpr std::size_t kMostLocals = 16;
// Never written: only an entry that holds a place is.
inline constinit std::uint8_t kNoPlace = 0;
struct Locals {
  Local at[kMostLocals];
};
inline constexpr Locals kNoLocals = [] {
  Locals none{};
  for (Local& local : none.at) local = {nullptr, &kNoPlace};
  return none;
}();

}  // namespace quorvel::script::blocking::fused
