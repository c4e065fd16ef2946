#pragma once

#include <compare>
#include <functional>
#include <map>

#include "core/records/map.h"
#include "sources/source_file.h"

namespace quorvel::world {

// A place on a map's source, with y counted from the top.
struct Cell {
  int x = 0;
  int y = 0;
  auto operator<=>(const Cell&) const = default;  // NOLINT(modernize-use-nullptr): no pointer here
};

// The terrain of a map, drawn as the first word of each line. Its roads are ones that the tile set can draw.
class TerrainGrid {
 public:
  explicit TerrainGrid(const Path& path);

  int width() const { return width_; }
  int height() const { return static_cast<int>(lines_.size()); }
  const SourceLine& Line(int y) const { return lines_.at(y); }
  // NONE outside the grid.
  TERRAIN At(Cell cell) const;
  bool IsRoad(Cell cell) const;
  // Row by row.
  std::vector<Cell> Cells() const;
  // The cells that can be walked to from the starts over cells that `passable` accepts, with the steps it takes.
  std::map<Cell, int> Steps(const std::vector<Cell>& starts, const std::function<bool(Cell)>& passable) const;

  void Require(bool condition, Cell cell, std::string_view message) const;
  // The stored map: the terrain plane, followed by `attributes`.
  MapData Stored(const std::string& attributes = {}) const;

 private:
  void CheckRoads() const;

  std::vector<SourceLine> lines_;
  int width_ = 0;
  std::string terrain_;
};

}  // namespace quorvel::world
