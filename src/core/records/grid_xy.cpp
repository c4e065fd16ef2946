/*
 * Writes cells as text, with GridListToString and the stream operator both using GRIDXY::ToString.
 */
#include "core/records/grid_xy.h"

#include <ostream>

#include "engine/base/format.h"

namespace quorvel {

std::string GRIDXY::ToString() const { return Format("[{0},{1}]", x, y); }

// The last comma stays: cells (1,2) and (3,4) give "[1,2],[3,4],".
std::string GridListToString(const std::vector<GRIDXY>& cells) {
  std::string text;
  for (GRIDXY cell : cells) text += cell.ToString() + ",";
  return text;
}

std::ostream& operator<<(std::ostream& out, GRIDXY cell) { return out << cell.ToString(); }

}  // namespace quorvel
