/*
 * Ends cells in two ways. `Cell::Destroy` takes one whose last reference went out of the live list
 * and queues it, and the outermost call deletes the queue. `CollectGarbage` finds listed cells
 * that only keep each other alive and empties their references, which sends them down that same
 * path, then sets when the next collection is due.
 */
#include "script/runtime/heap.h"

#include <algorithm>
#include <vector>

namespace quorvel::script {
namespace {

constexpr std::size_t kLeastGrowthBetweenCollections = 4 << 20;

std::size_t next_collection_at = kLeastGrowthBetweenCollections;
// Cells wait here for their destructor, so that freeing a long chain takes a loop and not the stack.
Cell* dying_cells = nullptr;
bool destroying = false;

template <typename Action>
class Visitor final : public ReferenceVisitor {
 public:
  Visitor(Action action, bool empties) : action_(action), empties_(empties) {}

 private:
  bool Visit(Cell& cell) override {
    action_(cell);
    return empties_;
  }

  Action action_;
  bool empties_;
};

}  // namespace

// Collects by trial deletion: a cell with more references than the other cells account for is held from outside.
class Heap {
 public:
  static void Collect() {
    CountOutsideReferences();
    MarkReachable();
    // These references keep each garbage cell alive while the loop below empties its members; the
    // cells end when the vector does.
    std::vector<Ref<Cell>> garbage;
    for (Cell* cell = Cell::live_cells_; cell; cell = cell->link_.next) {
      if (cell->outside_references_ == 0) garbage.emplace_back(cell);
    }
    Visitor empty([](Cell&) {}, true);
    for (const Ref<Cell>& cell : garbage) cell->VisitReferences(empty);
  }

 private:
  static void CountOutsideReferences() {
    for (Cell* cell = Cell::live_cells_; cell; cell = cell->link_.next) {
      // Without any reference it is still being constructed.
      cell->outside_references_ = cell->references_ == 0 ? 1 : cell->references_;
    }
    // If A is held by the stack and by B, and B only by A, their counts 2 and 1 drop to 1 and 0;
    // `MarkReachable` then reaches B through A and sets it back to 1.
    Visitor discount([](Cell& cell) { --cell.outside_references_; }, false);
    for (Cell* cell = Cell::live_cells_; cell; cell = cell->link_.next) cell->VisitReferences(discount);
  }

  static void MarkReachable() {
    std::vector<Cell*> pending;
    for (Cell* cell = Cell::live_cells_; cell; cell = cell->link_.next) {
      if (cell->outside_references_ > 0) pending.push_back(cell);
    }
    Visitor mark(
        [&pending](Cell& cell) {
          if (cell.outside_references_ > 0) return;
          cell.outside_references_ = 1;
          pending.push_back(&cell);
        },
        false);
    while (!pending.empty()) {
      Cell* cell = pending.back();
      pending.pop_back();
      cell->VisitReferences(mark);
    }
  }
};

void Cell::Link::Remove() noexcept {
  if (!previous) return;
  *previous = next;
  if (next) next->link_.previous = previous;
  previous = nullptr;
  --Cell::live_cell_count_;
}

void Cell::Destroy() noexcept {
  link_.Remove();
  // `Remove` has cleared `previous`, so `next` is free to chain the queue and `~Link` will not
  // unlink again.
  link_.next = std::exchange(dying_cells, this);
  // A destructor that releases further cells comes back here and only queues them for the outer
  // loop.
  if (std::exchange(destroying, true)) return;
  while (dying_cells) delete std::exchange(dying_cells, dying_cells->link_.next);
  destroying = false;
}

void CollectGarbage() {
  Heap::Collect();
  next_collection_at = Meter::bytes + std::max(Meter::bytes, kLeastGrowthBetweenCollections);
}

std::size_t NextCollectionAt() { return next_collection_at; }

std::size_t LiveCells() { return Cell::live_cell_count_; }

}  // namespace quorvel::script
