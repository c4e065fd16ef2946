/*
 * Works out a small shift for each corner of the tile grid and blends those shifts for the places
 * in between. The constructor smooths random wander, adds the pull of the shores and weakens both
 * near the tiles that must stay put. The fixed seed keeps the wander the same each time a map is
 * built.
 */
#include "ui/views/tile_map/ground_warp.h"

#include "engine/base/numbers.h"

namespace quorvel {
namespace {

constexpr float kBayPull = 0.2f, kCapePull = 0.07f;
constexpr float kWander = 1.5f;
constexpr int kWanderSmoothing = 3;
constexpr std::uint64_t kWanderSeed = 7;

// The corner of a bay moves out into the water and that of a cape inland, which turns steps into slopes.
Vec2 ShorePull(const TileGrid<TERRAIN>& terrain, int x, int y) {
  Vec2 to_water;
  int wet = 0;
  for (const int dy : {-1, 0}) {
    for (const int dx : {-1, 0}) {
      if (terrain.Nearest(x + dx, y + dy) != TERRAIN::SHUI) continue;
      // Points from the corner to the middle of the wet tile; the tile at (x, y) itself gives (1,
      // 1).
      to_water += Vec2{2.f * dx + 1, 2.f * dy + 1};
      ++wet;
    }
  }
  // One wet tile at (1, 1) shifts the corner by (0.2, 0.2). With three, the sum points away from
  // the dry tile, so the minus sign moves the corner towards it. Two wet tiles give no pull.
  return to_water * (wet == 1 ? kBayPull : wet == 3 ? -kCapePull : 0);
}

}  // namespace

GroundWarp::GroundWarp(const MapLayers& layers)
    : corners_(layers.terrain().width() + 1, layers.terrain().height() + 1) {
  const TileGrid<TERRAIN>& terrain = layers.terrain();
  Random random(kWanderSeed);
  corners_.ForEachTile([&](int x, int y) {
    corners_.At(x, y) = {random.Range(-kWander, kWander), random.Range(-kWander, kWander)};
  });
  corners_.Blur(kWanderSmoothing);

  TileGrid<float> held(corners_.width(), corners_.height());
  const auto hold = [&](int x, int y) {
    held.At(x, y) = held.At(x + 1, y) = held.At(x, y + 1) = held.At(x + 1, y + 1) = 1;
  };
  for (const RenderObjectData& bridge : layers.Layer(RENDER_LAYER::ROAD).objectlist) hold(bridge.x, bridge.y);
  terrain.ForEachTile([&](int x, int y) {
    if (terrain.At(x, y) == TERRAIN::CHENG || terrain.At(x, y) == TERRAIN::GUAN) hold(x, y);
  });
  TileGrid<float> near_held = held;
  near_held.Blur(1);

  corners_.ForEachTile([&](int x, int y) {
    // A held corner gets 0; a free one with 0.2 of blurred hold nearby keeps 0.6 of its shift.
    const float freedom = std::max(0.f, 1 - held.At(x, y) - 2 * near_held.At(x, y));
    const Vec2 shift = (corners_.At(x, y) + ShorePull(terrain, x, y)) * freedom;
    corners_.At(x, y) = {std::clamp(shift.x, -kReach, kReach), std::clamp(shift.y, -kReach, kReach)};
  });
}

Vec2 GroundWarp::ShiftAt(Vec2 place) const {
  const int x = ToInt(place.x), y = ToInt(place.y);
  // At (2.25, 5.25) the corners at x 3 and those at y 6 each weigh a quarter.
  return Lerp(Lerp(corners_.Nearest(x, y), corners_.Nearest(x + 1, y), place.x - x),
              Lerp(corners_.Nearest(x, y + 1), corners_.Nearest(x + 1, y + 1), place.x - x), place.y - y);
}

}  // namespace quorvel
