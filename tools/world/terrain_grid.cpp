/*
 * Turns a drawn map into a string of terrain codes, one byte per cell and row after row, and
 * answers questions about it. The constructor checks each row while it fills the string, then
 * looks at the roads once the whole grid is there. Row y comes from source line y, so a complaint
 * about a cell can point at the line it was drawn on.
 */
#include "world/terrain_grid.h"

#include <algorithm>
#include <array>
#include <deque>

#include "core/storage/encoding.h"
#include "engine/base/format.h"

namespace quorvel::world {
namespace {

// In the order of the terrain codes.
constexpr std::string_view kTerrainSigns = "X.=T^~\"CG";

std::array<Cell, 4> Neighbours(Cell cell) {
  return {{{cell.x - 1, cell.y}, {cell.x + 1, cell.y}, {cell.x, cell.y - 1}, {cell.x, cell.y + 1}}};
}

}  // namespace

TerrainGrid::TerrainGrid(const Path& path) : lines_(ReadSourceLines(path)) {
  if (lines_.empty()) throw SourceError(path.string() + ": the map is empty");
  width_ = static_cast<int>(SplitList(lines_.front().text).front().size());
  for (const SourceLine& line : lines_) {
    const std::string row = SplitList(line.text).front();
    // Equal widths are what lets At find a cell by y * width + x: with a width of 10, the cell (3,
    // 2) is byte 23.
    line.Require(std::ssize(row) == width_, "this row is not as wide as the first");
    for (char sign : row) {
      // The position of the sign is the stored code, so '=' becomes 2. Reordering the signs would
      // change the meaning of every stored map.
      const auto code = kTerrainSigns.find(sign);
      line.Require(code != std::string_view::npos, std::string("unknown terrain ") + sign);
      terrain_ += static_cast<char>(code);
    }
  }
  CheckRoads();
}

TERRAIN TerrainGrid::At(Cell cell) const {
  // Neighbours does not clip at the edges, so callers may ask for x = -1 or y = height().
  const bool inside = cell.x >= 0 && cell.x < width() && cell.y >= 0 && cell.y < height();
  return inside ? static_cast<TERRAIN>(terrain_[cell.y * width_ + cell.x]) : TERRAIN::NONE;
}

bool TerrainGrid::IsRoad(Cell cell) const {
  return At(cell) == TERRAIN::DAOLU || At(cell) == TERRAIN::CHENG || At(cell) == TERRAIN::GUAN;
}

std::vector<Cell> TerrainGrid::Cells() const {
  std::vector<Cell> cells;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) cells.push_back({x, y});
  }
  return cells;
}

std::map<Cell, int> TerrainGrid::Steps(const std::vector<Cell>& starts,
                                       const std::function<bool(Cell)>& passable) const {
  // A breadth-first walk: cells leave the queue in order of distance, and try_emplace keeps the
  // first count, which is the smallest. The starts count 0 without being tested by `passable`,
  // which must itself refuse cells outside the grid, or the walk would not end.
  std::map<Cell, int> steps;
  for (Cell start : starts) steps[start] = 0;
  for (std::deque<Cell> open(starts.begin(), starts.end()); !open.empty(); open.pop_front()) {
    const int taken = steps[open.front()];
    for (Cell next : Neighbours(open.front())) {
      if (passable(next) && steps.try_emplace(next, taken + 1).second) open.push_back(next);
    }
  }
  return steps;
}

void TerrainGrid::Require(bool condition, Cell cell, std::string_view message) const {
  if (!condition) Line(cell.y).Fail(Format("at x = {0}: {1}", cell.x, message));
}

MapData TerrainGrid::Stored(const std::string& attributes) const {
  MapData map;
  map.width = width();
  map.height = height();
  // The attributes are joined on before encoding, so after decoding they begin at byte width *
  // height.
  map.data = Base64encode(terrain_ + attributes);
  return map;
}

void TerrainGrid::CheckRoads() const {
  for (const Cell cell : Cells()) {
    if (!IsRoad(cell)) continue;
    const auto [x, y] = cell;
    // The cell is taken as the top left corner, so each block is found once.
    Require(!(IsRoad({x + 1, y}) && IsRoad({x, y + 1}) && IsRoad({x + 1, y + 1})), cell, "a road block of 2 x 2");
    // Only the four direct neighbours count; a road that touches another just at a corner fails.
    Require(std::ranges::any_of(Neighbours(cell), [&](Cell next) { return IsRoad(next); }), cell,
            "a road that joins no other");
  }
}

}  // namespace quorvel::world
