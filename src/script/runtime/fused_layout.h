#pragma once

// How the rounds of a loop are laid out as one list of items, which `fused_rounds.cpp` runs.

#include "script/runtime/fused_shapes.h"

namespace quorvel::script::blocking {
namespace fused {

enum class Do : std::uint8_t {
  Enter,  // a block or `if`: its node is entered, or the construct skipped, as the tree's evaluation would
  Fused,  // a fused statement
  // Fused statements of the shapes that run without their steps (`ShapeOf`).
  StepMember,
  AddToMember,
  AddMembersToLocal,
  DeclareElement,
  Tree,  // a statement that the tree evaluates
  // A method's call, or a name's number plus or minus the value of one, as `army.grow(1)` and `total +=
  // army.strength()`, whose owner and name are read at their entries.
  Method,
  If,     // an `if`, entered as `Enter` enters it, and its test, which goes on to its first branch or to `to`
  Jump,   // to `to`, past an `if`'s second branch
  Close,  // a block of several statements ends, and its last value becomes that of the statement that it is
};

struct Item {
  Do what;
  std::uint8_t level;  // the block whose last value the item's value replaces
  const Node* node;
  const Program* program = nullptr;  // of a fused statement or test, if it has one
  std::uint16_t to = 0;              // past the construct entered, the second branch, or the jump's end
  std::uint16_t end = 0;             // past the `if` of a test
  // Of a method's call: the entries of its owner's name and of the name that it adds to, 0 for none.
  std::uint8_t owner = 0;
  std::uint8_t sum = 0;
};

}  // namespace fused

struct Rounds final : NodeCache {
  std::vector<fused::Item> items;
  const fused::Program* test = nullptr;  // the loop's own, if it can run as a fused comparison
  const fused::Program* step = nullptr;  // of the loop's step, if it is one fused statement
  const Node* fused_step = nullptr;
  std::vector<std::unique_ptr<fused::Program>> tests;  // those that are not the programs of fused nodes
  // Read or written by the steps, one of each: entry 1 onwards of the table of `fused::Local`.
  std::vector<const Name*> names;
};

namespace fused {

// Of the blocks of several statements nested in a body; a loop that needs more is left to the tree.
inline constexpr std::uint8_t kLevels = kRoundLevels;

// Lays out a `for` loop's rounds, or with `body` a `for`-`in` loop's, and keeps them with the loop; null where
// the loop cannot be laid out, or gains nothing from it.
const Rounds* LayOut(const Node& loop, const Node* body = nullptr);

}  // namespace fused
}  // namespace quorvel::script::blocking
