// Lays out the rounds of a loop as one list of items: blocks and `if`s flat, with the fused statements of the
// shapes that run without their steps marked, and each name that the steps read or write given its entry.

#include <algorithm>

#include "script/runtime/fused_layout.h"

namespace quorvel::script::blocking::fused {
namespace {

using enum NodeKind;

// Of the items of a body; a loop that needs more is left to the tree.
constexpr std::size_t kMostItems = 64;

// The fused statements most common in loops, which run without their steps: a member of a name's value stepped by a
// number, as `r.a = r.a + 1` and `r.a += 1`, or set to another member's plus a number, members of a name's value
// added to a number that another name holds, and a declaration of an element of a name's value at another name's
// number, as `var r = list[k]`.
Do ShapeOf(const Program& program) {
  const std::vector<Step>& steps = program.steps;
  if (program.members_added > 0) return Do::AddMembersToLocal;
  if (steps.size() != 4) return Do::Fused;
  if (steps[0].op == Op::NameValue && steps[1].op == Op::NameMemberNumber && steps[2].op == Op::PlusConstant &&
      steps[3].op == Op::EndMember)
    return program.member_stepped ? Do::StepMember : Do::AddToMember;
  if (steps[0].op == Op::NameValue && steps[1].op == Op::NameNumber && steps[2].op == Op::ElementValue &&
      steps[3].op == Op::EndDeclare)
    return Do::DeclareElement;
  return Do::Fused;
}

// Lays out a loop's body. A body that it cannot lay out gives no rounds.
class Layout {
 public:
  explicit Layout(Rounds& rounds) : rounds_(rounds) {}

  bool Statement(const Node& node, std::uint8_t level) {
    if (rounds_.items.size() >= kMostItems) return false;
    if (node.shape == Shape::Fused) {
      if (const Program* program = node.fused_misses < Node::kMostFusedMisses ? ProgramOf(node) : nullptr) {
        Add({ShapeOf(*program), level, &node, program});
        return true;
      }
    } else if (node.kind == BLOCK && !node.IsLeaf() && !node.children.empty() &&
               (node.children.size() == 1 || level + 1 < kLevels)) {
      return Block(node, level);
    } else if (node.kind == IF_STATEMENT && !node.IsLeaf() &&
               (node.children.size() == 2 || node.children.size() == 3)) {
      return If(node, level);
    }
    // The evaluators of a method's call, which run it without its call where they can.
    const bool method =
        (node.entry == kMethodCallEntry || node.entry == kAddMethodEntry) && node.shape == Shape::Placed;
    Add({method ? Do::Method : Do::Tree, level, &node});
    return true;
  }

  // A comparison's program, if it has one.
  const Program* Test(const Node& test) {
    if (test.shape == Shape::Fused) {
      const Program* program = ProgramOf(test);
      return program && Compares(*program) ? program : nullptr;
    }
    // The tree compares a name with a name or a number in place, for less than a run of steps costs.
    if (!test.IsLeaf() && test.children.size() == 2 && test.Child(0).shape == Shape::Name &&
        (test.Child(1).shape == Shape::Name || test.Child(1).shape == Shape::Number))
      return nullptr;
    std::unique_ptr<Program> program = LowerTest(test);
    if (!program) return nullptr;
    return rounds_.tests.emplace_back(std::move(program)).get();
  }

  static const Program* ProgramOf(const Node& node) {
    if (const auto* program = static_cast<const Program*>(node.cache.get())) return program;
    return Lower(node);
  }

 private:
  std::uint32_t Add(Item item) {
    rounds_.items.push_back(item);
    return static_cast<std::uint32_t>(rounds_.items.size() - 1);
  }
  std::uint16_t Here() const { return static_cast<std::uint16_t>(rounds_.items.size()); }

  bool Block(const Node& node, std::uint8_t level) {
    const std::uint32_t enter = Add({Do::Enter, level, &node});
    if (node.children.size() == 1) {
      if (!Statement(node.Child(0), level)) return false;
    } else {
      for (const NodePtr& statement : node.children) {
        if (!Statement(*statement, level + 1)) return false;
      }
      Add({Do::Close, level, &node});
    }
    rounds_.items[enter].to = Here();
    return true;
  }

  bool If(const Node& node, std::uint8_t level) {
    const std::uint32_t test = Add({Do::If, level, &node, Test(node.Child(0))});
    if (!Statement(node.Child(1), level)) return false;
    if (node.children.size() == 3) {
      const std::uint32_t jump = Add({Do::Jump, level, &node});
      rounds_.items[test].to = Here();
      if (!Statement(node.Child(2), level)) return false;
      rounds_.items[jump].to = Here();
    } else {
      rounds_.items[test].to = Here();
    }
    rounds_.items[test].end = Here();
    return true;
  }

  Rounds& rounds_;
};

// The entry of a name in the rounds' table, added when it is new; 0 when the table is full.
std::uint8_t Entry(Rounds& rounds, const Name& name) {
  for (std::size_t i = 0; i < rounds.names.size(); ++i) {
    if (*rounds.names[i] == name) return static_cast<std::uint8_t>(i + 1);
  }
  if (rounds.names.size() + 1 >= kMostLocals) return 0;
  rounds.names.push_back(&name);
  return static_cast<std::uint8_t>(rounds.names.size());
}

// Gives each name that a program reads or writes its entry. A program belongs to one loop at most: the loop whose
// body holds its node, or whose test it is.
void NumberNames(Rounds& rounds, const Program& program) {
  for (const Step& step : program.steps) {
    switch (step.op) {
      case Op::NameNumber:
      case Op::NameValue:
        step.local = Entry(rounds, step.node->text);
        break;
      case Op::NameMemberNumber:
      case Op::NameMemberValue:
      case Op::PlusNameMember:
      case Op::LessNameMember:
        step.local = Entry(rounds, step.owner->text);
        break;
      default:
        break;
    }
  }
  if (program.write == Write::Local) program.target_local = Entry(rounds, program.target->text);
  if (program.write == Write::StepLocal) program.target_local = Entry(rounds, program.target->Child(0).text);
  if (program.write == Write::Declare)
    program.target_local = Entry(rounds, static_cast<const VariableDefineNode&>(*program.target).Variable->Name);
}

// Gives a method's call its entries: its owner's name, and the name that `total += army.strength()` both writes and
// reads, where that is a name of the call.
void NumberNames(Rounds& rounds, Item& item) {
  const Node& node = *item.node;
  const Node& call = node.entry == kMethodCallEntry ? node : node.Child(1).Child(1);
  if (const Node& owner = call.Child(0).Child(0); owner.shape == Shape::Name && !owner.placeless)
    item.owner = Entry(rounds, owner.text);
  if (node.entry != kAddMethodEntry) return;
  const Node& name = node.Child(0);
  const Node& left = node.Child(1).Child(0);
  if (name.shape == Shape::Name && !name.placeless && left.shape == Shape::Name && left.text == name.text)
    item.sum = Entry(rounds, name.text);
}

}  // namespace

[[gnu::noinline]] const Rounds* LayOut(const Node& loop, const Node* body) {
  auto rounds = std::make_unique<Rounds>();
  Layout layout(*rounds);
  if (!body) {
    const Node& step = loop.Child(2);
    if (step.kind != DECLARATION && step.children.size() == 1 && step.Child(0).shape == Shape::Fused) {
      rounds->fused_step = &step.Child(0);
      if (rounds->fused_step->fused_misses < Node::kMostFusedMisses) rounds->step = Layout::ProgramOf(step.Child(0));
    }
    if (const Node* condition = loop.Child(1).ChildOrNull(0)) rounds->test = layout.Test(*condition);
    body = &loop.Child(3).Child(0);
  }
  // A body that the tree evaluates statement by statement gains nothing from being laid out.
  if (!layout.Statement(*body, 0) || std::ranges::none_of(rounds->items, [](const Item& item) {
        return item.what != Do::Enter && item.what != Do::Tree && item.what != Do::Method && item.what != Do::Jump &&
               item.what != Do::Close;
      })) {
    loop.fused_misses = Node::kMostFusedMisses;
    return nullptr;
  }
  for (Item& item : rounds->items) {
    if (item.program) NumberNames(*rounds, *item.program);
    if (item.what == Do::Method) NumberNames(*rounds, item);
  }
  if (rounds->test) NumberNames(*rounds, *rounds->test);
  if (rounds->step) NumberNames(*rounds, *rounds->step);
  const Rounds* laid_out = rounds.get();
  loop.cache.Keep(std::move(rounds));
  return laid_out;
}

}  // namespace quorvel::script::blocking::fused
