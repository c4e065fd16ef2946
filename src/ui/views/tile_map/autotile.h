#pragma once

#include <functional>
#include <span>

#include "core/records/map.h"
#include "ui/views/tile_map/tile_grid.h"

namespace quorvel {

// One bit for each neighbour that `meets`; a corner counts only together with both of its sides.
int NeighbourMask(const std::function<bool(int dx, int dy)>& meets);
// The masks that have a piece, in the tileset's order.
std::span<const int> LandMasks();
std::span<const int> RoadMasks();

// Whether the neighbour (x, y) of the tile (ox, oy) continues `terrain`. Land and water go on beyond the map's edge,
// and roads run straight off it.
bool PlaceMeeting(const TileGrid<TERRAIN>& grid, int ox, int oy, int x, int y, TERRAIN terrain);

// The cell of the tileset that fits a tile's neighbours: 1..47 for land (`PING`), 48..62 for a road (`DAOLU`), and 0
// when no piece fits.
int DoAutoTile(const TileGrid<TERRAIN>& grid, int x, int y, TERRAIN terrain);

// The cell of a tileset that has one picture for each terrain.
int Terrain2TileIdDirect(const TileGrid<TERRAIN>& grid, int x, int y, TERRAIN terrain);

// Whether a pass closes a gap between cliffs to its left and right.
bool LiesBetweenCliffs(const TileGrid<TERRAIN>& grid, int x, int y);

}  // namespace quorvel
