/*
 * Finds the ways of one army over the battle map. The constructor floods outward from the start
 * and notes the cost of entering each cell it can get to, which is enough to answer Reaches. WayTo
 * then runs an A* search over those cells when a way is first asked for, and keeps the result for
 * later calls.
 */
#include "battle/rules/path_finder.h"

#include <algorithm>
#include <queue>

namespace quorvel {
namespace {

// Of open cells with equal estimates, the one that was opened or improved first is taken first.
struct OpenCell {
  int estimate;
  int ticket;
  GRIDXY cell;

  // The queue hands out its largest element, so the comparison is turned round. Of estimates 5, 4
  // and 5 with tickets 1, 2 and 3, ticket 2 comes first, then 1, then 3.
  bool operator<(const OpenCell& other) const {
    return estimate != other.estimate ? estimate > other.estimate : ticket > other.ticket;
  }
};

struct Visit {
  enum class State { kNew, kOpen, kClosed };

  State state = State::kNew;
  int cost = 0;
  GRIDXY father;
};

// The order decides between ways of equal cost.
std::array<GRIDXY, 4> SearchOrder(GRIDXY cell) {
  return {{{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}}};
}

}  // namespace

PathFinder::PathFinder(const l2_battle_map& grid, const l2_ui_army& army, GRIDXY start)
    : grid_(grid), start_(start), cost_(grid.CellCount(), -1), ways_(grid.CellCount()) {
  if (!grid.InMap(start)) return;
  for (CellList pending{start}; !pending.empty();) {
    const GRIDXY cell = pending.back();
    pending.pop_back();
    for (GRIDXY next : Neighbours(cell)) {
      if (Reaches(next) || !grid.CanMove(next, army)) continue;
      // A cost of -1 means not reached, so costs are kept at 0 or more; a negative one would make
      // the flood visit the cell again. The start keeps its -1, which no way ever pays.
      cost_[grid.IndexOf(next)] = std::max(grid.GetMoveCost(next, *army.Formation().ztd), 0);
      pending.push_back(next);
    }
  }
}

const CellList& PathFinder::WayTo(GRIDXY end) {
  if (end == start_ || !Reaches(end)) return no_way_;
  // The vector never changes size after construction, so the returned reference stays good as long
  // as the finder does.
  std::optional<CellList>& way = ways_[grid_.IndexOf(end)];
  if (!way) way = Search(end);
  return *way;
}

// A* that stops as soon as it first sees the goal, which is known to have a way.
CellList PathFinder::Search(GRIDXY end) const {
  std::vector<Visit> visits(cost_.size());
  const auto visit_of = [&](GRIDXY cell) -> Visit& { return visits[grid_.IndexOf(cell)]; };
  std::priority_queue<OpenCell> open;
  int tickets = 0;
  open.push({0, tickets++, start_});
  while (visit_of(end).state == Visit::State::kNew) {
    const GRIDXY cell = open.top().cell;
    open.pop();
    Visit& current = visit_of(cell);
    // An improved cell is pushed again while its older entry stays in the queue. The first entry
    // taken closes the cell, and later ones are skipped here.
    if (std::exchange(current.state, Visit::State::kClosed) == Visit::State::kClosed) continue;
    for (GRIDXY next : SearchOrder(cell)) {
      if (!Reaches(next)) continue;
      Visit& visit = visit_of(next);
      const int cost = current.cost + cost_[grid_.IndexOf(next)];
      // An equal cost does not replace the father. A cell open at 5 stays as it is when reached
      // again at 5, and is reopened only for 4 or less.
      if (visit.state == Visit::State::kClosed || (visit.state == Visit::State::kOpen && cost >= visit.cost)) continue;
      visit = {Visit::State::kOpen, cost, cell};
      open.push({cost + Distance(next, end), tickets++, next});
    }
  }
  CellList way;
  // The fathers lead from the goal back to the start, so the steps are collected backwards,
  // without the start, and then reversed.
  for (GRIDXY cell = end; cell != start_; cell = visit_of(cell).father) way.push_back(cell);
  std::ranges::reverse(way);
  return way;
}

}  // namespace quorvel
