/*
 * Finds the tileset cell that fits a tile. `DoAutoTile` asks `PlaceMeeting` about the eight
 * neighbours, `NeighbourMask` folds the answers into bits, and `IdOf` turns the position of that
 * mask in a table into a cell number. `Terrain2TileIdDirect` ignores the masks and uses the
 * terrain's own value, except for some passes.
 */
#include "ui/views/tile_map/autotile.h"

namespace quorvel {
namespace {

constexpr int kUpLeft = 1, kUp = 2, kUpRight = 4, kLeft = 8, kRight = 16, kDownLeft = 32, kDown = 64, kDownRight = 128;

// The neighbour masks in the order of the cells of "map/autotiles".
constexpr int kFirstLandId = 1, kFirstRoadId = 48;
// The position gives the id, so entries must not be reordered: mask 2 is cell 1 and the closing 0,
// a tile with no neighbours, is cell 47.
constexpr int kLandMasks[] = {2,   8,   10,  11,  16,  18,  22,  24,  26,  27,  30,  31,  64,  66,  72,  74,
                              75,  80,  82,  86,  88,  90,  91,  94,  95,  104, 106, 107, 120, 122, 123, 126,
                              127, 208, 210, 214, 216, 218, 219, 222, 223, 248, 250, 251, 254, 255, 0};
// No entry has a corner bit, so a road tile inside a 2 by 2 block, such as mask 22, gets 0.
constexpr int kRoadMasks[] = {8, 64, 80, 72, 82, 26, 90, 24, 16, 2, 18, 10, 74, 88, 66};

constexpr int kOpenPassId = 9;

// Road mask 24 stands at index 7 and gives 48 + 7 = 55.
int IdOf(int mask, std::span<const int> masks, int first_id) {
  const auto found = std::ranges::find(masks, mask);
  return found == masks.end() ? 0 : first_id + static_cast<int>(found - masks.begin());
}

}  // namespace

int NeighbourMask(const std::function<bool(int dx, int dy)>& meets) {
  // Up, right and the corner between them give 2 + 16 + 4 = 22; without the right side the corner
  // is dropped and 2 remains.
  const auto corner = [&](int dx, int dy) { return meets(dx, 0) && meets(0, dy) && meets(dx, dy); };
  return kUp * meets(0, 1) + kDown * meets(0, -1) + kLeft * meets(-1, 0) + kRight * meets(1, 0) +
         kUpLeft * corner(-1, 1) + kUpRight * corner(1, 1) + kDownLeft * corner(-1, -1) + kDownRight * corner(1, -1);
}

std::span<const int> LandMasks() { return kLandMasks; }
std::span<const int> RoadMasks() { return kRoadMasks; }

bool PlaceMeeting(const TileGrid<TERRAIN>& grid, int ox, int oy, int x, int y, TERRAIN terrain) {
  if (grid.Contains(x, y)) return grid.At(x, y) == terrain;
  // Diagonals beyond the edge do not count for roads. Otherwise a road going up along the left
  // edge would get 11 instead of 10, and no road piece has 11.
  return terrain == TERRAIN::PING || terrain == TERRAIN::SHUI || (terrain == TERRAIN::DAOLU && (x == ox || y == oy));
}

int DoAutoTile(const TileGrid<TERRAIN>& grid, int x, int y, TERRAIN terrain) {
  const int mask = NeighbourMask([&](int dx, int dy) { return PlaceMeeting(grid, x, y, x + dx, y + dy, terrain); });
  if (terrain == TERRAIN::PING) return IdOf(mask, kLandMasks, kFirstLandId);
  return terrain == TERRAIN::DAOLU ? IdOf(mask, kRoadMasks, kFirstRoadId) : 0;
}

int Terrain2TileIdDirect(const TileGrid<TERRAIN>& grid, int x, int y, TERRAIN terrain) {
  if (terrain == TERRAIN::INVALID) return 0;
  return terrain == TERRAIN::GUAN && !LiesBetweenCliffs(grid, x, y) ? kOpenPassId : static_cast<int>(terrain);
}

bool LiesBetweenCliffs(const TileGrid<TERRAIN>& grid, int x, int y) {
  return grid.Holds(x - 1, y, TERRAIN::NONE) && grid.Holds(x + 1, y, TERRAIN::NONE);
}

}  // namespace quorvel
