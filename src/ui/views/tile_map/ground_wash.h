#pragma once

#include "ui/views/tile_map/map_layers.h"

namespace quorvel {

// A change of colour, in levels of 0..255.
struct Shade {
  float r = 0, g = 0, b = 0;

  friend Shade operator+(Shade a, Shade c) { return {a.r + c.r, a.g + c.g, a.b + c.b}; }
  friend Shade operator*(Shade a, float k) { return {a.r * k, a.g * k, a.b * k}; }
};

// Thin colour laid over the flat tiles, one value at each tile's centre: darker ground under forests, rock under
// mountains, snow in winter, and water that deepens away from the shore.
struct GroundWash {
  explicit GroundWash(const MapLayers& layers);

  TileGrid<Shade> land, water;
};

}  // namespace quorvel
