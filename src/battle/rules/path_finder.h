#pragma once

#include <optional>
#include <vector>

#include "battle/rules/grid.h"

namespace quorvel {

// The ways of one army from one cell, as the grid stands when this is made. Each way is searched once.
class PathFinder {
 public:
  PathFinder(const l2_battle_map& grid, const l2_ui_army& army, GRIDXY start);
  PathFinder(const l2_battle_map& grid, const l2_ui_army& army) : PathFinder(grid, army, army.GridXY()) {}

  // Whether the cell is the start or has a way; needs no search.
  bool Reaches(GRIDXY cell) const { return cell == start_ || (grid_.InMap(cell) && cost_[grid_.IndexOf(cell)] >= 0); }

  // Without the start; empty for the start itself and where there is no way. Each step costs the cell it enters.
  const CellList& WayTo(GRIDXY end);

 private:
  CellList Search(GRIDXY end) const;

  const l2_battle_map& grid_;
  GRIDXY start_;
  std::vector<int> cost_;  // of entering each cell; negative where the army cannot get
  std::vector<std::optional<CellList>> ways_;
  const CellList no_way_;
};

}  // namespace quorvel
