#pragma once

#include "ui/views/tile_map/map_layers.h"

namespace quorvel {

// Bends the painted ground a little, so that coasts and roads wander instead of following the tiles. Bridges,
// cities and passes stay where they are.
class GroundWarp {
 public:
  static constexpr float kReach = 0.4f;  // no point moves further along an axis, in tiles

  explicit GroundWarp(const MapLayers& layers);

  // How far the ground at `place` has moved; both in tiles, with y upward.
  Vec2 ShiftAt(Vec2 place) const;

 private:
  TileGrid<Vec2> corners_;
};

}  // namespace quorvel
