#pragma once

#include <array>
#include <cstdlib>

#include "core/records/battle.h"

// Steps and directions on the grid, where y grows upward.
namespace quorvel {

// The value indexes a formation's `kdir`.
enum class Side { Front = 0, Flank = 1, Back = 2 };

inline bool IsFacing(DIR dir) { return dir >= DIR::DOWN && dir <= DIR::RIGHT; }
inline int Distance(GRIDXY a, GRIDXY b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
inline bool Beside(GRIDXY a, GRIDXY b) { return Distance(a, b) <= 1; }

// In the order in which ranges are filled and fires put out.
inline std::array<GRIDXY, 4> Neighbours(GRIDXY cell) {
  return {{{cell.x + 1, cell.y}, {cell.x - 1, cell.y}, {cell.x, cell.y + 1}, {cell.x, cell.y - 1}}};
}

// Where a cell at this offset lies for an army with this facing. A forward diagonal is front, a rear one flank.
Side SideOf(DIR facing, GRIDXY offset);

// The facing that has `to` in front; on a diagonal the vertical one.
DIR FacingTowards(GRIDXY from, GRIDXY to);

}  // namespace quorvel
