#pragma once

#include <algorithm>
#include <vector>

namespace quorvel {

// One value for each tile of a map; y counts rows from the bottom.
template <typename T>
class TileGrid {
 public:
  TileGrid() = default;
  TileGrid(int width, int height, const T& fill = {})
      : width_(width), height_(height), cells_(static_cast<size_t>(width) * height, fill) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
  // False outside the grid.
  bool Holds(int x, int y, const T& value) const { return Contains(x, y) && At(x, y) == value; }

  T& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const T& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  // The edge stands in for what lies beyond it.
  const T& Nearest(int x, int y) const { return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)); }

  // Calls `visit(x, y)` row by row from the bottom.
  template <typename Visit>
  void ForEachTile(Visit visit) const {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) visit(x, y);
    }
  }

  // Each pass replaces every value by the mean of the 3 x 3 tiles around it.
  void Blur(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      const TileGrid source = *this;
      ForEachTile([&](int x, int y) {
        T sum{};
        for (const int dy : {-1, 0, 1}) {
          for (const int dx : {-1, 0, 1}) sum += source.Nearest(x + dx, y + dy);
        }
        At(x, y) = sum / 9;
      });
    }
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<T> cells_;
};

}  // namespace quorvel
