#include "core/records/grid_xy.h"

#include <ostream>

#include "engine/base/format.h"

namespace quorvel {

std::string GRIDXY::ToString() const { return Format("[{0},{1}]", x, y); }

std::ostream& operator<<(std::ostream& out, GRIDXY cell) { return out << cell.ToString(); }

}  // namespace quorvel
