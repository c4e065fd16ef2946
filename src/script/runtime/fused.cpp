// Subtrees that only read, compute and at most write once at their end (`CanFuse`), evaluated as one operation.
//
// The tree's evaluation is the reference. As a fused subtree is first evaluated, it is lowered to a list of steps
// that read names, members and elements where their nodes found them last and compute in plain numbers, in the
// order in which the tree evaluates them. Running it finds the same names as the tree would and charges what the
// tree charges for its nodes at once; it notes the place that the tree would have noted last and writes at the very
// end. Whenever the budget would be due anywhere inside, or an operand is one that the tree alone handles (not a
// number, a member not where its node found it last, a getter, a host object, anything else), it takes its charges
// back before it has changed anything and the tree evaluates the subtree. So every step, place and result is the
// tree's own.

#include "script/runtime/fused_shapes.h"

namespace quorvel::script::blocking {
namespace fused {
namespace {

using enum NodeKind;

// The operator of a two-operand node, if it is one that two numbers have a rule for; -1 otherwise. A comparison
// gives a truth value.
int OperatorOf(NodeKind kind, bool& compares) {
  compares = true;
  switch (kind) {
    case PLUS:
      compares = false;
      return 0;
    case MINUS:
      compares = false;
      return 1;
    case MUL:
      compares = false;
      return 2;
    case DIV:
      compares = false;
      return 3;
    case MOD:
      compares = false;
      return 4;
    case EQUALS:
    case STRICT_EQUALS:
      return 5;
    case NOT_EQUALS:
    case STRICT_NOT_EQUALS:
      return 6;
    case LESS_THAN:
      return 7;
    case LESS_EQUALS:
      return 8;
    case GREAT_THAN:
      return 9;
    case GREAT_EQUALS:
      return 10;
    default:
      return -1;
  }
}

// Lowers a subtree, in the order in which the tree evaluates it. A subtree that it cannot lower gives no program.
class Lowering {
 public:
  explicit Lowering(Program& program) : program_(program) {}

  bool Root(const Node& node) {
    switch (node.kind) {
      case ASSIGNMENT: {
        const Node& target = node.Child(0);
        program_.target = &target;
        Enter(node);  // the name assigned is not entered
        if (target.kind == IDENTIFIER) {
          program_.write = Write::Local;
        } else {
          program_.write = Write::Member;
          Enter(target);
          if (!Owner(target.Child(0))) return false;
        }
        return Any(node.Child(1));
      }
      case PRE_UNARY_STEP:
      case POST_UNARY_STEP: {
        const Node& target = node.Child(0);
        program_.target = &node;
        Enter(node);
        program_.result = Result::Number;
        if (target.kind == IDENTIFIER) {
          program_.write = Write::StepLocal;
          program_.last = &node;
          return true;
        }
        program_.write = Write::StepMember;
        Enter(target);
        return Owner(target.Child(0));
      }
      case DECLARATION:
        Enter(node);
        return Declaration(node.Child(1));
      case LOCAL_DECLARE_ASSIGNMENT:
        return Declaration(node);
      default:
        return Any(node);
    }
  }

 private:
  void Enter(const Node&) { ++program_.entered; }
  void Leaf(const Node& node) {
    ++program_.entered;
    program_.last = &node;
  }
  bool Emit(Step step, int numbers, int values) {
    if (step.node && step.node->kind == PROPERTY_ACCESS) step.member = &step.node->Child(1).text;
    numbers_ += numbers;
    values_ += values;
    program_.steps.push_back(step);
    return numbers_ <= kDeepest && values_ <= kDeepest && program_.steps.size() <= kMostSteps;
  }

  bool Declaration(const Node& declaration) {
    program_.write = Write::Declare;
    program_.target = &declaration;
    Enter(declaration);
    return Any(*static_cast<const VariableDefineNode&>(declaration).Variable->InitialValueTree);
  }

  // A value to give or to assign, as it comes.
  bool Any(const Node& node) {
    bool compares = false;
    if (!node.IsLeaf() && OperatorOf(node.kind, compares) >= 0) {
      program_.result = compares ? Result::Truth : Result::Number;
      return Operator(node);
    }
    // A length is a number, where no value holds it.
    const bool number = node.shape == Shape::Number ||
                        (node.kind == PROPERTY_ACCESS && node.children.size() == 2 && node.Child(1).text == KEY_LENGTH);
    program_.result = number ? Result::Number : Result::Value;
    return number ? Number(node) : Owner(node);
  }

  // A value where it is held, as the owner of a member or element, or as given.
  bool Owner(const Node& node) {
    if (node.shape == Shape::Name) {
      Leaf(node);
      return Emit({Op::NameValue, &node}, 0, 1);
    }
    if (node.shape == Shape::This) {
      Leaf(node);
      return Emit({Op::ThisValue, &node}, 0, 1);
    }
    return Read(node, Op::NameMemberValue, Op::MemberValue, Op::ElementValue, 0, 1);
  }

  // A member or an element, pushing what it reads as a number (`numbers`) or a value (`values`).
  bool Read(const Node& node, Op name_member, Op member, Op element, int numbers, int values) {
    if (node.kind == PROPERTY_ACCESS && node.children.size() == 2) {
      Enter(node);
      const Node& owner = node.Child(0);
      if (owner.shape == Shape::Name) {
        Leaf(owner);
        return Emit({name_member, &node, &owner}, numbers, values);
      }
      if (owner.shape == Shape::This) {
        Leaf(owner);
        return Emit({member == Op::MemberNumber ? Op::ThisMemberNumber : Op::ThisMemberValue, &node}, numbers, values);
      }
      return Owner(owner) && Emit({member, &node}, numbers, values - 1);
    }
    if (node.kind == ARRAY_ACCESS && node.children.size() == 2) {
      Enter(node);
      return Owner(node.Child(0)) && Number(node.Child(1)) && Emit({element, &node}, numbers - 1, values - 1);
    }
    return false;
  }

  bool Number(const Node& node) {
    if (node.shape == Shape::Name) {
      Leaf(node);
      return Emit({node.placeless ? Op::OuterNameNumber : Op::NameNumber, &node}, 1, 0);
    }
    if (node.shape == Shape::Number) {
      Leaf(node);
      return Emit({Op::Constant, &node, nullptr, NumberOf(node)}, 1, 0);
    }
    bool compares = false;
    if (!node.IsLeaf() && OperatorOf(node.kind, compares) >= 0) return !compares && Operator(node);
    return Read(node, Op::NameMemberNumber, Op::MemberNumber, Op::ElementNumber, 1, 0);
  }

  bool Operator(const Node& node) {
    bool compares = false;
    const int index = OperatorOf(node.kind, compares);
    if (node.children.size() != 2) return false;
    Enter(node);
    if (!Number(node.Child(0))) return false;
    const Node& right = node.Child(1);
    if (right.shape == Shape::Number) {
      Leaf(right);
      Op op = static_cast<Op>(static_cast<int>(Op::PlusConstant) + index);
      if (op == Op::ModConstant && IsWholeDivisor(NumberOf(right))) op = Op::ModWholeConstant;
      return Emit({op, &node, nullptr, NumberOf(right)}, 0, 0);
    }
    if ((node.kind == PLUS || node.kind == LESS_THAN) && right.kind == PROPERTY_ACCESS && right.children.size() == 2 &&
        right.Child(0).shape == Shape::Name) {
      Enter(right);
      Leaf(right.Child(0));
      return Emit({node.kind == PLUS ? Op::PlusNameMember : Op::LessNameMember, &right, &right.Child(0)}, 0, 0);
    }
    return Number(right) && Emit({static_cast<Op>(static_cast<int>(Op::Plus) + index), &node}, -1, 0);
  }

  Program& program_;
  int numbers_ = 0;
  int values_ = 0;
};

static_assert(kOperators == 11);
static_assert(static_cast<int>(Op::GreaterEqual) - static_cast<int>(Op::Equal) == 5 &&
              static_cast<int>(Op::GreaterEqualConstant) - static_cast<int>(Op::EqualConstant) == 5);
static_assert(static_cast<int>(Op::EndDeclare) - static_cast<int>(Op::EndNone) == static_cast<int>(Write::Declare));

}  // namespace

[[gnu::noinline]] Outcome RunInherited(const Program& program, ScriptContext& context, double* numbers,
                                       const Value** values, int& top_number, int& top_value, const Local* locals) {
  return Run<true>(program, context, numbers, values, top_number, top_value, locals);
}
[[gnu::noinline]] Outcome PerformInherited(const Program& program, ScriptContext& context, Value& last,
                                           const Local* locals) {
  return Perform<true>(program, context, last, locals);
}

namespace {

// How many members of one name's value a program adds to another name, as `total += r.a + r.b + r.c` and `total =
// total + r.a`; 0 for a program of any other shape.
std::uint8_t MembersAdded(const Program& program) {
  const std::vector<Step>& steps = program.steps;
  const std::size_t size = steps.size();
  if (program.write != Write::Local || size < 3 || steps[0].op != Op::NameNumber ||
      steps[0].node->text != program.target->text)
    return 0;
  // One member, or the members and then the sum's `Plus`.
  if (size == 3) return steps[1].op == Op::PlusNameMember ? 1 : 0;
  if (steps[1].op != Op::NameMemberNumber || steps[size - 2].op != Op::Plus) return 0;
  for (std::size_t i = 2; i < size - 2; ++i) {
    if (steps[i].op != Op::PlusNameMember || steps[i].owner->text != steps[1].owner->text) return 0;
  }
  return static_cast<std::uint8_t>(size - 3);
}

// Whether a program writes a closure's name of its maker (`Op::OuterNameNumber`) with the name plus or minus another
// such name or a number.
bool AddsToOuterName(const Program& program) {
  const std::vector<Step>& steps = program.steps;
  if (program.write != Write::Local || steps[0].op != Op::OuterNameNumber || !program.target->placeless ||
      program.target->text != steps[0].node->text)
    return false;
  if (steps.size() == 3) return steps[1].op == Op::PlusConstant || steps[1].op == Op::MinusConstant;
  return steps.size() == 4 && steps[1].op == Op::OuterNameNumber &&
         (steps[2].op == Op::Plus || steps[2].op == Op::Minus);
}

// Whether a program writes a member of `this` with the member plus or minus a name of the call or a number.
bool AddsToThisMember(const Program& program) {
  const std::vector<Step>& steps = program.steps;
  const std::size_t size = steps.size();
  if (program.write != Write::Member || (size != 4 && size != 5) || steps[0].op != Op::ThisValue ||
      steps[1].op != Op::ThisMemberNumber || program.target->Child(1).text != *steps[1].member)
    return false;
  if (size == 4) return steps[2].op == Op::PlusConstant || steps[2].op == Op::MinusConstant;
  return steps[2].op == Op::NameNumber && (steps[3].op == Op::Plus || steps[3].op == Op::Minus);
}

// Ends a program with the step of what it writes, and notes the shapes that run without their steps.
void Finish(Program& program) {
  program.steps.push_back({static_cast<Op>(static_cast<int>(Op::EndNone) + static_cast<int>(program.write)), nullptr});
  const std::vector<Step>& steps = program.steps;
  if (steps.size() == 4 && steps[0].op == Op::NameMemberNumber && steps[1].op == Op::NameMemberNumber &&
      steps[2].op == Op::Minus && steps[3].op == Op::EndNone)
    program.whole = Whole::MembersSubtracted;
  if (AddsToOuterName(program)) program.whole = Whole::OuterNameAdded;
  if (AddsToThisMember(program)) program.whole = Whole::ThisMemberAdded;
  if (program.write == Write::Declare && steps.size() == 2 && steps[0].op == Op::Constant)
    program.whole = Whole::NumberDeclared;
  program.members_added = MembersAdded(program);
  program.member_stepped = program.write == Write::Member && steps.size() == 4 && steps[0].op == Op::NameValue &&
                           steps[1].op == Op::NameMemberNumber && steps[2].op == Op::PlusConstant &&
                           steps[0].node->text == steps[1].owner->text &&
                           program.target->Child(1).text == *steps[1].member;
  if (!Compares(program)) return;
  if (steps.size() == 3 && steps[0].op == Op::NameNumber && steps[1].op == Op::LessNameMember)
    program.test = Test::BelowLength;
  // A member compared with a number or with a name's number: the comparison is the step before the end.
  const bool with_name = steps.size() == 4 && steps[1].op == Op::NameNumber;
  if (steps[0].op != Op::NameMemberNumber || (steps.size() != 3 && !with_name)) return;
  const Op first = with_name ? Op::Equal : Op::EqualConstant;
  const int compare = static_cast<int>(steps[steps.size() - 2].op) - static_cast<int>(first);
  if (compare < 0 || compare > static_cast<int>(Op::GreaterEqual) - static_cast<int>(Op::Equal)) return;
  // By the comparison, in the order of `Op`: `==`, `!=`, `<`, `<=`, `>`, `>=`.
  constexpr std::uint8_t kLess = 4, kEqual = 2, kGreater = 1;
  constexpr std::uint8_t kHoldsWhere[] = {kEqual, kEqual, kLess, kLess | kEqual, kGreater, kGreater | kEqual};
  program.holds_where = kHoldsWhere[compare];
  program.holds_inverted = compare == 1;
  program.test = with_name ? Test::MemberWithName : Test::MemberWithNumber;
}

}  // namespace

[[gnu::noinline]] const Program* Lower(const Node& node) {
  auto program = std::make_unique<Program>();
  if (!Lowering(*program).Root(node) || !program->last) {
    node.fused_misses = Node::kMostFusedMisses;
    return nullptr;
  }
  Finish(*program);
  const Program* lowered = program.get();
  node.cache.Keep(std::move(program));
  return lowered;
}

std::unique_ptr<Program> LowerTest(const Node& test) {
  if (!CanFuseSmall(test)) return nullptr;
  auto program = std::make_unique<Program>();
  if (!Lowering(*program).Root(test) || !program->last || !Compares(*program)) return nullptr;
  Finish(*program);
  return program;
}

[[gnu::noinline]] Value EvaluateAsTree(const Node& node, ScriptContext& context) {
  if (!Enter(node, context)) return Value();
  return kEvaluators[static_cast<std::uint8_t>(node.kind)](node, context);
}

}  // namespace fused

using namespace fused;

Truth EvaluateFusedTest(const Node& node, ScriptContext& context, Value& other) {
  const auto* program = static_cast<const Program*>(node.cache.get());
  if (program && Compares(*program) && node.fused_misses < Node::kMostFusedMisses) [[likely]]
    return TestLowered(node, *program, context, other);
  other = EvaluateFused(node, context);
  return Truth::Other;
}

namespace fused {
namespace {

// The value of a program of `Whole::MembersSubtracted`, as its steps give it, charged as they charge; false, with
// nothing charged, where they would not run to their end.
[[gnu::always_inline]] inline bool SubtractMembers(const Program& program, ScriptContext& context, double& number) {
  const Step* const steps = program.steps.data();
  const std::uint64_t start = Meter::steps;
  double left = 0, right = 0;
  if (const Value* owner = LookUp<false>(*steps[0].owner, 0, nullptr, context);
      owner && MemberNumber<false>(*owner, steps[0], left)) {
    if (const Value* other = LookUp<false>(*steps[1].owner, 0, nullptr, context);
        other && MemberNumber<false>(*other, steps[1], right) && Settle(program, context)) [[likely]] {
      number = left - right;
      return true;
    }
  }
  Meter::steps = start;
  return false;
}

// The same for `Whole::OuterNameAdded`, which writes the name as the steps and their write would: the name's place,
// which the write finds again where both nodes found it, is found once.
// Out of line, so that the evaluation of other programs stays as short.
[[gnu::noinline]] bool AddToOuterName(const Program& program, ScriptContext& context, double& number) {
  const Node& name = *program.steps[0].node;
  CallScope* scope = context.CurrentCallScope();
  if (!scope || program.target->slot_hint != name.slot_hint) return false;
  // The other name is found in the same call as the first, which `FindOuterOfPlaceless` would try alone.
  Addition addition;
  if (!FindAddition(program, scope->FindOuterOfPlaceless(name.text, name.slot_hint), scope->Outer.get(), addition))
    return false;
  const std::uint64_t start = Meter::steps;
  // Each read of a name, and the write's, as `LookUpOuterAt` and `FindLocal` charge them.
  Meter::Charge(addition.other ? 6 : 4);
  if (!Settle(program, context)) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  Value* slot = addition.slot;
  number = addition.minus ? slot->Number() - addition.Operand() : slot->Number() + addition.Operand();
  ::new (slot) Value(number);
  return true;
}

// The same for `Whole::ThisMemberAdded`, with the call's `this`. Out of line, as `AddToOuterName`.
[[gnu::noinline]] bool AddToThisMember(const Program& program, ScriptContext& context, double& number) {
  CallScope* scope = context.CurrentCallScope();
  return scope && AddToMemberOfThis<false>(program, context, scope->ThisObject.As<ObjectValue>(), nullptr, number);
}

// The same for `Whole::NumberDeclared`, which binds the name where the declaration's write would, when it has its
// place in the call.
[[gnu::always_inline]] inline bool DeclareNumber(const Program& program, ScriptContext& context, double& number) {
  const Node& declaration = *program.target;
  const Name& name = static_cast<const VariableDefineNode&>(declaration).Variable->Name;
  CallScope* scope = context.CurrentCallScope();
  if (!scope || !scope->HasPlace(name, declaration.slot_hint)) return false;
  const std::uint64_t start = Meter::steps;
  if (!Settle(program, context)) [[unlikely]] {
    Meter::steps = start;
    return false;
  }
  number = program.steps[0].number;
  scope->Set(name, Value(number), declaration.slot_hint);
  return true;
}

// A whole subtree's number by its shape, as its steps would give it; false, with nothing charged, where they would not
// run to their end.
[[gnu::always_inline]] inline bool RunWhole(const Program& program, ScriptContext& context, double& number) {
  switch (program.whole) {
    case Whole::Steps:
      return false;
    case Whole::MembersSubtracted:
      return SubtractMembers(program, context, number);
    case Whole::OuterNameAdded:
      return AddToOuterName(program, context, number);
    case Whole::ThisMemberAdded:
      return AddToThisMember(program, context, number);
    case Whole::NumberDeclared:
      return DeclareNumber(program, context, number);
  }
  return false;
}

}  // namespace
}  // namespace fused

void RunFusedStep(const Node& node, ScriptContext& context) {
  // A variable of the call stepped by one, as `Perform` steps it, where it holds a number.
  if (const auto* program = static_cast<const Program*>(node.cache.get());
      program && program->write == Write::StepLocal && program->steps.size() == 1 &&
      node.fused_misses < Node::kMostFusedMisses) [[likely]] {
    const std::uint64_t start = Meter::steps;
    if (StepByOne<false>(*program, context, kNoLocals.at[0])) [[likely]]
      return;
    Meter::steps = start;
  }
  EvaluateFused(node, context);
}

void StepLoopVariable(const Node& step, ScriptContext& context, const Local& place) {
  StepCounter(step, context, place);
}

Local FindLoopVariable(const Node* test, const Node* step, ScriptContext& context) {
  constexpr Local kNone{nullptr, nullptr};
  if (!test || !step || test->shape != Shape::Placed || test->IsLeaf() || test->children.size() != 2 ||
      test->Child(0).shape != Shape::Name || test->Child(1).shape != Shape::Number)
    return kNone;
  if (!IsLooseComparison(test->kind)) return kNone;
  const auto* stepping = static_cast<const Program*>(step->cache.get());
  CallScope* scope = context.CurrentCallScope();
  const Name& name = test->Child(0).text;
  if (!stepping || stepping->write != Write::StepLocal || stepping->steps.size() != 1 || !scope ||
      name != stepping->target->Child(0).text)
    return kNone;
  const CallScope::FixedPlace place = scope->PlaceOfName(name, test->Child(0).slot_hint);
  return place.value ? Local{place.value, place.state} : kNone;
}

Value EvaluateFused(const Node& node, ScriptContext& context) {
  if (node.fused_misses < Node::kMostFusedMisses) [[likely]] {
    const auto* program = static_cast<const Program*>(node.cache.get());
    if (!program) [[unlikely]]
      program = Lower(node);
    if (program) {
      if (double number = 0; program->whole != Whole::Steps && RunWhole(*program, context, number)) return number;
      Value result;
      RunLowered(node, *program, context, result);
      return result;
    }
  }
  return EvaluateAsTree(node, context);
}

}  // namespace quorvel::script::blocking
