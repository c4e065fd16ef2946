// The rounds of a `for` loop as one list of items: the body's blocks and `if`s are laid out flat, its fused
// statements and comparisons run their steps inline, and every other statement is evaluated by the tree.
//
// The tree's evaluation is the reference, item by item. A block or an `if` is entered as the tree enters it, so the
// budget is checked at its node and a stop skips it as the tree's evaluation would; a fused statement or test
// charges its nodes at once and is handed to the tree whenever the budget would be due inside it or an operand is
// odd; a statement that the tree evaluates gives a signal (`break`, `continue`, `return`) that ends the blocks
// around it. Each block of several statements holds its last statement's value until the next one has given its
// own, as the tree's sequence does, so that every value lives as long as it does in the tree.

#include "script/runtime/fused_layout.h"

namespace quorvel::script::blocking {
namespace fused {
namespace {

using enum NodeKind;

// Out of line, so that neither the common statements nor the rounds' items take the frame of a run of steps.
[[gnu::noinline]] void RunBySteps(const Node& node, const Program& program, ScriptContext& context, Value& last,
                                  const Local* locals) {
  RunLowered<true>(node, program, context, last, locals);
}
template <bool (*kRun)(const Program&, ScriptContext&, Value&, const Local*)>
[[gnu::always_inline]] inline void RunCommon(const Node& node, const Program& program, ScriptContext& context,
                                             Value& last, const Local* locals) {
  if (node.fused_misses < Node::kMostFusedMisses) [[likely]] {
    const std::uint64_t start = Meter::steps;
    if (kRun(program, context, last, locals)) [[likely]]
      return;
    Meter::steps = start;
    RunBySteps(node, program, context, last, locals);
  } else {
    TakeNext(last, EvaluateAsTree(node, context));
  }
}

// A test of the common shapes in a loop's rounds, inline; `Other` where it is of no such shape or they do not run it,
// having charged nothing.
[[gnu::always_inline]] inline Truth RoundTest(const Program& program, ScriptContext& context, const Local* locals) {
  bool holds = false;
  switch (program.test) {
    case Test::BelowLength:
      if (BelowLength(program, context, locals, holds)) [[likely]]
        return holds ? Truth::True : Truth::False;
      break;
    case Test::MemberWithNumber:
      if (MemberComparedWithNumber<false>(program, context, locals, holds)) [[likely]]
        return holds ? Truth::True : Truth::False;
      break;
    case Test::MemberWithName:
      if (MemberComparedWithNumber<true>(program, context, locals, holds)) [[likely]]
        return holds ? Truth::True : Truth::False;
      break;
    case Test::Steps:
      break;
  }
  return Truth::Other;
}

// Any other test by its steps, or by the tree, out of line: inline, the steps made the code of the rounds' items run
// more instructions than the call costs. Whether the loop goes on, and which child of an `if` the test chooses.
[[gnu::noinline]] bool HoldsBySteps(const Node& loop, const Node& test, const Program& program, ScriptContext& context,
                                    const Local* locals) {
  Value other;
  if (const Truth truth = TestLowered<true>(test, program, context, other, locals); truth != Truth::Other)
    return truth == Truth::True;
  return TestHolds(loop, context, other);
}
[[gnu::noinline]] std::size_t ChosenBySteps(const Node& test, const Program& program, ScriptContext& context,
                                            const Local* locals) {
  Value other;
  if (const Truth truth = TestLowered<true>(test, program, context, other, locals); truth != Truth::Other)
    return truth == Truth::True ? 1 : 2;
  return BranchChosen(other);
}

// Whether a loop goes on, as `LoopTestHolds` decides.
[[gnu::always_inline]] inline bool Holds(const Node& loop, const Node& test, const Program* program,
                                         ScriptContext& context, const Local* locals) {
  if (program && test.fused_misses < Node::kMostFusedMisses) [[likely]] {
    if (const Truth truth = RoundTest(*program, context, locals); truth != Truth::Other) [[likely]]
      return truth == Truth::True;
    return HoldsBySteps(loop, test, *program, context, locals);
  }
  return TestHolds(loop, context,
                   test.shape == Shape::Fused ? EvaluateFused(test, context) : EvaluateTest(test, context));
}

// The child of an `if` that its test chooses, as `IfStatementNodeParser` chooses it.
[[gnu::always_inline]] inline std::size_t Chosen(const Item& item, ScriptContext& context, const Local* locals) {
  const Node& test = item.node->Child(0);
  if (item.program && test.fused_misses < Node::kMostFusedMisses) [[likely]] {
    if (const Truth truth = RoundTest(*item.program, context, locals); truth != Truth::Other) [[likely]]
      return truth == Truth::True ? 1 : 2;
    return ChosenBySteps(test, *item.program, context, locals);
  }
  return BranchChosen(EvaluateTest(test, context));
}

// Where the awaiting form's rounds stand when a statement that the tree evaluates waits: at its item, with its
// evaluation, and then with the value that it gave. `framed` counts the blocks around the item, from the body on, that
// the tree's evaluation would then run in frames of their own: all of them from a wait until each ends, and an error
// that leaves one is charged for it.
struct Pause {
  const Item* item = nullptr;
  Evaluation pending{Value()};
  Value resumed;
  std::uint8_t framed = 0;
};

// Leaves the awaiting form's round at `item`, whose statement waits with `pending`: the tree's blocks around it go on
// in frames of their own, and let go of their last values.
[[gnu::always_inline]] inline void PauseAt(const Item& item, Evaluation pending, Value* last, Pause& pause) {
  for (std::uint8_t level = 1; level <= item.level; ++level) last[level] = Value();
  pause.framed = item.level;
  pause.item = &item;
  pause.pending = std::move(pending);
}

// A statement's signal, which ends the blocks around it, once they have given it on as their value.
[[gnu::always_inline]] inline Signal GiveOn(const Item& item, Value* last) {
  for (std::uint8_t level = item.level; level > 0; --level) TakeNext(last[level - 1], std::move(last[level]));
  return last[0].signal();
}

// A method's statement that has not run without its call, as its evaluator goes on from there. False where it waits,
// having left the round there. Out of line, so that the rounds' other items are run as they were.
template <bool kAwaiting>
[[gnu::noinline]] bool CallMethodOf(const Item& item, ScriptContext& context, Value* last, Pause* pause) {
  const Node& node = *item.node;
  Value& value = last[item.level];
  if constexpr (kAwaiting) {
    if (node.may_wait) {
      Evaluation evaluation = awaiting::CallMethodEntry(node, context);
      if (!evaluation.Ready()) [[unlikely]] {
        PauseAt(item, std::move(evaluation), last, *pause);
        return false;
      }
      TakeNext(value, evaluation.Finish());
      return true;
    }
  }
  TakeNext(value, CallMethodEntry(node, context));
  return true;
}

// Runs a round's items, each block's last value in `last`, the round's own in `last[0]`. Gives the signal of a
// statement that ends the round early, once the blocks around it have given it on as their value. In the awaiting
// form (`kAwaiting`) a statement or an `if`'s test that waits leaves the round there instead; once one has
// (`kResumed`), the round goes on from `pause->item` when it is set, and the blocks that have frames in the tree are
// counted.
template <bool kAwaiting = false, bool kResumed = false>
[[gnu::always_inline]] inline Signal RunRound(const Rounds& rounds, ScriptContext& context, Value* last,
                                              const Local* locals, Pause* pause = nullptr) {
  const Item* const first = rounds.items.data();
  const Item* const end = first + rounds.items.size();
  const Item* item = first;
  if constexpr (kResumed) {
    if (pause->item) {
      // The statement that waited, or the `if` whose test waited, has run to its end as the tree runs it.
      item = std::exchange(pause->item, nullptr);
      TakeNext(last[item->level], std::move(pause->resumed));
      if (last[item->level].signal() != Signal::None) [[unlikely]]
        return GiveOn(*item, last);
      item = item->what == Do::If ? first + item->end : item + 1;
    }
  }
  while (item != end) {
    switch (item->what) {
      case Do::Enter:
        if (!Enter(*item->node, context)) [[unlikely]] {
          // A stopped machine skips the construct, which gives no value.
          TakeNext(last[item->level], Value());
          item = first + item->to;
          continue;
        }
        break;
      case Do::Fused: {
        const Node& node = *item->node;
        if (node.fused_misses < Node::kMostFusedMisses) [[likely]] {
          RunLowered<true>(node, *item->program, context, last[item->level], locals);
        } else {
          TakeNext(last[item->level], EvaluateAsTree(node, context));
        }
        break;
      }
      case Do::StepMember:
        RunCommon<StepMember>(*item->node, *item->program, context, last[item->level], locals);
        break;
      case Do::AddToMember:
        RunCommon<AddToMember>(*item->node, *item->program, context, last[item->level], locals);
        break;
      case Do::AddMembersToLocal:
        RunCommon<AddMembersToLocal>(*item->node, *item->program, context, last[item->level], locals);
        break;
      case Do::DeclareElement:
        RunCommon<DeclareElement>(*item->node, *item->program, context, last[item->level], locals);
        break;
      case Do::Method: {
        // Entered as the tree enters it, then run without its call where it can: that cannot wait, so its value
        // needs no evaluation that might.
        const Node& node = *item->node;
        if (Value done; !Enter(node, context, /*placed=*/true) ||
                        MethodEntryInPlace(node, context, done, item->owner ? &locals[item->owner] : nullptr,
                                           item->sum ? &locals[item->sum] : nullptr)) [[likely]] {
          TakeNext(last[item->level], std::move(done));
        } else if (!CallMethodOf<kAwaiting>(*item, context, last, pause)) [[unlikely]] {
          return Signal::None;
        }
        break;
      }
      case Do::Tree: {
        Value& value = last[item->level];
        if constexpr (kAwaiting) {
          if (Evaluation evaluation = awaiting::Evaluate(*item->node, context); evaluation.Ready()) [[likely]] {
            TakeNext(value, evaluation.Finish());
          } else {
            PauseAt(*item, std::move(evaluation), last, *pause);
            return Signal::None;
          }
        } else {
          TakeNext(value, Evaluate(*item->node, context));
        }
        if (value.signal() != Signal::None) [[unlikely]]
          return GiveOn(*item, last);
        break;
      }
      case Do::If: {
        if (!Enter(*item->node, context)) [[unlikely]] {
          TakeNext(last[item->level], Value());
          item = first + item->end;
          continue;
        }
        std::size_t chosen = 0;
        if (const Node& test = item->node->Child(0); kAwaiting && test.may_wait) [[unlikely]] {
          // A test that calls, as `if (list[k].indexOf(x) >= 0)`, is evaluated as the tree evaluates it; one that
          // waits leaves the rest of its `if` to the tree.
          Evaluation condition = awaiting::Evaluate(test, context);
          if (!condition.Ready()) [[unlikely]] {
            PauseAt(*item, awaiting::GoOnFromTest(*item->node, context, std::move(condition)), last, *pause);
            return Signal::None;
          }
          chosen = BranchChosen(condition.Finish());
        } else {
          chosen = Chosen(*item, context, locals);
        }
        switch (chosen) {
          case 1:
            break;
          case 2:
            // The second branch, or none, which gives no value.
            if (item->to == item->end) TakeNext(last[item->level], Value());
            item = first + item->to;
            continue;
          default:
            // A test that is no truth value makes the `if` give false.
            TakeNext(last[item->level], Value(false));
            item = first + item->end;
            continue;
        }
        break;
      }
      case Do::Jump:
        item = first + item->to;
        continue;
      case Do::Close:
        TakeNext(last[item->level], std::move(last[item->level + 1]));
        if constexpr (kResumed) pause->framed = std::min(pause->framed, item->level);
        break;
    }
    ++item;
  }
  return Signal::None;
}

}  // namespace
}  // namespace fused

using namespace fused;

namespace {

// The loop's rounds as they stand in the node's cache, laid out on the first run; null when it is left to the tree.
[[gnu::always_inline]] inline const Rounds* RoundsOf(const Node& loop) {
  if (loop.fused_misses >= Node::kMostFusedMisses) return nullptr;
  const auto* rounds = static_cast<const Rounds*>(loop.cache.get());
  if (!rounds) [[unlikely]]
    rounds = LayOut(loop);
  return rounds;
}

// The names of the current call, found once: its places stay where they are while the call lasts.
[[gnu::always_inline]] inline void FindLocals(const Rounds& rounds, ScriptContext& context, Locals& locals) {
  locals.at[0] = kNoLocals.at[0];
  CallScope* scope = context.CurrentCallScope();
  for (std::size_t i = 0; i < rounds.names.size(); ++i) {
    const CallScope::FixedPlace place = scope ? scope->PlaceOfName(*rounds.names[i]) : CallScope::FixedPlace{};
    locals.at[i + 1] = place.value ? Local{place.value, place.state} : kNoLocals.at[0];
  }
}

// A loop's fused step, most often a variable stepped by one, as `k++`, which runs without its steps.
[[gnu::always_inline]] inline void RunStep(const Node& node, const Program& program, ScriptContext& context,
                                           const Local* locals) {
  if (program.write == Write::StepLocal) [[likely]] {
    const std::uint64_t start = Meter::steps;
    if (StepByOne<true>(program, context, locals[program.target_local])) [[likely]]
      return;
    Meter::steps = start;
  }
  Value stepped;
  RunLowered<true>(node, program, context, stepped, locals);
}

// Runs the loop's rounds until it ends, with its value in `result`. In the awaiting form the loop is left at a
// statement that waits, and then it gives false; once one has (`kResumed`), the first round goes on from
// `pause->item` when that is set.
template <bool kAwaiting, bool kResumed = false>
[[gnu::always_inline]] inline bool GoOn(const Node& loop, const Rounds& rounds, ScriptContext& context, Value* last,
                                        const Local* locals, Value& result, Pause* pause = nullptr) {
  const Node* condition = loop.Child(1).ChildOrNull(0);
  const Node& step = loop.Child(2);
  bool resuming = false;
  if constexpr (kResumed) resuming = pause->item != nullptr;
  while (resuming || !context.Srm().IsForceStop()) {
    if (!resuming && condition && !Holds(loop, *condition, rounds.test, context, locals)) break;
    if constexpr (kResumed) resuming = false;
    const Signal signal = RunRound<kAwaiting, kResumed>(rounds, context, last, locals, pause);
    if constexpr (kAwaiting) {
      if (pause->item) return false;
      if constexpr (kResumed) pause->framed = 0;
    }
    if (signal != Signal::None) [[unlikely]] {
      if (signal == Signal::Break) break;
      if (signal == Signal::Return) {
        result = std::move(last[0]);
        return true;
      }
    }
    if (const Node* fused = rounds.fused_step) {
      if (rounds.step && fused->fused_misses < Node::kMostFusedMisses) [[likely]] {
        RunStep(*fused, *rounds.step, context, locals);
      } else {
        EvaluateFused(*fused, context);
      }
    } else {
      ParseChildNodes(step, context);
    }
    // The round's value ends with the round.
    TakeNext(last[0], Value());
  }
  result = Value();
  return true;
}

// The rest of the awaiting form's rounds from the statement at `item`, which waits. Each error that leaves it is
// charged for the tree's frames that it stands for: those of the blocks around the statement where it arose, and the
// loop's own, which its caller charges as it awaits it.
[[gnu::noinline]] Task<Value> AwaitRounds(const Node& loop, const Rounds& rounds, ScriptContext& context,
                                          const Item* item, std::uint8_t framed, Evaluation pending) {
  Pause pause;
  pause.framed = framed;
  try {
    Value last[kLevels];
    Locals locals;
    while (true) {
      pause.resumed = co_await std::move(pending);
      pause.item = item;
      // Other runs may have had their turn meanwhile.
      FindLocals(rounds, context, locals);
      Value result;
      if (GoOn<true, true>(loop, rounds, context, last, locals.at, result, &pause)) co_return result;
      item = pause.item;
      pending = std::move(pause.pending);
    }
  } catch (...) {
    ChargeFramesLeft(pause.framed);
    throw;
  }
}

}  // namespace

bool RunRounds(const Node& loop, ScriptContext& context, Value& result) {
  const Rounds* rounds = RoundsOf(loop);
  if (!rounds) return false;
  Locals locals;
  FindLocals(*rounds, context, locals);
  Value last[kLevels];
  return GoOn<false>(loop, *rounds, context, last, locals.at, result);
}

bool RunRoundsAwaiting(const Node& loop, ScriptContext& context, Evaluation& evaluation) {
  const Rounds* rounds = RoundsOf(loop);
  if (!rounds) return false;
  Locals locals;
  FindLocals(*rounds, context, locals);
  Value last[kLevels];
  Pause pause;
  if (Value result; GoOn<true>(loop, *rounds, context, last, locals.at, result, &pause)) {
    evaluation = Evaluation(std::move(result));
  } else {
    evaluation = AwaitRounds(loop, *rounds, context, pause.item, pause.framed, std::move(pause.pending));
  }
  return true;
}

const Rounds* RoundsOfEach(const Node& loop) {
  if (loop.fused_misses >= Node::kMostFusedMisses) return nullptr;
  if (const auto* rounds = static_cast<const Rounds*>(loop.cache.get())) return rounds;
  return LayOut(loop, &loop.Child(2));
}

Signal RunEachRound(const Rounds& rounds, ScriptContext& context, Value* last) {
  return RunRound(rounds, context, last, kNoLocals.at);
}

}  // namespace quorvel::script::blocking
